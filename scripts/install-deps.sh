#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the application need.
# Idempotent and silent when everything is already present.
set -euo pipefail

packages=(
    build-essential cmake ninja-build ccache pkg-config git
    juce-modules-source libjuce-doc
    libflac-dev libvorbis-dev libogg-dev libpng-dev libjpeg-dev zlib1g-dev
    libasound2-dev libjack-jackd2-dev jackd2 libfreetype-dev libfontconfig1-dev libglib2.0-dev
    libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxext-dev libgl1-mesa-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    xvfb xauth
    fonts-dseg fonts-roboto-unhinted fonts-lato fonts-liberation2
)
# The fuzzers: clang with libFuzzer.
packages+=(clang libfuzzer-14-dev)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi

echo "Installing: ${missing[*]}"
# jackd2 asks whether jackd may run with realtime priority; the tests run it without.
echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo[@]}" debconf-set-selections
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
