#!/usr/bin/env bash
# The main window and the reminder are centred with their frames on the screen's available area: here the whole
# screen less a panel that openbox is told to keep free at the bottom. The main window's icon, set once the window is
# up, reaches the window manager in its four sizes.
source "$(dirname "$0")/comum.sh"
inicia_x
instala_programa "$TMP_E2E/prog" TabFCPUFDest.db TabICMSUFDest.db

# A window that reserves the bottom 100 pixels, as a panel does: openbox keeps them out of the available area.
"$AUXILIAR" janela "Painel" &
PIDS_E2E+=($!)
painel=$(espera_janela "Painel" 20)
xprop -id "$painel" -f _NET_WM_STRUT_PARTIAL 32c -set _NET_WM_STRUT_PARTIAL "0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 1279"
xprop -id "$painel" -f _NET_WM_STRUT 32c -set _NET_WM_STRUT "0, 0, 0, 100"
area_reduzida() { xprop -root _NET_WORKAREA | grep -q '0, 0, 1280, 924'; }
espera 10 area_reduzida || falha "a área de trabalho não mudou: $(xprop -root _NET_WORKAREA)"

moldura() { xwininfo -tree -id "$1" | awk '/Parent window id:/ {print $4}'; }
# The frame's centre, as "x y".
centro_moldura() {
  xwininfo -id "$(moldura "$1")" |
    awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} /^ *Width:/ {w=$2} /^ *Height:/ {h=$2}
         END {printf "%d %d\n", x + w / 2, y + h / 2}'
}
# Centred within a pixel of the available area's centre (640, 462).
centrada() {
  local cx cy
  read -r cx cy < <(centro_moldura "$1")
  ((cx >= 639 && cx <= 641 && cy >= 461 && cy <= 463))
}

inicia_programa "$TMP_E2E/prog/apuradorDifal"
janela=$(espera_janela "$TITULO_APP" 20)
espera 10 centrada "$janela" || falha "janela principal: centro da moldura em $(centro_moldura "$janela")"
espera_ativa "$janela" 10 || falha "a janela principal não ficou ativa"
icones() { xprop -id "$1" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' | sort -u | wc -l; }
tem_icones() { [ "$(icones "$1")" -eq 4 ]; }
espera 10 tem_icones "$janela" || falha "ícone da janela principal: $(icones "$janela") tamanhos"

tecla Tab
tecla B A
tecla Escape
lembrete=$(espera_janela "$TITULO_LEMBRETE" 10)
espera 10 centrada "$lembrete" || falha "lembrete: centro da moldura em $(centro_moldura "$lembrete")"
espera_ativa "$lembrete" 10 || falha "o lembrete não ficou ativo"
tecla Return
espera_fim_zero "$PID_APP" 10
echo OK
