#!/usr/bin/env bash
# Scans both built plug-ins with Ardour's plug-in scanners (a real Linux host's own loader) and checks the
# identity they report. Usage: ardour_scan.sh <bundle.vst3> <plugin.so>
set -euo pipefail
vst3=$1
so=$2
scanners=/usr/lib/ardour7
if [ ! -x "$scanners/ardour-vst3-scanner" ]; then
    echo "Ardour's scanners are not installed"; exit 1
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CACHE_HOME=$home/.cache XDG_CONFIG_HOME=$home/.config
export LD_LIBRARY_PATH=$scanners${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}

fail=0
expect() { # expect <output> <text>
    if ! grep -qF -- "$2" <<<"$1"; then echo "missing: $2"; fail=1; fi
}

out=$("$scanners/ardour-vst3-scanner" -v -f "$vst3" 2>&1 || true)
echo "$out"
expect "$out" 'uid="ABCDEF019182FAEB5156717651763430"'
expect "$out" 'name="QV-Tessel_free" vendor="QV-Sonics" category="Fx|Delay" version="1.0.2" sdk-version="VST 3.7.2"'
expect "$out" 'n_inputs="2" n_outputs="2" n_aux_inputs="1" n_aux_outputs="0" n_midi_inputs="0" n_midi_outputs="0"'

out=$("$scanners/ardour-vst-scanner" -v -f "$so" 2>&1 || true)
echo "$out"
expect "$out" 'id="1366701104" name="QV-Tessel_free" creator="QV-Sonics" category="Effect"'
expect "$out" 'n_inputs="3" n_outputs="2" n_midi_inputs="0" n_midi_outputs="0" is_instrument="0" can_process_replace="1" has_editor="1"'

exit $fail
