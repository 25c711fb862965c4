#!/usr/bin/env bash
# A second start while the first one's window is open shows nothing, ends with 0 and brings the first one forward.
source "$(dirname "$0")/comum.sh"
inicia_x
instala_programa "$TMP_E2E/prog" TabFCPUFDest.db TabICMSUFDest.db

inicia_programa "$TMP_E2E/prog/apuradorDifal"
primeiro=$PID_APP
janela=$(espera_janela "$TITULO_APP" 20)

# Another program's window in front, so that bringing the first one forward shows.
"$AUXILIAR" janela "Outra janela" &
PIDS_E2E+=($!)
outra=$(espera_janela "Outra janela" 20)
xdotool windowactivate "$outra"
espera_ativa "$outra" 10 || falha "a outra janela não ficou ativa"

vigia_mapeamentos
inicia_programa "$TMP_E2E/prog/apuradorDifal"
espera_fim_zero "$PID_APP" 20
espera_ativa "$janela" 5 || falha "a janela da primeira instância não veio para a frente (ativa: $(janela_ativa))"
[ "$(mapeamentos_vistos)" -eq 0 ] || falha "a segunda instância mostrou uma janela"
[ "$(quantas_visiveis "$TITULO_APP")" -eq 1 ] || falha "mais de uma janela com o título"
kill -0 "$primeiro" 2>/dev/null || falha "a primeira instância terminou"

# The first one still works: leaving with nothing chosen ends it.
tecla Escape
espera_fim_zero "$primeiro" 10
echo OK
