#!/usr/bin/env bash
# The worked example in the Windows program: the window shows with the application title and the focus on the sender
# list; SP, BA, freight 50, products 1000 and Enter fill every result with the shipped rates (BA: internal 20.5%,
# no FCP; from 2019 on the destination takes the whole difference); Esc then shows the reminder, Enter on it ends
# the program with 0. With APURADOR_CAPTURA set, the window after the calculation is kept there as a picture.
source "$(dirname "$0")/comumWine.sh"
prog="$TMP_E2E/prog"
instala_programa_wine "$prog" TabFCPUFDest.db TabICMSUFDest.db

inicia_wine "$prog/apuradorDifal.exe"
janela=$(espera_janela "$TITULO_APP" 30)
[ "$(tamanho_cliente "$janela")" = 625x548 ] || falha "tamanho da janela principal: $(tamanho_cliente "$janela")"
# Keys go where X has the focus: typed before the window is active, they reach no window of the program.
espera_ativa "$janela" 10 || falha "a janela principal não ficou ativa"
[ -d "$PASTA_APP_WINE/temp" ] || falha "a pasta temporária não foi feita em $PASTA_APP_WINE"

xdotool mousemove 0 0
# Typed straight away, SP lands in the sender list only if it has the focus.
digita_exemplo
tecla Return

confere_resultados_exemplo "$janela"
[ "$(quantas_visiveis "$TITULO_APP")" -eq 1 ] || falha "uma caixa apareceu no cálculo"

# The rest is disabled now and cannot be copied: the inputs locked as typed, the two lists on their rows, the total.
espera_desabilitados "$janela" 20 "$prog" \
  "cbxUFRem=SP" "cbxUFDest=BA" "edtvlFrete=R\$ 50,00" "edtValorProdutos=R\$ 1000,00" "edtVlTotalNFe=R\$ 1050,00" \
  "cbxAliqInterEst=7% para os Estados de origem do Sul e Sudeste (exceto ES), destinado para os Estados do Norte e Nordeste ou ES" \
  "cbxPercPartilhaUFDest=100% a partir de 2019"

if [ -n "${APURADOR_CAPTURA:-}" ]; then
  moldura=$(xwininfo -tree -id "$janela" | awk '/Parent window id:/ {print $4}')
  clica "$janela" 20 530 # the focus off the fields, onto the window's background
  sleep 0.5
  import -window "$moldura" "$APURADOR_CAPTURA"
fi

tecla Escape
lembrete=$(espera_janela "$TITULO_LEMBRETE" 10)
espera_ativa "$lembrete" 10 || falha "o lembrete não ficou ativo"
tecla Return
espera_fim_zero "$PID_APP" 15
echo OK
