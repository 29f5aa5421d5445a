#!/usr/bin/env bash
# Installs what is missing, builds Tenfold and starts the game. Extra arguments go to tenfold.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target tenfold
exec ./build/src/tenfold "$@"
