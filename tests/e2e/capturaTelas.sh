#!/usr/bin/env bash
# Screenshots of the main window after a calculation and of the reminder, with their frames, under Xvfb and openbox.
# Usage: APURADOR_EXE=... AUXILIAR=... PASTA_PROGRAMA=... capturaTelas.sh <output folder>
source "$(dirname "$0")/comum.sh"
saida=$(realpath "$1")
mkdir -p "$saida"
inicia_x
instala_programa "$TMP_E2E/prog" TabFCPUFDest.db TabICMSUFDest.db

moldura() { xwininfo -tree -id "$1" | awk '/Parent window id:/ {print $4}'; }

inicia_programa "$TMP_E2E/prog/apuradorDifal"
janela=$(espera_janela "$TITULO_APP" 20)
espera_ativa "$janela" 10 || falha "a janela principal não ficou ativa"
xdotool mousemove 0 0
digita_exemplo
import -window "$janela" "$TMP_E2E/antes.png"
tecla Return
espera_mudanca "$janela" "$TMP_E2E/antes.png" 30 || falha "a janela não mudou com o cálculo"
import -window "$(moldura "$janela")" "$saida/janelaPrincipal.png"
tecla Escape
lembrete=$(espera_janela "$TITULO_LEMBRETE" 10)
espera_ativa "$lembrete" 10 || falha "o lembrete não ficou ativo"
import -window "$(moldura "$lembrete")" "$saida/lembrete.png"
tecla Return
espera_fim_zero "$PID_APP" 10
echo "capturas em $saida"
