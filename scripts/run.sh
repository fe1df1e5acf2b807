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

# The program never refreshes the images it extracted into the temporary folder, so it runs with
# a temporary folder of its own in the build tree, emptied whenever the archive has changed.
cache="$build/image-cache"
stamp="$build/image-cache.stamp"
archive_hash=none
if [ -f "$build/resources/data.cpt4" ]; then
    archive_hash=$(sha256sum "$build/resources/data.cpt4" | cut -d' ' -f1)
fi
if [ "$(cat "$stamp" 2>/dev/null || true)" != "$archive_hash" ]; then
    rm -rf "$cache"
    echo "$archive_hash" > "$stamp"
fi
mkdir -p "$cache"

TMPDIR="$PWD/$cache" exec "$build/Morvex3"
