#!/usr/bin/env bash
# The detailed calculator in the Windows program, as the Linux test drives it: the real calculadoraDifal.exe with the
# tables beside it, the por dentro case to MT typed through the access keys into the first item, "Copiar campos" and
# the Informações Complementares text read back from Wine's clipboard line by line, Esc asking before it throws the
# note away (Não keeps it), a second window beside the first, nothing written, and Esc closing each with exit code 0.
# With APURADOR_CAPTURA set, the window after the case is kept there.
source "$(dirname "$0")/comumWine.sh"
: "${CALCULADORA_EXE:?}"
prog="$TMP_E2E/prog"
mkdir -p "$prog"
cp "$CALCULADORA_EXE" "$PASTA_PROGRAMA/TabFCPUFDest.db" "$PASTA_PROGRAMA/TabICMSUFDest.db" \
  "$PASTA_PROGRAMA/TabVigenciaUFDest.db" "$prog/"

# The program takes its decimal separator from the prefix's regional settings (Wine fills them from LANG: a comma for
# pt_BR): the rates are typed with that one. The copied texts have fixed separators and do not change with it.
separador=$("$WINE_EXECUTA" reg query 'HKCU\Control Panel\International' /v sDecimal |
  awk '$1 == "sDecimal" {print $3}' | tr -d '\r')
[ "${#separador}" -eq 1 ] || falha "o prefixo não diz o separador decimal: \"$separador\""
marca="$TMP_E2E/marca"
touch "$marca"

inicia_wine "$prog/calculadoraDifal.exe"
pid1=$PID_APP
janela=$(espera_janela "$TITULO_CALCULADORA" 30)
# Keys go where X has the focus: typed before the window is active, they reach no window of the program.
espera_ativa "$janela" 10 || falha "a calculadora não ficou ativa"
# It opens within the screen (Wine tells the window manager no least size to check against 1024×768).
confere_dentro_da_tela "$janela"
xdotool mousemove 0 0

# The sender list has the focus; the other fields are reached by their access keys.
digita_caso_calculadora "$separador"
campos=$(campos_caso_calculadora)
copia_e_compara alt+c "$campos"
echo "Copiar campos: $(echo "$campos" | wc -l) linhas iguais (separador decimal do prefixo: \"$separador\")"
copia_e_compara alt+x "$INF_COMPL_CASO_CALCULADORA"
echo "Informações Complementares: igual"
# Esc with a note typed asks first; Não keeps the window and what was typed.
tecla Escape
responde_pergunta_fechar "$janela" nao
copia_e_compara alt+c "$campos"
echo "Esc perguntou; Não manteve a nota"
# A box would be a second window with the calculator's title.
[ "$(quantas_visiveis "$TITULO_CALCULADORA")" -eq 1 ] || falha "uma caixa apareceu"
if [ -n "${APURADOR_CAPTURA:-}" ]; then
  moldura=$(xwininfo -tree -id "$janela" | awk '/Parent window id:/ {print $4}')
  import -window "$moldura" "$APURADOR_CAPTURA"
fi

# A second window runs beside the first: the calculator has no single-instance guard on Windows either.
segunda_calculadora_ao_lado "$pid1" "$janela" 30 15 inicia_wine "$prog/calculadoraDifal.exe"

# It keeps nothing: no file beside it, and none of the maker's data folders of the prefix touched.
[ "$(ls "$prog" | wc -l)" -eq 4 ] || falha "a calculadora gravou na sua pasta: $(ls "$prog")"
gravados=$(find "$WINEPREFIX/drive_c" -path '*/VORDAN*' -newer "$marca" 2>/dev/null)
[ -z "$gravados" ] || falha "a calculadora gravou: $gravados"
echo OK
