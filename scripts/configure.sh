#!/usr/bin/env bash
# Configures a build folder with Ninja: scripts/configure.sh <build folder> <cmake options...>
# Ninja starts each target's sources as soon as what they include is ready, not once the targets they link
# are built, so the long framework sources overlap with the tests'. A folder configured earlier with
# another generator is configured afresh (its objects are rebuilt).
set -euo pipefail
cd "$(dirname "$0")/.."

dir=$1
shift
cache="$dir/CMakeCache.txt"
if [ -f "$cache" ] && ! grep -qx "CMAKE_GENERATOR:INTERNAL=Ninja" "$cache"; then
    echo "$dir was configured with another generator: configuring it afresh for Ninja"
    rm -rf "$cache" "$dir/CMakeFiles"
fi
exec cmake -S . -B "$dir" -G Ninja "$@"
