#!/usr/bin/env bash
# What `make run` starts. With options, or with a display, it is just the game program (a
# window). Without a display it plays the tours of this folder headless and says where their
# screenshots are: a new game from its logos to its office, the office of a game further on,
# a free fitting from the office through the makeup and hair rooms into the dress room, the
# dress room of each theme with every tab open, a styling run onto the runway with its reward
# and a saved photo, the photo studio, and the office and its popups in English and Korean;
# the saves of the later tours are written first by savegen through the game's own store.
set -euo pipefail

build=${1:?usage: run.sh BUILD_DIR [glamdrift options]}
shift
program="$build/host/desktop/glamdrift"
if [ $# -gt 0 ] || [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$program" "$@"
fi

tours=$(cd "$(dirname "$0")" && pwd)
out="$(cd "$build" && pwd)/tour"
rm -rf "$out"
mkdir -p "$out"

# Runs one tour: NAME [SCRIPT [game options...]]; SCRIPT defaults to NAME. The game's log goes
# to NAME.log beside its screenshots folder.
tour() {
    local name=$1
    local script=${2:-$1}
    shift $(($# < 2 ? $# : 2))
    if ! "$program" --headless --script "$tours/$script.txt" --shots "$out/$name" --data "$out/data/$name" "$@" \
        >>"$out/$name.log" 2>&1; then
        tail -n 20 "$out/$name.log" >&2
        echo "the $name tour failed; its log is $out/$name.log" >&2
        exit 1
    fi
    grep '^screenshot: ' "$out/$name.log" || true
}

# Writes the save a tour starts from: NAME followed by savegen's options.
save() {
    local name=$1
    shift
    if ! "$build/tools/savegen/savegen" --data "$out/data/$name" "$@" --tutorial done >>"$out/$name.log" 2>&1; then
        cat "$out/$name.log" >&2
        exit 1
    fi
}

tour new-game
save agency --model 3 --coins 1250 --diamonds 15 --level 7 --progress 40
tour agency
# The styling rooms: a free fitting in the same game.
save styling --model 3 --coins 1250 --diamonds 15 --level 7 --progress 40
tour styling
# One dress-room tour per theme, on a save of that theme.
for theme in couture:0 jeans:1 hiphop:2 punk:3 wedding:4; do
    name=dress-${theme%%:*}
    save "$name" --model 3 --coins 1250 --diamonds 15 --level 7 --progress 40 --theme "${theme##*:}"
    tour "$name" "$name" --start-scene dress-room
done
# A styling run from the office's show button through the three rooms onto the runway.
save runway --model 0 --coins 300 --level 2
tour runway
# The runway picture the camera button stored for the player, beside the screenshots.
shown=$(ls "$out/data/runway/pictures/"glamdrift-*.png 2>/dev/null | head -n 1 || true)
if [ -n "$shown" ]; then
    cp "$shown" "$out/runway/saved-picture.png"
    echo "saved picture: $out/runway/saved-picture.png"
fi

# The photo studio: the camera over real photographs (the ones beside the project when they
# are there, else the built-in pictures), the result and its save, the frames with the album's
# JPEG, then the same game started again.
photos="$tours/../../../../shared/photos"
studio="$out/data/photo-studio"
if ! "$build/tools/savegen/savegen" --data "$studio" --model 5 --coins 300 --diamonds 2 --level 4 --progress 70 \
    --tutorial done >>"$out/photo-studio.log" 2>&1; then
    cat "$out/photo-studio.log" >&2
    exit 1
fi
camera_env=()
if [ -d "$photos" ]; then
    camera_env=(GLAMDRIFT_CAMERA_PICTURE="$(cd "$photos" && pwd)" GLAMDRIFT_ALBUM_PICTURE="$(cd "$photos" && pwd)/hubble_deep_field.jpg")
fi
photo_tour() {
    local name=$1
    shift
    if ! env GLAMDRIFT_WEBCAMS=none "${camera_env[@]}" "$program" --headless --script "$tours/$name.txt" \
        --shots "$out/$name" --data "$studio" "$@" >>"$out/$name.log" 2>&1; then
        tail -n 20 "$out/$name.log" >&2
        echo "the $name tour failed; its log is $out/$name.log" >&2
        exit 1
    fi
    grep '^screenshot: ' "$out/$name.log" || true
}
photo_tour photo-studio --start-scene camera
# The picture the save stored for the player, beside the screenshots.
saved=$(ls "$studio/pictures/"glamdrift-*.png 2>/dev/null | head -n 1 || true)
if [ -n "$saved" ]; then
    cp "$saved" "$out/photo-studio/saved-picture.png"
    echo "saved picture: $out/photo-studio/saved-picture.png"
fi
photo_tour photo-restart

# The office's popups, in English and in Korean: quest list, model scout and a hire with its
# reward and level-up, sound options, show carousel; then the purchase notices.
for lang in en ko; do
    suffix=${lang/en/}
    suffix=${suffix:+-$suffix}
    save popups$suffix --model 3 --coins 1250 --diamonds 15 --level 7 --progress 80
    tour popups$suffix popups --lang $lang
    save purchases$suffix --model 3 --coins 50 --diamonds 5 --level 40
    tour purchases$suffix purchases --lang $lang
done
echo "screenshots are in $out/new-game/, $out/agency/, $out/styling/, $out/runway/, $out/photo-studio/ and $out/photo-restart/, the dress" \
    "rooms' in $out/dress-*/, the popups' in $out/popups/, $out/popups-ko/, $out/purchases/ and $out/purchases-ko/" \
    "(the game's logs beside them)"
