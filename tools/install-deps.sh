#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need.
# The one list of build dependencies: the README and CI both call this script.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config git clang-format
    libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0
    libbullet-dev librecast-dev
    libopenal-dev libsndfile1-dev
    libsqlite3-dev nlohmann-json3-dev libfmt-dev
    libstb-dev libglm-dev libtinygltf-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth fonts-dejavu-core
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
