#!/usr/bin/env bash
# The calculator's "Conferir notas…" window in the Windows build under Wine, over a dozen notes written by the Linux
# build's geraNFe: the folder chosen through the real folder dialog (Alt+P, its Windows path typed), the run watched
# until the window stops changing, and both CSV exports made through the real save dialog and compared byte for byte
# with conferirDifal.exe's on the same folder. The window is the real one, shown alone by the Windows build of
# auxiliarE2E from a folder beside the dated-rate table. With APURADOR_CAPTURA set, the window at the end is kept there.
# Needs AUXILIAR, CONFERIR_EXE, GERA_NFE, PASTA_PROGRAMA, WINE_EXECUTA, besides what comumWine.sh needs.
source "$(dirname "$0")/comumWine.sh"
: "${AUXILIAR:?}" "${CONFERIR_EXE:?}" "${GERA_NFE:?}"
[ -x "$GERA_NFE" ] || falha "$GERA_NFE não existe: rode scripts/compila-windows.sh (que o constrói em build/)"
readonly TITULO_CONFERIR="Conferir notas — Calculadora DIFAL"
windows() { printf 'Z:%s\n' "${1//\//\\}"; }

prog="$TMP_E2E/prog"
mkdir -p "$prog" "$TMP_E2E/esperados" "$TMP_E2E/exportados"
cp "$AUXILIAR" "$prog/auxiliarE2E.exe"
cp "$CONFERIR_EXE" "$prog/conferirDifal.exe"
cp "$PASTA_PROGRAMA/TabVigenciaUFDest.db" "$prog/"
notas="$TMP_E2E/notas"
"$GERA_NFE" corpus "$notas" 12 --semente 1 --uma-falha-em 4 --um-cancelamento-em 6 >/dev/null ||
  falha "geraNFe não escreveu as notas"

status=0
(cd "$prog" && "$WINE_EXECUTA" "$prog/conferirDifal.exe" --relatorio "$(windows "$TMP_E2E/esperados/relatorio.csv")" \
  --apuracao "$(windows "$TMP_E2E/esperados/apuracao.csv")" "$(windows "$notas")") >"$TMP_E2E/listagem.txt" 2>&1 ||
  status=$?
[ "$status" -le 1 ] || falha "conferirDifal.exe: status $status: $(cat "$TMP_E2E/listagem.txt")"
[ -s "$TMP_E2E/esperados/apuracao.csv" ] || falha "conferirDifal.exe não gravou a apuração"

inicia_programa "$WINE_EXECUTA" "$prog" "$prog/auxiliarE2E.exe" conferir-notas 1
janela=$(espera_janela "$TITULO_CONFERIR" 30)
espera_ativa "$janela" 10 || falha "a janela de conferência não ficou ativa"
xdotool mousemove 0 0

# A file dialog of the window (Wine's own, which titles a folder dialog its own way): waits for another window to
# take the focus, types the path $1 into its name field and presses Enter until it goes (a folder typed there is first
# opened, then chosen).
responde_dialogo() {
  local dialogo=""
  outra_ativa() {
    dialogo=$(janela_ativa)
    [ -n "$dialogo" ] && [ "$dialogo" != "$janela" ]
  }
  espera 20 outra_ativa || falha "nenhum diálogo tomou o foco"
  # Wine's name field takes no Ctrl+A: the name offered is selected from its end.
  tecla End shift+Home
  xdotool type --delay 30 "$1"
  local vezes
  for vezes in 1 2 3; do
    tecla Return
    if espera 5 sh -c '! xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"' _ "$dialogo"; then
      volta_a_ativa "$janela"
      return 0
    fi
  done
  falha "o diálogo \"$(xdotool getwindowname "$dialogo" 2>/dev/null)\" não saiu com Enter"
}

import -window "$janela" "$TMP_E2E/quadro.0.png"
tecla alt+p
responde_dialogo "$(windows "$notas")"
# Pictures one after another until three in a row are the same: the run is over and nothing moves.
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
((diferentes >= 1)) || falha "a janela não mudou com a conferência"
if [ -n "${APURADOR_CAPTURA:-}" ]; then
  import -window "$(xwininfo -tree -id "$janela" | awk '/Parent window id:/ {print $4}')" "$APURADOR_CAPTURA"
fi

exporta_e_compara() {
  local atalho=$1 titulo=$2 arquivo=$3
  tecla "$atalho"
  responde_dialogo "$(windows "$TMP_E2E/exportados/$arquivo")"
  espera 20 test -s "$TMP_E2E/exportados/$arquivo" || falha "$titulo: nada gravado"
  espera 10 cmp -s "$TMP_E2E/esperados/$arquivo" "$TMP_E2E/exportados/$arquivo" ||
    falha "$titulo: difere do conferirDifal.exe: $(diff "$TMP_E2E/esperados/$arquivo" "$TMP_E2E/exportados/$arquivo" | head -n 6)"
  echo "$titulo: igual ao do conferirDifal.exe"
}
exporta_e_compara alt+x "Exportar apuração" apuracao.csv
exporta_e_compara alt+r "Exportar relatório dos achados" relatorio.csv

tecla alt+f
espera_fim_zero "$PID_APP" 20
echo OK
