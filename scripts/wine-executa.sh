#!/usr/bin/env bash
# Runs a Windows program of the cross build under Wine (CTest's emulator, the end-to-end tests, the benchmark):
# 64-bit Wine called directly, since Debian's wine front end wants the 32-bit part too; the prefix and the display
# are the caller's (scripts/testa-windows.sh makes private ones); Wine's own diagnostics off.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX não definido: rode os testes do Windows com scripts/testa-windows.sh}"
source "$(dirname "$0")/lib/wine.sh"
export WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
if [ -z "${APURADOR_SAIDA_QTEST:-}" ]; then
  exec "$WINE64" "$@"
fi
# A Qt test on Windows sends its report to the debugger unless it goes to a file: the report is written to a file of
# our own and shown once the test ends, whatever its result.
relatorio=$(mktemp "${TMPDIR:-/tmp}/relatorioQTest.XXXXXX")
trap 'rm -f "$relatorio"' EXIT
codigo=0
"$WINE64" "$@" -o "Z:$relatorio,txt" || codigo=$?
# Qt writes its own lines in UTF-8 and a failure's message in the ANSI code page (1252 here): each line is shown as
# UTF-8 either way.
while IFS= read -r linha || [ -n "$linha" ]; do
  if printf '%s' "$linha" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; then
    printf '%s\n' "$linha"
  else
    printf '%s\n' "$linha" | iconv -f CP1252 -t UTF-8
  fi
done <"$relatorio"
exit "$codigo"
