#!/usr/bin/env bash
# Configures and builds the program, its tables and its tests into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
lancador=()
if command -v ccache >/dev/null; then
  # Objects are cached outside the tree, so a second build of the same sources (a clean clone, CI) is quick.
  export CCACHE_BASEDIR=$PWD
  lancador=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DAPURADOR_WERROR=ON "${lancador[@]}" "$@" >/dev/null
cmake --build build
