#!/usr/bin/env bash
# The processor time a 960 x 640 window showing the agency's office takes while nobody plays,
# under Xvfb: the game program (all its threads, software GL included) and the X server, as a
# share of one core over SECONDS of real time, and the frames the window drew meanwhile.
#   bench/window_idle_cpu.sh BUILD_DIR [SECONDS] [-- extra glamdrift options]
# LP_NUM_THREADS and the like pass through the environment.
set -euo pipefail

build=$(cd "${1:?usage: window_idle_cpu.sh BUILD_DIR [SECONDS]}" && pwd)
seconds=${2:-10}
shift $(( $# >= 2 ? 2 : 1 ))
[ "${1:-}" = "--" ] && shift
program="$build/host/desktop/glamdrift"
work=$(mktemp -d)
xpid= gpid=
cleanup() {
    [ -n "$gpid" ] && kill "$gpid" 2>/dev/null && wait "$gpid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

"$build/tools/savegen/savegen" --data "$work/data" --model 3 --coins 1250 --diamonds 15 --level 7 \
    --progress 40 --tutorial done >/dev/null
XDG_CONFIG_HOME="$work/config" SDL_AUDIODRIVER=dummy "$program" --data "$work/data" --size 960x640 "$@" \
    >"$work/log" 2>&1 &
gpid=$!

# Logos and title (about 6 s), then the start button, then the office settles.
window=
for _ in $(seq 100); do
    window=$(xdotool search --pid "$gpid" 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { cat "$work/log" >&2; echo "no window" >&2; exit 1; }
sleep 7
xdotool mousemove --window "$window" 480 539 click 1
sleep 3

ticks=$(getconf CLK_TCK)
cpu() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
g0=$(cpu "$gpid"); x0=$(cpu "$xpid"); t0=$(date +%s.%N)
sleep "$seconds"
g1=$(cpu "$gpid"); x1=$(cpu "$xpid"); t1=$(date +%s.%N)

kill -TERM "$gpid"; wait "$gpid" 2>/dev/null || true; gpid=
frames=$(grep -o 'window: [0-9]* frames drawn in [0-9.]* s' "$work/log" || true)
awk -v g="$((g1 - g0))" -v x="$((x1 - x0))" -v t0="$t0" -v t1="$t1" -v hz="$ticks" -v f="$frames" 'BEGIN {
    s = t1 - t0
    printf "over %.1f s: game %.1f%% of a core, Xvfb %.1f%%%s\n", s, 100 * g / hz / s, 100 * x / hz / s,
        f == "" ? "" : " (" f " over the whole run)"
}'
grep -q "Office" "$work/log" || true
