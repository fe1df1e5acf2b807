#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a plain release build
# with the whole suite, an address+undefined sanitizer build with the whole
# suite, a thread sanitizer build with the thread-crossing tests, and the
# fuzzers (scripts/fuzz.sh; MORVEX_FUZZ_SECONDS lengthens their run).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
# Tests that open windows get a virtual display.
run_under_display() {
    if [ -n "${DISPLAY:-}" ]; then "$@"; else xvfb-run -a -s "-screen 0 1920x1080x24" "$@"; fi
}

build() { # build dir, extra cmake args...
    local dir=$1; shift
    cmake -S . -B "$dir" -G Ninja -DMORVEX_BUILD_BENCHMARKS=ON "$@" >/dev/null
    cmake --build "$dir" --parallel "$jobs"
}

build build/release -DCMAKE_BUILD_TYPE=Release
run_under_display ctest --test-dir build/release --output-on-failure --parallel "$jobs"

build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVEX_SANITIZER=address -DMORVEX_BUILD_BENCHMARKS=OFF
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    run_under_display ctest --test-dir build/asan --output-on-failure --parallel "$jobs"

build build/tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVEX_SANITIZER=thread -DMORVEX_BUILD_BENCHMARKS=OFF
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    run_under_display ctest --test-dir build/tsan --output-on-failure --parallel "$jobs" -R 'Threads'

scripts/fuzz.sh
