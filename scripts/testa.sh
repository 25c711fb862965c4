#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test: unit, window and end-to-end tests, then the fuzz corpus replay.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/instala-dependencias.sh
bash scripts/compila.sh
ctest --test-dir build --output-on-failure -j2
if [ -f fuzz/CMakeLists.txt ]; then
  cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build-fuzz
  ctest --test-dir build-fuzz --output-on-failure
fi
