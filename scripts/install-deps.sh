#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. Skips apt-get update when everything is
# already there, so a prepared machine stays fast and works offline.
set -euo pipefail

packages=(
    cmake g++ make ninja-build pkg-config ccache
    juce-modules-source fst-dev
    libsleef-dev  # vector maths of the ducker
    libexpat1-dev  # the parser for XML from outside (host states, presets, the clipboard)
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core
    ardour  # its plug-in scanners: a real Linux host's loader for the tests
)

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
