#!/usr/bin/env bash
# The tables are looked for beside the executable, never in the working folder.
source "$(dirname "$0")/comum.sh"
inicia_x

# Tables beside the executable, started from a folder without them: the main window opens.
instala_programa "$TMP_E2E/prog" TabFCPUFDest.db TabICMSUFDest.db
mkdir "$TMP_E2E/trabalho"
inicia_programa "$TMP_E2E/prog/apuradorDifal" "$TMP_E2E/trabalho"
janela=$(espera_janela "$TITULO_APP" 20)
[ "$(tamanho_cliente "$janela")" = 625x548 ] || falha "esperava a janela principal, tamanho $(tamanho_cliente "$janela")"
espera_ativa "$janela" 10 || falha "a janela principal não ficou ativa"
tecla Escape
espera_fim_zero "$PID_APP" 10

# The tables only in the working folder: they are missing for the program.
instala_programa "$TMP_E2E/semTabelas"
cp "$PASTA_PROGRAMA/TabFCPUFDest.db" "$PASTA_PROGRAMA/TabICMSUFDest.db" "$TMP_E2E/trabalho/"
inicia_programa "$TMP_E2E/semTabelas/apuradorDifal" "$TMP_E2E/trabalho"
confirma_caixa_e_fim "a janela principal abriu sem as tabelas ao lado do executável"
echo OK
