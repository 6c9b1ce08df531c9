#!/usr/bin/env bash
# Measures what Debian's Audacity 3.2.4 plays through the legacy-interface plug-in added to a track as a
# realtime effect, played, stopped and played again from a silent stretch (see realtime.py for what is
# measured):
#
#   tools/audacity/measure_realtime.sh build/QV-Tessel_free_artefacts/Release/VST/libQV-Tessel_free.so \
#       [--work DIR] [--trace] [--keep]
#
# Installs audacity, xvfb, xdotool, x11-utils, jackd2 and jack-capture (and gdb for --trace) with apt-get when
# they are missing. Audacity runs on a virtual display of its own, in a scratch home under the work folder
# (never the user's), plays to a JACK server of its own on the dummy driver, and is driven through
# mod-script-pipe, whose pipes are this user's: so no other Audacity of this user may run meanwhile. About a
# minute. A measurement, not a test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ $# -lt 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 PLUGIN.so [--work DIR] [--trace] [--keep]" >&2
    exit 1
fi

tools=(audacity:audacity Xvfb:xvfb xdotool:xdotool xwininfo:x11-utils jackd:jackd2 jack_capture:jack-capture)
for arg in "$@"; do
    [ "$arg" = --trace ] && tools+=(gdb:gdb)
done
. "$here/prepare.sh"
prepare_audacity_run "${tools[@]}"

PYTHONDONTWRITEBYTECODE=1 exec python3 "$here/realtime.py" "$@"
