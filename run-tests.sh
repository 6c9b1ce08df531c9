#!/usr/bin/env bash
# Installs what is needed, builds everything and runs all tests (under a virtual X display).
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
cmake --build "$build_dir" --parallel "$(nproc)"

cd "$build_dir"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure --timeout 600
