#!/bin/sh
# Makes the reference renders the null test (ReferenceRender.*) compares with: the present
# reference_render_tool built against the engine of an earlier commit (by default the
# engine before the latest speed step, whose sound every later step must keep), run on the
# factory patches. Engines before the five sound mends differ where those faults were.
#
#     scripts/make-reference-renders.sh [commit] [output folder]
#
# The output folder defaults to build/release/reference-renders, where the release tree's
# processor_tests look. The earlier engine is built under build/reference-engine.
set -eu
commit="${1:-1f66671}"
cd "$(dirname "$0")/.."
root="$(pwd)"
output="${2:-$root/build/release/reference-renders}"
work="$root/build/reference-engine"

# From scratch: the archive's files carry the commit's time, older than objects built
# before, so an incremental build would link stale objects of another commit.
rm -rf "$work"
mkdir -p "$work/src"
git archive "$commit" | tar -x -C "$work/src"
# The generator itself is always the present one.
cp tests/support/ReferenceRenders.h tests/support/ReferenceRenders.cpp "$work/src/tests/support/"
cp bench/reference_render_tool.cpp bench/CMakeLists.txt "$work/src/bench/"

cmake -S "$work/src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVEX_BUILD_BENCHMARKS=ON
cmake --build "$work/build" --parallel 8 --target reference_render_tool
rm -rf "$output"
"$work/build/bench/reference_render_tool" "$root/resources/factory/patches" "$output"
