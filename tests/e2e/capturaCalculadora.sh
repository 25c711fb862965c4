#!/usr/bin/env bash
# The picture of the calculator with a three-item note typed (SP to BA, freight and discount for the whole note),
# with its frame, under Xvfb and openbox, for the README.
# Usage: CALCULADORA_EXE=... PASTA_PROGRAMA=... capturaCalculadora.sh <arquivo.png>
source "$(dirname "$0")/comum.sh"
: "${CALCULADORA_EXE:?}"
destino=$(realpath "$1")
inicia_x 1280x1024
inicia_calculadora
janela=$JANELA_CALCULADORA
xdotool mousemove 0 0

tecla S P Tab B A
tecla alt+f
xdotool type --delay 40 150
tecla alt+n
xdotool type --delay 40 30
primeiro=1
for produtos in 1200 450,50 89,90; do
  [ -n "$primeiro" ] || tecla alt+p Insert
  primeiro=
  tecla alt+p
  xdotool type --delay 40 "$produtos"
done
# The rates left to the tables; the table scrolled back to the products before the keyboard leaves it.
tecla alt+p alt+b
sleep 1
import -window "$(xwininfo -tree -id "$janela" | awk '/Parent window id:/ {print $4}')" "$destino"
tecla Escape
responde_pergunta_fechar "$janela" sim
espera_fim_zero "$PID_APP" 10
echo "captura em $destino"
