#!/usr/bin/env bash
# The detailed calculator on a small screen: the real calculadoraDifal under Xvfb and openbox on a screen of the size
# given (at the scale given, as a user's display setting makes it), its frame within the screen from the start, and
# the window still a calculator there: the por dentro case typed through the access keys and "Copiar campos" read
# back; Esc, answered Sim, ends it with exit code 0.
# Usage: CALCULADORA_EXE=... PASTA_PROGRAMA=... calculadoraTela.sh <largura>x<altura> [escala]
source "$(dirname "$0")/comum.sh"
: "${CALCULADORA_EXE:?}"
tela=${1:?tamanho da tela}
[ -z "${2:-}" ] || export QT_SCALE_FACTOR=$2

inicia_x "$tela"
inicia_calculadora
janela=$JANELA_CALCULADORA
confere_dentro_da_tela "$janela"
echo "$tela${2:+ a $2}: a janela de $(tamanho_cliente "$janela") cabe na tela"

digita_caso_calculadora ,
campos=$(campos_caso_calculadora)
copia_e_compara alt+c "$campos"
echo "Copiar campos: $(echo "$campos" | wc -l) linhas iguais"
confere_dentro_da_tela "$janela"

tecla Escape
responde_pergunta_fechar "$janela" sim
espera_fim_zero "$PID_APP" 10
echo OK
