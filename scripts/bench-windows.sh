#!/usr/bin/env bash
# Start-up of apuradorDifal.exe under Wine beside a bare static Qt window built with the same toolchain: the Linux
# build's benchInicio, pointed at the Windows programs, in a private Wine prefix. Needs build/ and build-windows/.
# Extra arguments go to benchInicio (e.g. --benchmark_repetitions=3).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build --target benchInicio
pasta=$(mktemp -d "${TMPDIR:-/tmp}/apuradorBenchWine.XXXXXX")
encerra() {
  WINEPREFIX="$pasta/prefixo" /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$pasta"
}
trap encerra EXIT
mkdir "$pasta/programas"
cp build-windows/bin/apuradorDifal.exe build-windows/bin/TabFCPUFDest.db build-windows/bin/TabICMSUFDest.db \
  build-windows/bench/app/janelaVazia.exe build-windows/bench/app/janelaComTexto.exe "$pasta/programas/"

export WINEPREFIX="$pasta/prefixo" WINEARCH=win64 WINEDEBUG=-all LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
# One Wine server for the whole run, as on a Windows machine that is already up.
WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY= /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver -w
/usr/lib/wine/wineserver -p
APURADOR_BENCH_LANCADOR="$PWD/scripts/wine-executa.sh" APURADOR_BENCH_PASTA="$pasta/programas" \
  build/bench/app/benchInicio "$@"
