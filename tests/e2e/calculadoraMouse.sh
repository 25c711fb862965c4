#!/usr/bin/env bash
# The detailed calculator driven with the mouse, as found by hand under Xvfb and openbox: the lists opened by a click
# and chosen by typing, the fields clicked and typed into, the method chosen by clicking, a value copied by the button
# beside it, "Usar a da tabela" putting the table's rate back and the results following at once, "Fechar" ending the
# program with exit code 0. Where each control lies comes from the real window laid out by auxiliarE2E.
# Usage: CALCULADORA_EXE=... AUXILIAR=... PASTA_PROGRAMA=... calculadoraMouse.sh
source "$(dirname "$0")/comum.sh"
: "${CALCULADORA_EXE:?}" "${AUXILIAR:?}"

inicia_x
inicia_calculadora
janela=$JANELA_CALCULADORA

declare -A centro=()
while read -r nome x y; do
  centro[$nome]="$x $y"
done < <("$AUXILIAR" centros-calculadora "$(tamanho_cliente "$janela")" cbxUFRem cbxUFDest edtProdutos edtAliqInterna \
  edtFCP btnTabelaFCP rdbPorDentro btnCopiaVICMSUFDest btnCopiaVFCPUFDest btnFechar)
clica() {
  [ -n "${centro[$1]:-}" ] || falha "sem a posição de $1"
  # shellcheck disable=SC2086
  xdotool mousemove --window "$janela" ${centro[$1]} click 1
  sleep 0.3
}
copiado_pelo_botao() {
  printf '' | xclip -i -selection clipboard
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
clica edtProdutos
xdotool type --delay 40 1000
clica edtAliqInterna
tecla ctrl+a
xdotool type --delay 40 20,5
clica edtFCP
tecla ctrl+a
xdotool type --delay 40 2
clica rdbPorDentro
espera_copia btnCopiaVICMSUFDest 174,19
espera_copia btnCopiaVFCPUFDest 25,81

# The table's FCP for MT, back with a click: the base and every value follow.
read -r fcp < <(awk -F, '$1 == "MT" {print $3}' "$(dirname "$0")/../../tools/aliquotasUF.csv")
[ "$fcp" = 0 ] || falha "o caso supõe FCP 0 para MT em tools/aliquotasUF.csv; a tabela diz $fcp"
clica btnTabelaFCP
espera_copia btnCopiaVFCPUFDest 0,00
espera_copia btnCopiaVICMSUFDest 169,81
[ "$(quantas_visiveis "$TITULO_APP")" -eq 0 ] || falha "uma caixa apareceu"

clica btnFechar
espera_fim_zero "$PID_APP" 10
echo OK
