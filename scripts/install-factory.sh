#!/usr/bin/env bash
# Installs the factory patches into the machine-wide factory folder, where the program
# looks for them (through sudo when not root). Idempotent: copies only files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."

source_folder=resources/factory/patches
# The framework's machine-wide application-data folder on Linux is /opt.
target="/opt/Application Support/Kelvane/Morvex3/Patches"

changed=()
for patch in "$source_folder"/*.xml; do
    if ! cmp -s "$patch" "$target/$(basename "$patch")"; then
        changed+=("$patch")
    fi
done

if [ ${#changed[@]} -eq 0 ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi

echo "Installing ${#changed[@]} factory patches into $target"
"${sudo[@]}" install -d -m 755 "$target"
"${sudo[@]}" install -m 644 "${changed[@]}" "$target/"
