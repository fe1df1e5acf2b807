#!/usr/bin/env bash
# Installs what is missing, builds the application in release mode, installs the factory
# patches and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --parallel "$(nproc)" --target Morvex3
scripts/install-factory.sh

exec build/release/Morvex3
