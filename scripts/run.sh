#!/usr/bin/env bash
# Installs what is missing, builds the application and its resource archive in release mode,
# installs the factory patches and the archive, and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target Morvex3
# The archive's target exists once the artwork program is part of the build.
if ninja -C "$build" -t targets all 2>/dev/null | grep -q '^morvex_archive:'; then
    cmake --build "$build" --parallel "$(nproc)" --target morvex_archive
fi
scripts/install-factory.sh

exec "$build/Morvex3"
