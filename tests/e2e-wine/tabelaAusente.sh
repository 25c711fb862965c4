#!/usr/bin/env bash
# A missing rate table in the Windows program: one message box with the application title and the message, exit 0
# after OK, and the log line, in the ANSI code page with CR LF, under the prefix's common application-data folder
# only when the application folder already exists.
# Usage: tabelaAusente.sh semFCP|semICMS|comPastaApp
source "$(dirname "$0")/comumWine.sh"
caso=$1
prog="$TMP_E2E/prog"
case "$caso" in
  semFCP | comPastaApp) instala_programa_wine "$prog" TabICMSUFDest.db ;;
  semICMS) instala_programa_wine "$prog" TabFCPUFDest.db ;;
  *) falha "caso desconhecido: $caso" ;;
esac
# This prefix is the test run's own: its application folder is set up for the case.
rm -rf "$(dirname "$PASTA_APP_WINE")"
[ "$caso" = comPastaApp ] && mkdir -p "$PASTA_APP_WINE"

inicia_wine "$prog/apuradorDifal.exe"
caixa=$(espera_janela "$TITULO_APP" 30)
[ "$(tamanho_cliente "$caixa")" != 625x548 ] || falha "a janela principal apareceu"
espera_ativa "$caixa" 10 || xdotool windowactivate "$caixa"
espera_ativa "$caixa" 10 || falha "a caixa de mensagem não ficou ativa"
# A message box copies its title and text with Ctrl+C.
texto=$(copia_foco)
grep -qF "$MENSAGEM_TABELA" <<<"$texto" || falha "a caixa não mostra \"$MENSAGEM_TABELA\": $texto"
tecla Return
espera_fim_zero "$PID_APP" 15

log="$PASTA_APP_WINE/apuradorDifal.log"
if [ "$caso" = comPastaApp ]; then
  [ -f "$log" ] || falha "sem registro em $log"
  [ "$(wc -l <"$log")" -eq 1 ] || falha "esperava uma linha no registro: $(cat -A "$log")"
  linha=$(iconv -f WINDOWS-1252 -t UTF-8 "$log")
  padrao='^[0-9]{2}/[0-9]{2}/[0-9]{4}( [0-9]{2}:[0-9]{2}:[0-9]{2})? - '"$MENSAGEM_TABELA"$'\r$'
  grep -qE "$padrao" <<<"$linha" || falha "linha do registro: $(cat -A "$log")"
  [ "$(ls -A "$PASTA_APP_WINE")" = apuradorDifal.log ] || falha "feito em $PASTA_APP_WINE: $(ls -A "$PASTA_APP_WINE")"
else
  [ ! -e "$(dirname "$PASTA_APP_WINE")" ] || falha "pastas feitas numa primeira execução: $(find "$(dirname "$PASTA_APP_WINE")")"
fi
echo OK
