#!/usr/bin/env bash
# The detailed calculator takes the rate in force on its issue date: SP → AL typed through the access keys, then the
# date typed over by the keyboard as 15/06/2025 (AL's 19%) and as 15062027, without its slashes (20.5% since
# 01/04/2026), the rate read back from "Copiar campos" each time; a date that does not exist is refused, the rate left
# as it was. The window manager's close button then asks before it throws the note away (Não keeps it), and so
# does Esc (Sim ends it with exit code 0).
# Usage: CALCULADORA_EXE=... PASTA_PROGRAMA=... calculadoraVigencia.sh
source "$(dirname "$0")/comum.sh"
: "${CALCULADORA_EXE:?}"

inicia_x
inicia_calculadora

tecla S P Tab A L
tecla alt+p
xdotool type --delay 40 1000

aliquota_copiada() {
  printf '' | xclip -i -selection clipboard >/dev/null 2>&1
  tecla alt+c
  sleep 0.5
  le_area | sed -n 's/^pICMSUFDest=//p'
}
# The date field reached by its access key, its text replaced by what is typed, left with Tab.
digita_data() {
  tecla alt+e ctrl+a
  xdotool type --delay 40 "$1"
  tecla Tab
  sleep 0.5
}

digita_data 15/06/2025
[ "$(aliquota_copiada)" = 19.00 ] || falha "em 2025 a alíquota de AL devia ser 19.00: $(le_area)"
digita_data 15062027
[ "$(aliquota_copiada)" = 20.50 ] || falha "em 2027 a alíquota de AL devia ser 20.50: $(le_area)"
echo "AL: 19.00 em 2025, 20.50 em 2027"
# 31/04 does not exist: nothing to copy while the date is refused (never another date in its place)
digita_data 31/04/2025
[ -z "$(aliquota_copiada)" ] || falha "31/04/2025 foi aceita: $(le_area)"
digita_data 30/04/2025
[ "$(aliquota_copiada)" = 19.00 ] || falha "em 30/04/2025 a alíquota de AL devia ser 19.00: $(le_area)"
echo "31/04/2025 recusada; 30/04/2025: 19.00"

clica_fechar "$JANELA_CALCULADORA"
responde_pergunta_fechar "$JANELA_CALCULADORA" nao
[ "$(aliquota_copiada)" = 19.00 ] || falha "depois de Não a nota devia continuar: $(le_area)"
echo "o botão de fechar da moldura perguntou; Não manteve a nota"
tecla Escape
responde_pergunta_fechar "$JANELA_CALCULADORA" sim
espera_fim_zero "$PID_APP" 10
echo OK
