#!/usr/bin/env bash
# A missing rate table: one message box with the application title and the message, exit 0 after OK, the main
# window never shown, no lock file touched, and the log line only when the application folder already exists.
# Usage: tabelaAusente.sh semFCP|semICMS|semAmbas|pastaFCP|pastaICMS|comPastaApp
source "$(dirname "$0")/comum.sh"
caso=$1
prog="$TMP_E2E/prog"
pasta_app="$XDG_DATA_HOME/VORDAN/apuradorDifal.exe"

case "$caso" in
  semFCP | comPastaApp) instala_programa "$prog" TabICMSUFDest.db ;;
  semICMS) instala_programa "$prog" TabFCPUFDest.db ;;
  semAmbas) instala_programa "$prog" ;;
  pastaFCP) instala_programa "$prog" TabICMSUFDest.db && mkdir "$prog/TabFCPUFDest.db" ;;
  pastaICMS) instala_programa "$prog" TabFCPUFDest.db && mkdir "$prog/TabICMSUFDest.db" ;;
  *) falha "caso desconhecido: $caso" ;;
esac

# Stale engine files that preparing the session would remove: a missing table ends the program before that.
travas=("$prog/PDOXUSRS.LCK" "$prog/PARADOX.LCK" "$prog/PDOXUSRS.NET")
if [ "$caso" = comPastaApp ]; then
  mkdir -p "$pasta_app/temp"
  travas+=("$pasta_app/temp/PDOXUSRS.LCK" "$pasta_app/temp/PARADOX.LCK")
fi
for trava in "${travas[@]}"; do
  echo velha >"$trava"
done
antes=$(cd "$XDG_DATA_HOME" && find . | sort)

inicia_x
vigia_mapeamentos
inicia_programa "$prog/apuradorDifal"
confirma_caixa_e_fim "a janela principal apareceu"
[ "$(mapeamentos_vistos)" -eq 1 ] || falha "esperava uma janela mostrada, vistas: $(mapeamentos_vistos)"
# The text: the same box drawn with the expected message looks exactly the same.
"$AUXILIAR" mesma-mensagem "$TMP_E2E/caixa.png" "$TITULO_APP" "$MENSAGEM_TABELA" || falha "a caixa não mostra \"$MENSAGEM_TABELA\""

for trava in "${travas[@]}"; do
  [ "$(cat "$trava")" = velha ] || falha "arquivo de trava mexido: $trava"
done

log="$pasta_app/apuradorDifal.log"
if [ "$caso" = comPastaApp ]; then
  [ -f "$log" ] || falha "sem registro em $log"
  [ "$(wc -l <"$log")" -eq 1 ] || falha "esperava uma linha no registro: $(cat -A "$log")"
  linha='^[0-9]{2}/[0-9]{2}/[0-9]{4}( [0-9]{2}:[0-9]{2}:[0-9]{2})? - '"$MENSAGEM_TABELA"$'\r$'
  grep -qE "$linha" "$log" || falha "linha do registro: $(cat -A "$log")"
  depois=$(cd "$XDG_DATA_HOME" && find . | sort)
  [ "$depois" = "$(printf '%s\n./VORDAN/apuradorDifal.exe/apuradorDifal.log' "$antes" | sort)" ] ||
    falha "pastas feitas: $depois"
else
  # First run: no folder, no log.
  depois=$(cd "$XDG_DATA_HOME" && find . | sort)
  [ "$depois" = "$antes" ] || falha "pastas feitas numa primeira execução: $depois"
fi
echo OK
