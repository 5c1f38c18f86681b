#!/usr/bin/env bash
# What `make bench` runs: every benchmark program once, each one's whole output kept in
# RESULTS_DIR (NAME.txt as printed, NAME.json for the table), then a short table of the
# figures that say whether the budgets hold. Extra arguments after -- go to every program.
set -euo pipefail

results=${1:?usage: run.sh RESULTS_DIR PROGRAM... [-- BENCHMARK_ARGS]}
shift
programs=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    programs+=("$1")
    shift
done
[ "${1:-}" = "--" ] && shift
mkdir -p "$results"

for program in "${programs[@]}"; do
    name=$(basename "$program")
    echo "running $name (output in $results/$name.txt)"
    if ! "$program" --benchmark_counters_tabular=true --benchmark_out="$results/$name.json" \
        --benchmark_out_format=json "$@" >"$results/$name.txt" 2>"$results/$name.log"; then
        tail -n 20 "$results/$name.log" >&2
        echo "$name failed; its log is $results/$name.log" >&2
        exit 1
    fi
done

jq -s -r -f "$(dirname "$0")/table.jq" "$results"/*.json
