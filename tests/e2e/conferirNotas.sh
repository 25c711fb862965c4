#!/usr/bin/env bash
# The calculator's "Conferir notas…" window over a folder of four thousand generated notes, under Xvfb and openbox:
# the folder chosen through the real folder dialog (Alt+P, its path typed), the window watched while it works (its
# pictures change as the bar and the list move, then stop), and both CSV exports made through the real save dialog
# and compared byte for byte with conferirDifal's on the same folder. The window is the real one, shown alone by
# auxiliarE2E from a copy beside the tables, checking on one thread so that the run lasts long enough to be seen; with
# "calculadora" first, it is opened from the real calculator with Alt+T, as a user opens it, and checks on every core
# (the run may then be over before a second picture), and Esc closes the calculator after it.
# Usage: AUXILIAR=... CALCULADORA_EXE=... CONFERIR_EXE=... GERA_NFE=... PASTA_PROGRAMA=... \
#          conferirNotas.sh [calculadora] [arquivo.png da janela]
source "$(dirname "$0")/comum.sh"
: "${AUXILIAR:?}" "${CONFERIR_EXE:?}" "${GERA_NFE:?}"
readonly TITULO_CONFERIR="Conferir notas — Calculadora DIFAL"
modo=auxiliar
if [ "${1:-}" = calculadora ]; then
  modo=calculadora
  shift
fi
captura=${1:+$(realpath "$1")}

notas="$TMP_E2E/notas"
"$GERA_NFE" corpus "$notas" 4000 --semente 1 >/dev/null
esperados="$TMP_E2E/esperados"
mkdir -p "$esperados" "$TMP_E2E/exportados"
status=0
"$CONFERIR_EXE" --relatorio "$esperados/relatorio.csv" --apuracao "$esperados/apuracao.csv" "$notas" \
  >"$TMP_E2E/listagem.txt" 2>&1 || status=$?
[ "$status" -eq 1 ] || falha "conferirDifal: esperava o status 1 (há notas com rejeição), veio $status"
# The findings have a line for each note, event or unreadable entry: what the window's own export must match.
linhas=$(($(wc -l <"$esperados/relatorio.csv") - 1))
echo "conferirDifal: $linhas linhas de achados"

inicia_x
if [ "$modo" = calculadora ]; then
  inicia_calculadora
  pid_calculadora=$PID_APP
  tecla alt+t
else
  mkdir -p "$TMP_E2E/prog"
  cp "$AUXILIAR" "$PASTA_PROGRAMA/TabVigenciaUFDest.db" "$TMP_E2E/prog/"
  inicia_programa "$TMP_E2E/prog/auxiliarE2E" "$TMP_E2E" conferir-notas 1
fi
janela=$(espera_janela "$TITULO_CONFERIR" 20)
espera_ativa "$janela" 10 || falha "a janela de conferência não ficou ativa"
xdotool mousemove 0 0
moldura() { xwininfo -tree -id "$1" | awk '/Parent window id:/ {print $4}'; }

# A file dialog of the window, titled $1: waits for it, types the path $2 into its name field and presses Enter.
responde_dialogo() {
  local dialogo
  dialogo=$(espera_janela "$1" 10)
  espera_ativa "$dialogo" 10 || xdotool windowactivate "$dialogo"
  espera_ativa "$dialogo" 10 || falha "o diálogo \"$1\" não ficou ativo"
  tecla ctrl+a
  xdotool type --delay 20 "$2"
  tecla Return
}

import -window "$janela" "$TMP_E2E/quadro.0.png"
tecla alt+p
responde_dialogo "Escolher a pasta das notas" "$notas"
espera_ativa "$janela" 10 || falha "a janela de conferência não voltou a ficar ativa"
# Pictures taken one after another until three in a row are the same (the run is over and nothing moves): the
# different ones in between show the bar, the count and the list moving.
quadros=1 iguais=0 diferentes=0
while ((iguais < 3)); do
  ((quadros < 600)) || falha "a janela não parou de mudar"
  import -window "$janela" "$TMP_E2E/quadro.$quadros.png"
  mudou=$(compare -metric AE "$TMP_E2E/quadro.$((quadros - 1)).png" "$TMP_E2E/quadro.$quadros.png" null: 2>&1 || true)
  if [ "${mudou%% *}" -eq 0 ]; then
    iguais=$((iguais + 1))
    sleep 0.3
  else
    iguais=0 diferentes=$((diferentes + 1))
  fi
  quadros=$((quadros + 1))
done
# On one thread the window changed more than once: a run that jumped from nothing to the end would change it once.
minimo=$([ "$modo" = auxiliar ] && echo 2 || echo 1)
((diferentes >= minimo)) || falha "a janela mudou só $diferentes vez(es) durante a conferência"
echo "a janela mudou $diferentes vezes durante a conferência, e parou"
[ -z "$captura" ] || import -window "$(moldura "$janela")" "$captura"

# The exports, through the real save dialog: the full path typed as the name.
exporta_e_compara() {
  local atalho=$1 titulo=$2 arquivo=$3
  tecla "$atalho"
  responde_dialogo "$titulo" "$TMP_E2E/exportados/$arquivo"
  espera 20 test -s "$TMP_E2E/exportados/$arquivo" || falha "$titulo: nada gravado"
  espera 10 cmp -s "$esperados/$arquivo" "$TMP_E2E/exportados/$arquivo" ||
    falha "$titulo: difere do conferirDifal: $(diff "$esperados/$arquivo" "$TMP_E2E/exportados/$arquivo" | head -n 6)"
  espera_ativa "$janela" 10 || falha "a janela de conferência não voltou a ficar ativa depois de $titulo"
  echo "$titulo: igual ao do conferirDifal"
}
exporta_e_compara alt+x "Exportar apuração" apuracao.csv
exporta_e_compara alt+r "Exportar relatório dos achados" relatorio.csv

tecla alt+f
if [ "$modo" = calculadora ]; then
  espera 10 sh -c '[ "$(xwininfo -id "$1" 2>/dev/null | grep -c "Map State: IsViewable")" -eq 0 ]' _ "$janela" ||
    falha "Fechar não fechou a janela de conferência"
  espera_ativa "$JANELA_CALCULADORA" 10 || xdotool windowactivate "$JANELA_CALCULADORA"
  espera_ativa "$JANELA_CALCULADORA" 10 || falha "a calculadora não voltou a ficar ativa"
  tecla Escape
  espera_fim_zero "$pid_calculadora" 10
else
  espera_fim_zero "$PID_APP" 10
fi
echo OK
