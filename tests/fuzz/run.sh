#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build for a set time each, from the seed corpora (made
# first when missing) and the corpus earlier runs grew.
#   tests/fuzz/run.sh BUILD_DIR SECONDS [WORKERS] [TARGET...]
# Without targets every one runs, one after the other. A finding stops with status 1 and
# leaves its input as BUILD_DIR/fuzz-findings/TARGET/crash-* (or leak-, timeout-, oom-).
set -euo pipefail

build=${1:?build directory of the fuzz preset}
seconds=${2:?seconds per target}
workers=${3:-1}
shift $(( $# < 3 ? $# : 3 ))

here=$(cd "$(dirname "$0")" && pwd)
seeds="$build/fuzz-seeds"
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for exe in "$build"/tests/fuzz/*_fuzz; do
    name=$(basename "$exe")
    targets+=("${name%_fuzz}")
  done
fi
if [ ! -d "$seeds" ]; then
  python3 "$here/make_seeds.py" --assets "$(dirname "$here")/../build/default/assets" --source "$here/../.." \
    --savegen "$build/tools/savegen/savegen" --out "$seeds"
fi

status=0
for target in "${targets[@]}"; do
  exe="$build/tests/fuzz/${target}_fuzz"
  corpus="$build/fuzz-corpus/$target"
  findings="$build/fuzz-findings/$target"
  mkdir -p "$corpus" "$findings"
  max_len=4096
  case "$target" in
    save_catwalkery | save_catwalkery_block) max_len=60000 ;;
    frame) max_len=1000000 ;;
    png) max_len=65536 ;;
  esac
  log="$build/fuzz-findings/$target.log"
  options=(-max_total_time="$seconds" -max_len="$max_len" -rss_limit_mb=2048 -timeout=30
           -artifact_prefix="$findings/" -print_final_stats=1)
  if [ "$workers" -gt 1 ]; then
    options+=(-fork="$workers" -ignore_crashes=0)
  fi
  echo "fuzzing $target for ${seconds}s on $workers worker(s); log: $log"
  if ! "$exe" "${options[@]}" "$corpus" "$seeds/$target" >"$log" 2>&1; then
    echo "$target: FINDING (see $log and $findings)" >&2
    grep -E "ERROR|fuzz property broken|runtime error" "$log" | head -5 >&2 || true
    status=1
  fi
  grep -E "^stat::number_of_executed_units|^stat::average_exec_per_sec|^#[0-9]+.*DONE" "$log" | sed "s/^/  /" || true
  # With workers the parent prints no final stats: its last line counts every run so far.
  if [ "$workers" -gt 1 ]; then
    grep -E "^#[0-9]+: " "$log" | tail -n 1 |
      awk '{ n = substr($1, 2) + 0; for (i = 1; i < NF; i++) if ($i == "time:") t = $(i + 1) + 0;
             if (t > 0) printf "  %d runs in %d s: %.0f runs/s\n", n, t, n / t }' || true
  fi
done
exit $status
