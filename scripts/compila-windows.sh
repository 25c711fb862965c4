#!/usr/bin/env bash
# Builds the Windows programs into build-windows/ (preset windows): one static .exe each, the rate tables beside them in
# bin/, the tests, and the release files. The first run builds the toolchain (scripts/prepara-windows.sh) and the NF-e
# checker's libraries (scripts/prepara-windows-nfe.sh), both cached.
# Extra arguments go to the Windows configure step (e.g. -DAPURADOR_SENHA_TABELAS=...).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/comum.sh
instala_pacotes "${pacotes_base[@]}" "${pacotes_ferramentas_windows[@]}" "${pacotes_compila_windows[@]}"
# The toolchain says what it does on standard error; its folder is its only output.
APURADOR_RAIZ_WINDOWS=$(bash scripts/prepara-windows.sh)
APURADOR_RAIZ_NFE_WINDOWS=$(bash scripts/prepara-windows-nfe.sh)
export APURADOR_RAIZ_WINDOWS APURADOR_RAIZ_NFE_WINDOWS

# The table tool runs on this machine, and so does the NF-e generator that writes the checker's test notes: both come
# from the Linux build (configured here when missing).
[ -f build/build.ninja ] || cmake --preset linux
cmake --build build --target geraTabelasAliquotas geraNFe

# Another toolchain (a new cache key) means a new build: CMake would go on using the Qt it found before.
if [ -f build-windows/CMakeCache.txt ] &&
  ! grep -q "^APURADOR_RAIZ_WINDOWS:[A-Z]*=$APURADOR_RAIZ_WINDOWS\$" build-windows/CMakeCache.txt; then
  rm -rf build-windows
fi
cmake --preset windows "$@"
cmake --build --preset windows
cmake --build --preset windows --target pacoteWindows
