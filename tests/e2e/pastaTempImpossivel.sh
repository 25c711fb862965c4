#!/usr/bin/env bash
# When the private folder cannot be made (a file stands where the application folder goes): one message box naming
# the folder, exit 0 after OK, the main window never shown.
source "$(dirname "$0")/comum.sh"
inicia_x
instala_programa "$TMP_E2E/prog" TabFCPUFDest.db TabICMSUFDest.db
echo arquivo >"$XDG_DATA_HOME/VORDAN"

vigia_mapeamentos
inicia_programa "$TMP_E2E/prog/apuradorDifal"
confirma_caixa_e_fim "a janela principal apareceu"
[ "$(mapeamentos_vistos)" -eq 1 ] || falha "esperava uma janela mostrada, vistas: $(mapeamentos_vistos)"
"$AUXILIAR" mesma-mensagem "$TMP_E2E/caixa.png" "$TITULO_APP" \
  "Ocorreu um erro na criação da pasta $XDG_DATA_HOME/VORDAN/apuradorDifal.exe/temp" ||
  falha "a caixa não mostra a mensagem da pasta"
[ "$(cat "$XDG_DATA_HOME/VORDAN")" = arquivo ] || falha "o arquivo no lugar da pasta mudou"
echo OK
