#!/usr/bin/env bash
# The detailed calculator takes the rate in force on its issue date: SP → AL typed through the access keys, then the
# date's year moved with the arrow keys to 2025 (AL's 19%) and to 2027 (20.5% since 01/04/2026), the rate read back
# from "Copiar campos" each time. The years are reached from whatever year the clock gives.
# Usage: CALCULADORA_EXE=... PASTA_PROGRAMA=... calculadoraVigencia.sh
source "$(dirname "$0")/comum.sh"
: "${CALCULADORA_EXE:?}"

inicia_x
inicia_calculadora

tecla S P Tab A L
tecla alt+p
xdotool type --delay 40 1000

aliquota_copiada() {
  tecla alt+c
  sleep 0.5
  le_area | sed -n 's/^pICMSUFDest=//p'
}

# The year is the date's last section: six steps right from the day.
tecla alt+e Right Right Right Right Right Right
for _ in $(seq $(($(date +%Y) - 2025))); do tecla Down; done
sleep 0.5
[ "$(aliquota_copiada)" = 19.00 ] || falha "em 2025 a alíquota de AL devia ser 19.00: $(le_area)"
tecla alt+e Right Right Right Right Right Right Up Up
sleep 0.5
[ "$(aliquota_copiada)" = 20.50 ] || falha "em 2027 a alíquota de AL devia ser 20.50: $(le_area)"
echo "AL: 19.00 em 2025, 20.50 em 2027"

tecla Escape
espera_fim_zero "$PID_APP" 10
echo OK
