#!/usr/bin/env bash
# Installs what is needed, builds everything and runs the unit tests under AddressSanitizer +
# UndefinedBehaviorSanitizer and the threaded tests under ThreadSanitizer (each in a build folder of its
# own), then all tests of the Release build under a 1920 x 1080 virtual X display and its window tests
# once more on a 640 x 480 one; ctest's summary of the Release tests ends the output.
# A failing step does not stop the ones after it: the summary at the end names every failed step and
# test, followed by ctest's own summary, and the exit code is non-zero if anything failed.
#
# QV_SANITIZERS=0 skips the sanitizer runs; by default they run on machines with at least 4 cores,
# where they fit CI's time comfortably (QV_SANITIZERS=1 forces them anywhere). ThreadSanitizer's build
# compiles the threaded tests alone (qv_threaded_tests), checked first to hold all of qv_tests' threaded
# tests. Every build folder is configured with Ninja (scripts/configure.sh).
set -uo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh || exit 1

jobs=$(nproc)
# Compile jobs: twice the cores, so that on a machine busy with other work the builds keep their share of
# the processors, as far as memory allows at 2 GiB a job (a sanitizer build's largest source takes 3).
memory_jobs=$(awk '/^MemAvailable:/ { print int($2 / (2 * 1024 * 1024)) }' /proc/meminfo)
build_jobs=$((2 * jobs < memory_jobs ? 2 * jobs : memory_jobs))
[ "$build_jobs" -ge "$jobs" ] || build_jobs=$jobs
build_dir=${BUILD_DIR:-build}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
failed=()
times=()
steps=0
last_log=

run_display() { xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; }
run_small_display() { xvfb-run -a -s "-screen 0 640x480x24" "$@"; }

# Runs a step with its output shown and kept; a failure is noted, with the failed tests the output
# names (GoogleTest's and ctest's own lists), and the run goes on. Returns the step's result.
step() {
    local name=$1 started=$SECONDS
    shift
    last_log="$logs/step-$((++steps)).log"
    "$@" 2>&1 | tee "$last_log"
    local status=${PIPESTATUS[0]}
    times+=("$(printf '%5d s  %s' $((SECONDS - started)) "$name")")
    if [ "$status" -ne 0 ]; then
        failed+=("$name (exit $status)")
        while IFS= read -r test; do failed+=("    $test"); done < <(
            sed -n -e 's/^\[  FAILED  \] \([^ ,]*\.[^ ,]*\).*/\1/p' -e 's/^[[:space:]]*[0-9]* - \(.*\)$/\1/p' "$last_log" | sort -u)
    fi
    return "$status"
}

# Configures and builds a folder: build <folder> <target or ""> <cmake options...>
build() {
    local dir=$1 target=$2
    shift 2
    bash scripts/configure.sh "$dir" -DBUILD_TESTING=ON "$@" && cmake --build "$dir" --parallel "$build_jobs" ${target:+--target "$target"}
}

# The full names of the tests a program holds under a filter, sorted.
test_names() {
    "$1" --gtest_list_tests --gtest_filter="$2" | awk '/^[^ ]/ { suite = $1 } /^  / { print suite $1 }' | sort
}

# The threaded tests' program holds the tests qv_tests holds under their filter: none is left out.
same_threaded_tests() {
    local filter=$1
    diff <(test_names "$build_dir/tests/qv_tests" "$filter") <(test_names build-tsan/tests/qv_threaded_tests "$filter") &&
        echo "qv_threaded_tests holds the $(test_names build-tsan/tests/qv_threaded_tests "$filter" | wc -l) threaded tests of qv_tests"
}

run_sanitizers() {
    if step "ASan+UBSan build" build build-asan qv_tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE="address;undefined"; then
        ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
            step "ASan+UBSan unit tests" run_display build-asan/tests/qv_tests --gtest_brief=1
    fi

    # The tests that run several threads at once (meters, pending states, automation while audio runs),
    # from a program of their own (tests/CMakeLists.txt), which checks against qv_tests when that was built.
    if step "TSan build" build build-tsan qv_threaded_tests -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_SANITIZE=thread; then
        local threaded_tests
        threaded_tests=$(cat build-tsan/tests/threaded-test-filter.txt)
        [ "$release_built" -ne 0 ] || step "TSan threaded tests are all of qv_tests' threaded tests" same_threaded_tests "$threaded_tests"
        TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp" \
            step "TSan threaded tests" run_display build-tsan/tests/qv_threaded_tests --gtest_brief=1 --gtest_filter="$threaded_tests"
    fi
}

step "Release build" build "$build_dir" "" -DCMAKE_BUILD_TYPE=Release
release_built=$?

sanitizers=${QV_SANITIZERS:-$([ "$jobs" -ge 4 ] && echo 1 || echo 0)}
if [ "$sanitizers" = "1" ]; then
    run_sanitizers
else
    echo "Sanitizer runs skipped (QV_SANITIZERS=1 runs them)."
fi

ctest_log=
if [ "$release_built" -eq 0 ]; then
    step "Release tests (ctest)" run_display ctest --test-dir "$build_dir" --output-on-failure --timeout 600
    ctest_log=$last_log

    # The tests that open a window or depend on the display's size, whose suites' names end in "Window",
    # on a display smaller than the editor: each passes there or skips, saying what it needs.
    window_tests='*Window.*'
    for program in qv_tests qv_host_tests qv_vst2_tests; do
        step "$program window tests on 640 x 480" run_small_display "$build_dir/tests/$program" --gtest_filter="$window_tests"
    done
fi

echo
echo "=== Steps (${SECONDS} s in all):"
printf '===   %s\n' "${times[@]}"
if [ ${#failed[@]} -gt 0 ]; then
    echo "=== FAILED:"
    printf '===   %s\n' "${failed[@]}"
else
    echo "=== All steps passed."
fi
# ctest's closing lines stay the last output.
if [ -n "$ctest_log" ]; then
    echo
    sed -n '/tests passed, .* tests failed out of/,$p' "$ctest_log"
fi
[ ${#failed[@]} -eq 0 ]
