#!/usr/bin/env bash
# Configures and builds the program, its tables and its tests into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lancador.sh
define_lancador "$PWD"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAPURADOR_WERROR=ON "${lancador[@]}" "$@" >/dev/null
cmake --build build
