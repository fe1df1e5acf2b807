#!/usr/bin/env bash
# Installs the factory patches and, when the build tree holds one, the resource archive into the
# machine-wide folder where the program looks for them (through sudo when not root).
# Idempotent: copies only files that differ.
set -euo pipefail
cd "$(dirname "$0")/.."

# The framework's machine-wide application-data folder on Linux is /opt.
product_folder="/opt/Application Support/Kelvane/Morvex3"
built_archive=build/release/resources/data.cpt4

if [ "$(id -u)" -eq 0 ]; then
    sudo=()
else
    sudo=(sudo)
fi

# install_changed <target folder> <file>...: installs the files that differ from the installed ones.
install_changed() {
    local target=$1; shift
    local changed=()
    for file in "$@"; do
        if ! cmp -s "$file" "$target/$(basename "$file")"; then
            changed+=("$file")
        fi
    done
    if [ ${#changed[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing ${#changed[@]} file(s) into $target"
    "${sudo[@]}" install -d -m 755 "$target"
    "${sudo[@]}" install -m 644 "${changed[@]}" "$target/"
}

install_changed "$product_folder/Patches" resources/factory/patches/*.xml
if [ -f "$built_archive" ]; then
    install_changed "$product_folder" "$built_archive"
fi
