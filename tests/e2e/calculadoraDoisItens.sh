#!/usr/bin/env bash
# A whole note typed with the keyboard into the real calculadoraDifal under Xvfb and openbox: SP to MT, por fora,
# a freight of 100,00 for the whole note, two items of 1.000,00 and 500,00 at 20,5% inside MT with a 2% FCP, and
# "Copiar todos os itens" read back from the clipboard against the text worked out below by hand.
#
# The freight is spread by the products: item 1 takes 100 × 1000/1500 = 66,666… → 66,67 and the last item the
# rest, 33,33. SP to MT is 7% between states; from 2019 on the destination takes the whole difference.
#   item 1: base 1000 + 66,67 = 1066,67; DIFAL 1066,67 × 13,5% = 144,00045 → 144,00; FCP 1066,67 × 2% = 21,3334
#           → 21,33; own ICMS 1066,67 × 7% = 74,6669 → 74,67; vNF 1066,67
#   item 2: base 500 + 33,33 = 533,33; DIFAL 71,99955 → 72,00; FCP 10,6666 → 10,67; own ICMS 37,3331 → 37,33;
#           vNF 533,33
#   ICMSTot: the sums, FCP 32,00, DIFAL 216,00, origin 0,00, vNF 1600,00
# Usage: CALCULADORA_EXE=... PASTA_PROGRAMA=... calculadoraDoisItens.sh
source "$(dirname "$0")/comum.sh"
: "${CALCULADORA_EXE:?}"

inicia_x
inicia_calculadora
janela=$JANELA_CALCULADORA

# The sender list has the focus; Alt+F is the note's freight, Alt+P/A/S the current item's products, internal rate
# and FCP (typed over, as in a spreadsheet), Insert on the table a new item after the current one. Amounts are typed
# as people write them: the freight with a point ("100.00" under a decimal comma), the first item's products with the
# currency and the thousands point.
tecla S P Tab M T
tecla alt+f
xdotool type --delay 40 100.00
tecla alt+p
xdotool type --delay 40 'R$ 1.000,00'
tecla alt+a
xdotool type --delay 40 20,5
tecla alt+s
xdotool type --delay 40 2
tecla alt+p Insert alt+p
xdotool type --delay 40 500
tecla alt+a
xdotool type --delay 40 20,5
tecla alt+s
xdotool type --delay 40 2
# Alt+B (por fora, already chosen) takes the keyboard off the table, which ends the edit.
tecla alt+b
sleep 0.5

parte=$([ "$(date +%Y)" -ge 2019 ] && echo 100.00 || echo "?")
item() { # base DIFAL FCP ICMS-próprio vNF
  printf '%s\n' "vBCUFDest=$1" "vBCFCPUFDest=$1" "pFCPUFDest=2.00" "pICMSUFDest=20.50" "pICMSInter=7.00" \
    "pICMSInterPart=$parte" "vFCPUFDest=$3" "vICMSUFDest=$2" "vICMSUFRemet=0.00" "vBC=$1" "pICMS=7.00" \
    "vICMS=$4" "vNF=$5"
}
esperado=$(
  echo nItem=1
  item 1066.67 144.00 21.33 74.67 1066.67
  echo nItem=2
  item 533.33 72.00 10.67 37.33 533.33
  printf '%s\n' ICMSTot vFCPUFDest=32.00 vICMSUFDest=216.00 vICMSUFRemet=0.00 vNF=1600.00
)
copia_e_compara alt+i "$esperado"
echo "Copiar todos os itens: os dois itens, com o frete rateado, e os totais da nota"

# Each item's own fields: "Copiar campos" gives the current item's group, here the second one (the last typed).
copia_e_compara alt+c "$(item 533.33 72.00 10.67 37.33 533.33)"
echo "Copiar campos: o item 2"
# And the note's text for Informações Complementares, from the totals.
copia_e_compara alt+x "Valores totais do ICMS Interestadual: DIFAL da UF destino R\$216,00 + FCP R\$32,00; DIFAL da UF Origem R\$0,00."
echo "Informações Complementares: dos totais"

tecla Escape
responde_pergunta_fechar "$janela" sim
espera_fim_zero "$PID_APP" 10
echo OK
