#!/usr/bin/env bash
# The program as the Debian package installs it, started by the desktop entry's command from another folder: the
# window shows with the class the entry names, the SP -> BA example gives the figures of the installed tables, and
# Esc then Enter leave with exit code 0, the data folder made under the test's own XDG_DATA_HOME.
# Needs the package installed, so scripts/testa-pacote.sh runs it (not CTest). Reads APURADOR_COMANDO (the Exec
# line) and APURADOR_CLASSE (StartupWMClass); AUXILIAR, when set or found in build/, also reads the reminder.
raiz=$(realpath "$(dirname "$0")/../..")
source "$(dirname "$0")/comum.sh"
: "${APURADOR_COMANDO:?}" "${APURADOR_CLASSE:?}"
AUXILIAR=${AUXILIAR:-$(find "$raiz"/build -name auxiliarE2E -type f -perm -u+x 2>/dev/null | head -n1 || true)}

# The expected figures, from the data the installed tables were made of; the year's share is 100% since 2019.
read -r interna fcp < <(awk -F, '$1 == "BA" {print $2, $3}' "$raiz/tools/aliquotasUF.csv")
[ -n "$interna" ] || falha "BA não está em tools/aliquotasUF.csv"
dinheiro() { LC_ALL=C awk -v v="$1" 'BEGIN {s = sprintf("%.2f", v); sub(/\./, ",", s); print "R$ " s}'; }
percentual() { LC_ALL=C awk -v v="$1" 'BEGIN {s = sprintf("%.2f", v); sub(/\./, ",", s); print s "%"}'; }
esperados=(
  "edtVBC=$(dinheiro 1000)"
  "edtFCPUFDest=$(percentual "$fcp")"
  "edtAliqInternaUFDest=$(percentual "$interna")"
  "edtValorICMSFCPUFDest=$(dinheiro "$(LC_ALL=C awk -v f="$fcp" 'BEGIN {print 1000 * f / 100}')")"
  "edtValorICMSPartilhaUFDest=$(dinheiro "$(LC_ALL=C awk -v i="$interna" 'BEGIN {print 1000 * (i - 7) / 100}')")"
  "edtValorICMSPartilhaUFRemetente=$(dinheiro 0)"
)

# Where a control lies in the window, from the stored layout.
posicao() {
  awk -v nome="$1" '
    index($0, "name=\"" nome "\"") {achou = 1; next}
    achou && /<rect>/ {
      match($0, /<x>[0-9]+/); x = substr($0, RSTART + 3, RLENGTH - 3)
      match($0, /<y>[0-9]+/); y = substr($0, RSTART + 3, RLENGTH - 3)
      print x, y; exit
    }' "$raiz/ui/apurador/UFrmMain.ui"
}

# The text of a read-only field, selected and copied as a user would.
texto_do_campo() {
  local janela=$1 x y
  read -r x y < <(posicao "$2")
  xdotool mousemove --window "$janela" $((x + 20)) $((y + 10)) click 1
  tecla ctrl+a ctrl+c
  xclip -o -selection clipboard 2>/dev/null || true
}

[ "$(command -v "$APURADOR_COMANDO")" = /usr/bin/apuradorDifal ] ||
  falha "o comando \"$APURADOR_COMANDO\" não é /usr/bin/apuradorDifal: $(command -v "$APURADOR_COMANDO")"

inicia_x
mkdir "$TMP_E2E/trabalho"
inicia_programa "$APURADOR_COMANDO" "$TMP_E2E/trabalho"
janela=$(espera_janela "$TITULO_APP" 20)
[ "$(tamanho_cliente "$janela")" = 625x548 ] || falha "esperava a janela principal, tamanho $(tamanho_cliente "$janela")"
espera_ativa "$janela" 10 || falha "a janela principal não ficou ativa"
[ "$(readlink "/proc/$PID_APP/exe")" = /usr/lib/apuradorDifal/apuradorDifal ] ||
  falha "o comando \"$APURADOR_COMANDO\" rodou $(readlink "/proc/$PID_APP/exe")"
classe=$(xprop -id "$janela" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
[ "$classe" = "$APURADOR_CLASSE" ] || falha "WM_CLASS da janela: \"$classe\"; a entrada do menu diz \"$APURADOR_CLASSE\""

digita_exemplo
tecla Return
for par in "${esperados[@]}"; do
  campo=${par%%=*}
  esperado=${par#*=}
  fim=$((SECONDS + 10))
  until [ "$(texto_do_campo "$janela" "$campo")" = "$esperado" ]; do
    ((SECONDS < fim)) || falha "$campo mostra \"$(texto_do_campo "$janela" "$campo")\", esperava \"$esperado\""
    sleep 0.2
  done
  echo "$campo: $esperado"
done
[ "$(quantas_visiveis "$TITULO_APP")" -eq 1 ] || falha "uma caixa apareceu no cálculo"

tecla Escape
lembrete=$(espera_janela "$TITULO_LEMBRETE" 10)
espera_ativa "$lembrete" 10 || falha "o lembrete não ficou ativo"
if [ -n "$AUXILIAR" ]; then
  import -window "$lembrete" "$TMP_E2E/lembrete.png"
  uf=$(QT_QPA_PLATFORM=offscreen "$AUXILIAR" uf-do-lembrete "$TMP_E2E/lembrete.png")
  [ "$uf" = BA ] || falha "o lembrete mostra \"$uf\", esperava BA"
else
  echo "(sem auxiliarE2E: a UF do lembrete não foi lida)"
fi
tecla Return
espera_fim_zero "$PID_APP" 10
[ -d "$XDG_DATA_HOME/VORDAN/apuradorDifal.exe/temp" ] || falha "a pasta do programa não foi feita em $XDG_DATA_HOME"
echo OK
