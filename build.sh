#!/usr/bin/env bash
# Installs what is needed, builds both plug-ins, installs them in ~/.vst3 and ~/.vst and renders a
# short demo through the installed VST3 with the test host.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/install-deps.sh

build_dir=${BUILD_DIR:-build}
bash scripts/configure.sh "$build_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
cmake --build "$build_dir" --parallel "$(nproc)" --target QV-Tessel_free_VST3 QV-Tessel_free_VST qvhost

artefacts="$build_dir/QV-Tessel_free_artefacts/Release"
mkdir -p ~/.vst3 ~/.vst
rm -rf ~/.vst3/QV-Tessel_free.vst3
cp -r "$artefacts/VST3/QV-Tessel_free.vst3" ~/.vst3/
cp "$artefacts/VST/libQV-Tessel_free.so" ~/.vst/
echo "Installed ~/.vst3/QV-Tessel_free.vst3 and ~/.vst/libQV-Tessel_free.so"

demo="$PWD/$build_dir/demo.wav"
"$build_dir/tools/qvhost" render ~/.vst3/QV-Tessel_free.vst3 "$demo" --seconds 4
echo "Demo rendered through the installed VST3: $demo"
