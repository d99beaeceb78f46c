#!/usr/bin/env bash
# Installs the build dependencies, builds the release configuration and starts the game.
# Arguments are passed to the game (see ./build/release/app/veltra --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset release
cmake --build --preset release --target veltra
exec ./build/release/app/veltra "$@"
