#!/usr/bin/env bash
# Installs the Debian packages Vellum builds and tests with, when missing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libwxgtk3.2-dev libstorm-dev libtinyxml-dev
  libpng-dev libjpeg62-turbo-dev libsquish-dev
  libsndfile1-dev libsdl2-dev
  libassimp-dev libtinygltf-dev
  libepoxy-dev libglm-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev googletest
  xvfb xauth
  clang libclang-rt-dev
  imagemagick xxd bsdextrautils time bc
  python3 sqlite3
  librsvg2-bin desktop-file-utils libglib2.0-bin libxml2-utils shared-mime-info man-db dpkg-dev
  libfuse3-dev fuse3 libgdk-pixbuf-2.0-dev libgdk-pixbuf2.0-bin
  appstream zsh
  blender python3-numpy
  debhelper lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# The tests install the Khronos glTF validator from npm into the build
# folder. Debian's node and npm only where there is no npm yet: a node from
# elsewhere (NodeSource, for one) bundles its own npm, which Debian's npm
# package conflicts with.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(nodejs npm)
fi
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
