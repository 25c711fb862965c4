#!/usr/bin/env bash
# A second start while the first one's window is open (here minimised behind another program's window) shows
# nothing, ends with 0 and brings the first window forward, restored.
source "$(dirname "$0")/comumWine.sh"
instala_programa_wine "$TMP_E2E/prog" TabFCPUFDest.db TabICMSUFDest.db

inicia_wine "$TMP_E2E/prog/apuradorDifal.exe"
primeiro=$PID_APP
janela=$(espera_janela "$TITULO_APP" 30)
moldura=$(xwininfo -tree -id "$janela" | awk '/Parent window id:/ {print $4}')

# Another program's window in front, so that bringing the first one forward shows.
inicia_programa "$WINE_EXECUTA" "$TMP_E2E" "$OUTRA_JANELA"
outro=$PID_APP
outra=$(espera_janela "Janela vazia" 30)
xdotool windowactivate "$outra"
espera_ativa "$outra" 10 || falha "a outra janela não ficou ativa"
# Minimised through Windows: the window manager's iconify would stay on the X side (see minimizaJanela.cpp).
"$WINE_EXECUTA" "$MINIMIZA_JANELA" "$TITULO_APP" || falha "a janela não minimizou para o Windows"
espera 10 sh -c "xprop -id $janela WM_STATE | grep -q 'window state: Iconic'" || falha "a janela não minimizou no X"
espera 10 sh -c "! xwininfo -id $janela | grep -q IsViewable" || falha "a janela minimizada continua à vista"

vigia_mapeamentos
inicia_wine "$TMP_E2E/prog/apuradorDifal.exe"
espera_fim_zero "$PID_APP" 30
espera 10 janela_visivel "$janela" || falha "a janela da primeira instância não foi restaurada"
espera 10 sh -c "xprop -id $janela WM_STATE | grep -q 'window state: Normal'" || falha "a janela continua minimizada"
espera_ativa "$janela" 10 || falha "a janela da primeira instância não veio para a frente (ativa: $(janela_ativa))"
[ "$(quantas_visiveis "$TITULO_APP")" -eq 1 ] || falha "mais de uma janela com o título"
# The only window shown since the second start is the first one's, restored (its frame mapped again).
outras=$(awk -v moldura="$moldura" '/^MapNotify/ {getline; if ($0 !~ "window " moldura ",") print}' "$ARQ_MAPAS")
[ -z "$outras" ] || falha "a segunda instância mostrou uma janela: $outras"
kill -0 "$primeiro" 2>/dev/null || falha "a primeira instância terminou"

# The first one still works: leaving with nothing chosen ends it.
tecla Escape
espera_fim_zero "$primeiro" 15
kill "$outro" 2>/dev/null || true
echo OK
