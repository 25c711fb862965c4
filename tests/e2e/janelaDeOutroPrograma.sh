#!/usr/bin/env bash
# A plain window of another program titled exactly with the application title stops a start; a title that only
# contains it does not.
source "$(dirname "$0")/comum.sh"
inicia_x
instala_programa "$TMP_E2E/prog" TabFCPUFDest.db TabICMSUFDest.db

"$AUXILIAR" janela "$TITULO_APP" &
pid_intrusa=$!
PIDS_E2E+=("$pid_intrusa")
intrusa=$(espera_janela "$TITULO_APP" 20)
"$AUXILIAR" janela "Outra janela" &
PIDS_E2E+=($!)
outra=$(espera_janela "Outra janela" 20)
espera_ativa "$outra" 10 || xdotool windowactivate "$outra"
espera_ativa "$outra" 10 || falha "a outra janela não ficou ativa"

vigia_mapeamentos
inicia_programa "$TMP_E2E/prog/apuradorDifal"
espera_fim_zero "$PID_APP" 20
[ "$(mapeamentos_vistos)" -eq 0 ] || falha "o programa mostrou uma janela"
espera_ativa "$intrusa" 5 || falha "a janela com o título não veio para a frente (ativa: $(janela_ativa))"
[ ! -e "$XDG_DATA_HOME/VORDAN" ] || falha "o programa fez pastas antes de terminar"

# A title that merely contains the application title is another window: the program starts.
"$AUXILIAR" janela "$TITULO_APP (cópia)" &
PIDS_E2E+=($!)
espera_janela "$TITULO_APP (cópia)" 20 >/dev/null
kill "$pid_intrusa"
espera 10 test "$(quantas_visiveis "$TITULO_APP")" -eq 0 || falha "a janela intrusa não fechou"
inicia_programa "$TMP_E2E/prog/apuradorDifal"
janela=$(espera_janela "$TITULO_APP" 20)
espera_ativa "$janela" 10 || falha "a janela principal não ficou ativa"
tecla Escape
espera_fim_zero "$PID_APP" 10
echo OK
