#!/usr/bin/env bash
# The detailed calculator as a user drives it: the real calculadoraDifal under Xvfb and openbox, a por dentro case
# to MT typed through the access keys into the first item, "Copiar campos" and the Informações Complementares text
# read back from the clipboard line by line, a second item added with Insert and "Copiar todos os itens" read back,
# Esc asking before it throws the note away (Não keeps it), a second window beside the first (no single-instance
# guard), nothing written to the data folder, and Esc closing each with exit code 0.
# Usage: CALCULADORA_EXE=... PASTA_PROGRAMA=... calculadora.sh [pasta para a captura da janela]
source "$(dirname "$0")/comum.sh"
: "${CALCULADORA_EXE:?}"
captura=${1:-}

inicia_x
inicia_calculadora
pid1=$PID_APP
janela=$JANELA_CALCULADORA
# It opens within the screen, and a 1024×768 screen (less a title bar and a panel) holds it whole.
confere_dentro_da_tela "$janela"
read -r largura altura < <(tamanho_minimo "$janela" | tr x ' ')
[ -n "$altura" ] || falha "a janela não diz seu tamanho mínimo ao gerenciador de janelas"
((largura <= 1024 && altura <= 715)) || falha "a janela não cabe em 1024×768: no mínimo ${largura}x${altura}"

# The sender list has the focus; the other fields are reached by their access keys.
digita_caso_calculadora ,
campos=$(campos_caso_calculadora)
copia_e_compara alt+c "$campos"
echo "Copiar campos: $(echo "$campos" | wc -l) linhas iguais"
copia_e_compara alt+x "$INF_COMPL_CASO_CALCULADORA"
echo "Informações Complementares: igual"

# A second item, by the keyboard: Insert on the grid adds it after the first, Alt+P takes it to its products.
tecla alt+p Insert alt+p
xdotool type --delay 40 500
tecla alt+m
sleep 0.5
printf '' | xclip -i -selection clipboard >/dev/null 2>&1
tecla alt+i
todos_copiados() {
  local texto
  texto=$(le_area)
  [ "$(printf '%s\n' "$texto" | head -n 14)" = "$(printf 'nItem=1\n%s' "$campos")" ] &&
    printf '%s\n' "$texto" | grep -qx nItem=2 &&
    [ "$(printf '%s\n' "$texto" | sed -n '/^nItem=2$/,/^ICMSTot$/p' | grep '^vNF=')" = vNF=500.00 ] &&
    [ "$(printf '%s\n' "$texto" | sed -n '/^ICMSTot$/,$p' | grep '^vNF=')" = vNF=1500.00 ]
}
espera 10 todos_copiados || falha "Copiar todos os itens copiou: $(le_area)"
todos=$(le_area)
echo "Copiar todos os itens: os dois itens e o total da nota"

# Esc with a note typed asks first; Não keeps the window and what was typed.
tecla Escape
responde_pergunta_fechar "$janela" nao
copia_e_compara alt+i "$todos"
echo "Esc perguntou; Não manteve a nota"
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
