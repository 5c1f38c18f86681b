#!/usr/bin/env bash
# Before and after on a machine whose speed swings from one minute to the next: two builds of
# one benchmark program run in turn, PAIRS times, each on two pinned cores with llvmpipe on
# two threads. Prints, per benchmark, each side's median and the median of the paired ratios
# (after / before) with their spread; a ratio means something only against the spread on
# its own line.
set -euo pipefail

usage="usage: pairs.sh BEFORE_PROGRAM AFTER_PROGRAM [FILTER] [PAIRS]"
before=${1:?$usage}
after=${2:?$usage}
filter=${3:-.}
pairs=${4:-3}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run() {
    LP_NUM_THREADS=2 taskset -c 0,1 "$1" --benchmark_filter="$filter" --benchmark_format=json >"$2" 2>"$out/log" || {
        tail -n 20 "$out/log" >&2
        echo "$1 failed" >&2
        exit 1
    }
}
for i in $(seq -w 1 "$pairs"); do
    echo "pair $i of $pairs" >&2
    run "$before" "$out/before.$i.json"
    run "$after" "$out/after.$i.json"
done
jq -n -r --argjson pairs "$pairs" -f "$(dirname "$0")/pairs.jq" "$out"/before.*.json "$out"/after.*.json
