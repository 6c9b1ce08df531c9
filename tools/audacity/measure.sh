#!/usr/bin/env bash
# Measures what Debian's Audacity 3.2.4 makes of the legacy-interface plug-in applied as an effect, against
# the reference qvrender renders with the state applied first (see measure.py for what is measured):
#
#   tools/audacity/measure.sh build/QV-Tessel_free_artefacts/Release/VST/libQV-Tessel_free.so \
#       [--qvrender build/tools/render/qvrender] [--work DIR] [--no-long] [--no-editor] [--runs 10] [--keep]
#
# Installs audacity, xvfb, xdotool and x11-utils with apt-get when they are missing. Audacity runs on a
# virtual display of its own, in a scratch home under the work folder (never the user's), and is driven
# through mod-script-pipe, whose pipes are this user's (/tmp/audacity_script_pipe.*.<uid>): so no other
# Audacity of this user may run meanwhile. A measurement, not a test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ $# -lt 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PLUGIN.so [--qvrender PATH] [--work DIR] [--no-long] [--no-editor] [--runs N] [--keep]" >&2
    exit 1
fi
plugin=$1
shift
qvrender="$root/build/tools/render/qvrender"
args=()
while [ $# -gt 0 ]; do
    case $1 in
        --qvrender) qvrender=$2; shift 2 ;;
        *) args+=("$1"); shift ;;
    esac
done
if [ ! -x "$qvrender" ]; then
    echo "$0: no qvrender at $qvrender: cmake --build build --target qvrender" >&2
    exit 1
fi

. "$here/prepare.sh"
prepare_audacity_run audacity:audacity Xvfb:xvfb xdotool:xdotool xwininfo:x11-utils

PYTHONDONTWRITEBYTECODE=1 exec python3 "$here/measure.py" "$plugin" --qvrender "$qvrender" "${args[@]}"
