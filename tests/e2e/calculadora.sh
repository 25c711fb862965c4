#!/usr/bin/env bash
# The detailed calculator as a user drives it: the real calculadoraDifal under Xvfb and openbox, a por dentro case
# to MT typed through the access keys, "Copiar campos" and the Informações Complementares text read back from the
# clipboard line by line, a second window beside the first (no single-instance guard), nothing written to the data
# folder, and Esc closing each with exit code 0.
# Usage: CALCULADORA_EXE=... PASTA_PROGRAMA=... calculadora.sh [pasta para a captura da janela]
source "$(dirname "$0")/comum.sh"
: "${CALCULADORA_EXE:?}"
captura=${1:-}

inicia_x
inicia_calculadora
pid1=$PID_APP
janela=$JANELA_CALCULADORA
read -r largura altura < <(tamanho_cliente "$janela" | tr x ' ')
((largura <= 1024 && altura <= 768)) || falha "a janela não cabe em 1024×768: ${largura}x${altura}"

# The sender list has the focus; the other fields are reached by their access keys.
digita_caso_calculadora ,
campos=$(campos_caso_calculadora)
copia_e_compara alt+c "$campos"
echo "Copiar campos: $(echo "$campos" | wc -l) linhas iguais"
copia_e_compara alt+x "$INF_COMPL_CASO_CALCULADORA"
echo "Informações Complementares: igual"
# A box would be a second window with the calculator's title.
[ "$(quantas_visiveis "$TITULO_CALCULADORA")" -eq 1 ] || falha "uma caixa apareceu"
if [ -n "$captura" ]; then
  xdotool mousemove 0 0
  moldura=$(xwininfo -tree -id "$janela" | awk '/Parent window id:/ {print $4}')
  import -window "$moldura" "$captura"
  echo "captura em $captura"
fi

# A second window runs beside the first.
segunda_calculadora_ao_lado "$pid1" "$janela" 20 10 inicia_programa "$TMP_E2E/prog/calculadoraDifal"

# It keeps nothing: no file of its own in the data folder, the configuration folder or beside it.
gravados=$(find "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" -type f 2>/dev/null)
[ -z "$gravados" ] || falha "a calculadora gravou: $gravados"
[ "$(ls "$TMP_E2E/prog" | wc -l)" -eq 4 ] || falha "a calculadora gravou na sua pasta: $(ls "$TMP_E2E/prog")"
echo OK
