#!/usr/bin/env bash
# Times this plug-in against LSP's Artistic Delay (Debian's lsp-plugins-vst, art-delay-stereo.so) in one
# host run and prints the table of ns per stereo frame with the ratio ours / LSP's. Installs the packages
# it needs when they are missing; builds the VST3 and the comparison host (qv_compare, which the test command
# builds as well) in the build folder. Extra arguments go to qv_compare, for example
#   scripts/compare-lsp.sh --blocks 64,128,512,1024 --rounds 15
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

packages=(lsp-plugins-vst fst-dev)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo_cmd=""
    [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
    echo "Installing: ${missing[*]}"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y --no-install-recommends "${missing[@]}"
fi

lsp=/usr/lib/vst/lsp-plugins/art-delay-stereo.so
[ -f "$lsp" ] || { echo "compare-lsp: $lsp not found" >&2; exit 1; }

build_dir=${BUILD_DIR:-build}
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$build_dir" --parallel "${QV_JOBS:-$(nproc)}" --target QV-Tessel_free_VST3 qv_compare

# Each plug-in is loaded from its own path; the settings file goes to a scratch home.
export HOME="$PWD/$build_dir/compare-home" XDG_CONFIG_HOME="$PWD/$build_dir/compare-home/.config"
mkdir -p "$HOME"
"$build_dir/tools/compare/qv_compare" \
    "$build_dir/QV-Tessel_free_artefacts/Release/VST3/QV-Tessel_free.vst3" "$lsp" "$@" 2> >(grep -v '^\(Attempting\|Creating\|Initialising\)' >&2)
