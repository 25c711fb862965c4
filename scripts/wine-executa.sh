#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine (CTest's emulator, the end-to-end tests, the benchmark):
# 64-bit Wine called directly, since Debian's wine front end wants the 32-bit part too; the prefix and the display
# are the caller's (scripts/testa-windows.sh makes private ones); Wine's own diagnostics off.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX não definido: rode os testes do Windows com scripts/testa-windows.sh}"
export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
exec /usr/lib/wine/wine64 "$@"
