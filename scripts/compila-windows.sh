#!/usr/bin/env bash
# Builds the Windows program into build-windows/: apuradorDifal.exe (one static file), its two tables beside it in
# bin/, the tests, and the release zip. The first run builds the toolchain (scripts/prepara-windows.sh, cached).
# Extra arguments go to the Windows configure step (e.g. -DAPURADOR_SENHA_TABELAS=...).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/pacotes.sh
# GoogleTest's sources, built for Windows with the core's tests.
instala_pacotes "${pacotes_compila_windows[@]}"
# The toolchain says what it does on standard error; its folder is its only output.
raiz_windows=$(bash scripts/prepara-windows.sh)

source scripts/lancador.sh
define_lancador "$PWD"

# The table tool runs on this machine: it comes from the Linux build (configured here when missing).
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${lancador[@]}" >/dev/null
fi
cmake --build build --target geraTabelasAliquotas

# Another toolchain (a new cache key) means a new build: CMake would go on using the Qt it found before.
if [ -f build-windows/CMakeCache.txt ] &&
  ! grep -q "^APURADOR_RAIZ_WINDOWS:[A-Z]*=$raiz_windows\$" build-windows/CMakeCache.txt; then
  rm -rf build-windows
fi
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DAPURADOR_RAIZ_WINDOWS="$raiz_windows" \
  -DCMAKE_PREFIX_PATH="$raiz_windows/qt" -DQT_HOST_PATH=/usr \
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DAPURADOR_GERA_TABELAS_HOST="$PWD/build/bin/geraTabelasAliquotas" -DAPURADOR_WERROR=ON \
  "${lancador[@]}" "$@" >/dev/null
cmake --build build-windows
cmake --build build-windows --target pacoteWindows
