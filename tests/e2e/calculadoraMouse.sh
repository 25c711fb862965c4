#!/usr/bin/env bash
# The detailed calculator driven with the mouse, as found by hand under Xvfb and openbox: the lists opened by a click
# and chosen by typing, the item's products cell clicked and typed over, its rates reached by Tab (the grid scrolls to
# them), the method chosen by clicking, a value copied by the button beside it, the rate's context menu putting the
# table's FCP back and the results following at once, a second item added by its button, "Fechar" asking before it
# throws the note away and ending the program with exit code 0. Where each control lies comes from the real window
# laid out by auxiliarE2E.
# Usage: CALCULADORA_EXE=... AUXILIAR=... PASTA_PROGRAMA=... calculadoraMouse.sh
source "$(dirname "$0")/comum.sh"
: "${CALCULADORA_EXE:?}" "${AUXILIAR:?}"

inicia_x
inicia_calculadora
janela=$JANELA_CALCULADORA

declare -A centro=()
# laid out as it is once SP and MT are chosen (MT's hint under the method takes two lines)
while read -r nome x y; do
  centro[$nome]="$x $y"
done < <("$AUXILIAR" centros-calculadora "$(tamanho_cliente "$janela")" cbxUFRem=SP cbxUFDest=MT cbxUFRem cbxUFDest \
  celula:0:Produtos celula:0:FCP celula:1:Produtos rdbPorDentro btnCopiaVICMSUFDest btnCopiaVFCPUFDest \
  btnCopiaTotalVNF btnAdicionarItem btnFechar)
clica() {
  [ -n "${centro[$1]:-}" ] || falha "sem a posição de $1"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$janela" ${centro[$1]} click "${2:-1}"
  sleep 0.3
}
copiado_pelo_botao() {
  printf '' | xclip -i -selection clipboard >/dev/null 2>&1 # no owner left holding the output open
  clica "$1"
  timeout 2 xclip -o -selection clipboard 2>/dev/null || true # an empty selection may never answer
}
espera_copia() {
  local botao=$1 esperado=$2 fim=$((SECONDS + 10)) visto
  until visto=$(copiado_pelo_botao "$botao") && [ "$visto" = "$esperado" ]; do
    ((SECONDS < fim)) || falha "$botao copiou \"$visto\", esperava \"$esperado\""
  done
  echo "$botao: $esperado"
}

clica cbxUFRem
tecla S P Return
clica cbxUFDest
tecla M T Return
# a cell clicked is chosen, and typing over it starts its editing; Tab hands the text over and goes to the next cell
clica celula:0:Produtos
xdotool type --delay 40 1000
tecla Tab Tab Tab Tab Tab Tab
xdotool type --delay 40 20,5
tecla Tab
xdotool type --delay 40 2
clica rdbPorDentro
espera_copia btnCopiaVICMSUFDest 174,19
espera_copia btnCopiaVFCPUFDest 25,81

# The table's FCP for MT, back by the cell's context menu: the base and every value follow.
read -r fcp < <(awk -F, '$1 == "MT" {print $3}' "$(dirname "$0")/../../tools/aliquotasUF.csv")
[ "$fcp" = 0 ] || falha "o caso supõe FCP 0 para MT em tools/aliquotasUF.csv; a tabela diz $fcp"
clica celula:0:FCP 3
tecla t # the menu's access key of "Usar a alíquota da tabela"
espera_copia btnCopiaVFCPUFDest 0,00
espera_copia btnCopiaVICMSUFDest 169,81
[ "$(quantas_visiveis "$TITULO_APP")" -eq 0 ] || falha "uma caixa apareceu"

# A second item by its button, its products clicked and typed: the note's total follows.
clica btnAdicionarItem
clica celula:1:Produtos
xdotool type --delay 40 500
tecla Return
espera_copia btnCopiaTotalVNF 1500,00

clica btnFechar
responde_pergunta_fechar "$janela" sim
espera_fim_zero "$PID_APP" 10
echo OK
