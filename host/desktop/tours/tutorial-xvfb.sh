#!/usr/bin/env bash
# Plays a new game's tutorial in the real window on a virtual X display with the real mouse:
# the game prints each move its tutorial waits for (--tutorial-hints, window pixels) and
# xdotool moves and presses the X pointer there, so every touch comes through SDL's own
# events. A screenshot of the window is taken at each new step (ImageMagick's import), and
# the "Saved" dialog of the show is answered with the Return key (its picture taken too).
#   tutorial-xvfb.sh BUILD_DIR OUT_DIR
set -euo pipefail

build=${1:?usage: tutorial-xvfb.sh BUILD_DIR OUT_DIR}
out=${2:?usage: tutorial-xvfb.sh BUILD_DIR OUT_DIR}
program="$build/host/desktop/glamdrift"
rm -rf "$out"
mkdir -p "$out/shots" "$out/data"

# A display number of its own (the server picks a free one and says which), so that runs
# side by side never share a screen.
game=""
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
xvfb=$!
trap '[ -n "$game" ] && kill $game 2>/dev/null; kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    [ -s "$out/display" ] && break
    sleep 0.1
done
[ -s "$out/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$out/display")

# The saved photo goes beside the screenshots, not into the user's pictures.
GLAMDRIFT_PICTURES_DIR="$out/pictures/" GLAMDRIFT_OUTBOX_DIR="$out/outbox/" SDL_AUDIODRIVER=dummy "$program" --size 960x640 --data "$out/data/" --tutorial-hints >"$out/game.log" 2>&1 &
game=$!

window=""
for _ in $(seq 50); do
    window=$(xdotool search --name '^Glamdrift$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "no game window" >&2; exit 1; }
xdotool windowmove "$window" 0 0
sleep 7 # the logos and the title

# The GL window reads back black on its own; the screen under it holds the picture.
shot() { import -window root -crop 960x640+0+0 +repage "$out/shots/$1.png" 2>/dev/null || true; }
# A pointer position inside the window, in screen pixels.
at() { read -r wx wy < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}END{print x, y}'); echo $((wx + $1)) $((wy + $2)); }

shot 00-title
# The title's start button (240, 50.5 of the 480 x 320 design).
read -r x y < <(at 480 539)
xdotool mousemove "$x" "$y" click 1
n=1
last=""
acted=0
deadline=$((SECONDS + ${XVFB_SECONDS:-240}))
while [ $SECONDS -lt $deadline ] && kill -0 $game 2>/dev/null; do
    # SDL's message box window carries its name but no class, which xdotool's search skips.
    box=$(xwininfo -root -tree 2>/dev/null | awk '/ "Saved": /{print $1; exit}' || true)
    if [ -n "$box" ]; then
        # No window manager runs here to activate it: the box takes the keyboard focus
        # itself, and if Return did not close it, its button (centred at the bottom) takes
        # a click.
        [ "$n" -gt 0 ] && shot "$(printf %02d $n)-saved" && n=$((n + 1))
        xdotool windowfocus --sync "$box" key Return 2>/dev/null || true
        sleep 0.5
        if xwininfo -root -tree 2>/dev/null | grep -q ' "Saved": '; then
            eval "$(xdotool getwindowgeometry --shell "$box")"
            xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT - 20)) click 1
            sleep 0.5
        fi
        # The game window took the focus back under a window manager; here it is given back,
        # or the game stays paused in the background.
        xdotool windowfocus --sync "$window" 2>/dev/null || true
        continue
    fi
    hint=$(grep '^tutorial-hint: ' "$out/game.log" | tail -n 1 | cut -d' ' -f2- || true)
    set -- $hint
    case "${1:-}" in
    done)
        shot "$(printf %02d $n)-done"
        echo "the tutorial is over; the game is back in the office"
        exit 0
        ;;
    tap | drag)
        where=${!#}
        # A move asked for again after 3 s did not take: it is made once more.
        if [ "$hint" != "$last" ] || [ $((SECONDS - acted)) -ge 3 ]; then
            acted=$SECONDS
            # A new step: once its finger and the scene have settled, a picture of it.
            if [ "$where" != "${lastWhere:-}" ]; then
                sleep 1
                shot "$(printf %02d $n)-$where"
                n=$((n + 1))
            fi
            lastWhere=$where
            last=$hint
            if [ "$1" = tap ]; then
                read -r x y < <(at "$2" "$3")
                xdotool mousemove "$x" "$y" click 1
            else
                read -r x y < <(at "$2" "$3")
                read -r x2 y2 < <(at "$4" "$5")
                xdotool mousemove "$x" "$y" mousedown 1
                for i in 1 2 3 4 5 6 7 8 9 10; do
                    xdotool mousemove $((x + (x2 - x) * i / 10)) $((y + (y2 - y) * i / 10))
                    sleep 0.05
                done
                xdotool mouseup 1
            fi
            echo "$where: $*" >>"$out/moves.log"
        fi
        ;;
    esac
    sleep 0.3
done
shot "$(printf %02d $n)-stopped"
echo "the tutorial did not finish; the last hint was: ${hint:-none}" >&2
exit 1
