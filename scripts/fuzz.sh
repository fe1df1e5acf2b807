#!/usr/bin/env bash
# Builds the fuzzers in their own clang tree, replays the regression corpus, then runs
# every harness at once for MORVEX_FUZZ_SECONDS (60 by default) from the seed corpus,
# keeping what each finds in build/fuzz/corpus. Prints the executions of each harness;
# fails when a harness fails.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${MORVEX_FUZZ_SECONDS:-60}
tree=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVEX_FUZZ=ON >/dev/null
cmake --build "$tree" --parallel "$(nproc)"

fuzzers="$tree/tests/fuzz"
work="$tree/run"
rm -rf "$work" "$tree/seeds"
mkdir -p "$work/large" "$tree/corpus"
"$fuzzers/morvex_fuzz_seeds" "$tree/seeds" >/dev/null
tests/fuzz/make_regressions.py "$work/large"

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# A hang is an input that takes a minute; a loaded machine can stall a harness for seconds.
options=(-timeout=60 -rss_limit_mb=4096)
harnesses=()
for binary in "$fuzzers"/*_fuzz; do harnesses+=("$(basename "$binary" _fuzz)"); done

# Every input that once broke a reader, through its harness.
for h in "${harnesses[@]}"; do
    inputs=()
    for folder in tests/fuzz/regressions/"$h" "$work/large/$h"; do
        if [ -d "$folder" ]; then inputs+=("$folder"/*); fi
    done
    if [ ${#inputs[@]} -gt 0 ]; then
        "$fuzzers/${h}_fuzz" "${options[@]}" "${inputs[@]}" >"$work/$h.replay.log" 2>&1 \
            || { echo "regression input broke $h:"; tail -40 "$work/$h.replay.log"; exit 1; }
        echo "fuzz replay $h: ${#inputs[@]} inputs pass"
    fi
done

pids=()
for h in "${harnesses[@]}"; do
    mkdir -p "$tree/corpus/$h"
    "$fuzzers/${h}_fuzz" "${options[@]}" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$work/$h-" "$tree/corpus/$h" "$tree/seeds/$h" >"$work/$h.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!harnesses[@]}"; do
    h=${harnesses[$i]}
    if ! wait "${pids[$i]}"; then
        echo "fuzzer $h failed:"; tail -60 "$work/$h.log"; failed=1
    fi
    echo "fuzz $h: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$work/$h.log" | grep -o '[0-9]*$' || echo '?') executions in ${seconds} s"
done
exit $failed
