#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the unit tests under AddressSanitizer +
# UndefinedBehaviorSanitizer and the threaded tests under ThreadSanitizer (each in a build folder of its
# own), then all tests of the Release build (under a virtual X display), whose summary ends the output.
#
# QV_SANITIZERS=0 skips the sanitizer runs; by default they run on machines with at least 4 cores,
# where they fit CI's time comfortably (QV_SANITIZERS=1 forces them anywhere).
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

jobs=$(nproc)
build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
cmake --build "$build_dir" --parallel "$jobs"

run_display() { xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; }

run_sanitizers() {
    # Tests that run several threads at once: meters, pending states, automation while audio runs.
    threaded_tests='*Concurrent*:*Stress*:*Thread*:*Pending*:*CrossThread*'

    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DQV_SANITIZE="address;undefined"
    cmake --build build-asan --parallel "$jobs" --target qv_tests
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
        run_display build-asan/tests/qv_tests --gtest_brief=1

    cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON -DQV_SANITIZE=thread
    cmake --build build-tsan --parallel "$jobs" --target qv_tests
    TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" \
        run_display build-tsan/tests/qv_tests --gtest_brief=1 --gtest_filter="$threaded_tests"
}

sanitizers=${QV_SANITIZERS:-$([ "$jobs" -ge 4 ] && echo 1 || echo 0)}
if [ "$sanitizers" = "1" ]; then
    run_sanitizers
else
    echo "Sanitizer runs skipped (QV_SANITIZERS=1 runs them)."
fi

cd "$build_dir"
run_display ctest --output-on-failure --timeout 600
