#!/usr/bin/env bash
# Start-up of apuradorDifal.exe under Wine beside its floor (the same form with nothing of the program) and bare static
# Qt windows built with the same toolchain: the Linux build's benchInicio, pointed at the Windows programs, in a private
# Wine prefix. Needs build/ and build-windows/.
# Extra arguments go to benchInicio (e.g. --benchmark_repetitions=3).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/comum.sh
cmake --build build --target benchInicio
pasta=$(mktemp -d "${TMPDIR:-/tmp}/apuradorBenchWine.XXXXXX")
encerra() {
  encerra_wine
  rm -rf "$pasta"
}
trap encerra EXIT
mkdir "$pasta/programas"
cp build-windows/bin/apuradorDifal.exe build-windows/bin/calculadoraDifal.exe build-windows/bin/TabFCPUFDest.db build-windows/bin/TabICMSUFDest.db \
  build-windows/bench/app/janelaVazia.exe build-windows/bench/app/janelaComTexto.exe \
  build-windows/bench/app/janelaFormulario.exe "$pasta/programas/"

export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
# One Wine server for the whole run, as on a Windows machine that is already up.
DISPLAY= inicia_prefixo_wine "$pasta/prefixo"
# The prefix's background processes (the desktop among them) were started there without a display, and windows would
# never reach the benchmark's own X server: a new server starts them again with the first, untimed, program.
"$WINESERVER" -k
"$WINESERVER" -w
"$WINESERVER" -p
APURADOR_BENCH_LANCADOR="$PWD/scripts/wine-executa.sh" APURADOR_BENCH_PASTA="$pasta/programas" \
  build/bench/app/benchInicio "$@"
