#!/usr/bin/env bash
# The detailed calculator as the Debian package installs it, started by its desktop entry's command from another
# folder: the window shows with the class the entry names, reads the installed tables (the destination's rates come
# filled in), copies the group's fields, writes nothing, and Esc ends it with exit code 0 once its question about the
# typed note is answered Sim.
# Needs the package installed, so scripts/testa-pacote.sh runs it (not CTest). Reads APURADOR_COMANDO (the Exec
# line) and APURADOR_CLASSE (StartupWMClass).
raiz=$(realpath "$(dirname "$0")/../..")
source "$(dirname "$0")/comum.sh"
: "${APURADOR_COMANDO:?}" "${APURADOR_CLASSE:?}"

# The expected figures, from the data the installed tables were made of: SP -> BA takes 7%, por fora, base 1000.
read -r interna fcp < <(awk -F, '$1 == "BA" {print $2, $3}' "$raiz/tools/aliquotasUF.csv")
[ -n "$interna" ] || falha "BA não está em tools/aliquotasUF.csv"
ponto() { LC_ALL=C awk -v v="$1" 'BEGIN {printf "%.2f\n", v}'; }
esperadas=(
  "vBCUFDest=1000.00"
  "pFCPUFDest=$(ponto "$fcp")"
  "pICMSUFDest=$(ponto "$interna")"
  "pICMSInter=7.00"
  "vFCPUFDest=$(ponto "$(LC_ALL=C awk -v f="$fcp" 'BEGIN {print 1000 * f / 100}')")"
)

[ "$(command -v "$APURADOR_COMANDO")" = /usr/bin/calculadoraDifal ] ||
  falha "o comando \"$APURADOR_COMANDO\" não é /usr/bin/calculadoraDifal: $(command -v "$APURADOR_COMANDO")"

inicia_x
mkdir "$TMP_E2E/trabalho"
inicia_programa "$APURADOR_COMANDO" "$TMP_E2E/trabalho"
janela=$(espera_janela "$TITULO_CALCULADORA" 20)
espera_ativa "$janela" 10 || falha "a calculadora não ficou ativa"
[ "$(readlink "/proc/$PID_APP/exe")" = /usr/lib/apuradorDifal/calculadoraDifal ] ||
  falha "o comando \"$APURADOR_COMANDO\" rodou $(readlink "/proc/$PID_APP/exe")"
classe=$(xprop -id "$janela" WM_CLASS | sed -n 's/.*= "[^"]*", "\([^"]*\)"$/\1/p')
[ "$classe" = "$APURADOR_CLASSE" ] || falha "WM_CLASS da janela: \"$classe\"; a entrada do menu diz \"$APURADOR_CLASSE\""

tecla S P Tab B A
tecla alt+p
xdotool type --delay 40 1000
# Enter ends the cell's edit (Tab would open the next cell's, which Esc below would only cancel).
tecla Return
sleep 0.5
printf '' | xclip -i -selection clipboard
tecla alt+c
fim=$((SECONDS + 10))
for linha in "${esperadas[@]}"; do
  until timeout 2 xclip -o -selection clipboard 2>/dev/null | grep -qx "$linha"; do
    ((SECONDS < fim)) || falha "Copiar campos não tem \"$linha\": $(timeout 2 xclip -o -selection clipboard)"
    sleep 0.2
  done
  echo "$linha"
done
[ "$(quantas_visiveis "$TITULO_CALCULADORA")" -eq 1 ] || falha "uma caixa apareceu"

tecla Escape
responde_pergunta_fechar "$janela" sim
espera_fim_zero "$PID_APP" 10
gravados=$(find "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$TMP_E2E/trabalho" -type f 2>/dev/null)
[ -z "$gravados" ] || falha "a calculadora gravou: $gravados"
echo OK
