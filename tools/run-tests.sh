#!/usr/bin/env bash
# Installs the build dependencies, builds the debug configuration and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
cmake --preset debug
cmake --build --preset debug
ctest --preset debug "$@"
