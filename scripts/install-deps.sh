#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need. Idempotent: only
# missing packages are fetched, and a machine that has them all is left untouched.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri
  libsdl2-dev libsdl2-mixer-dev
  libpng-dev libgtest-dev libgmock-dev libbenchmark-dev
  libjpeg-dev libexif-dev libv4l-dev
  libfreetype-dev libfontconfig-dev fonts-dejavu-core fonts-noto-cjk
  libtinyxml2-dev
  libcairo2-dev libvorbis-dev libogg-dev libmp3lame-dev libmpg123-dev
  openjdk-17-jdk-headless
  xvfb xdotool x11-utils openbox desktop-file-utils libx11-dev jq
  clang-format clang-tidy
  clang libclang-rt-14-dev python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
# apt's own chatter goes to a log that is shown only when something fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! { "${sudo_cmd[@]}" apt-get update -qq &&
       "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "installing packages failed" >&2
  exit 1
fi
echo "installed ${#missing[@]} packages"
