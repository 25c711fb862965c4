#!/usr/bin/env bash
# A normal start and the three ways of leaving.
#   lembrete       focus on the sender list; Esc with a destination chosen shows the reminder with its abbreviation,
#                  Esc there does nothing, Enter closes it and the program ends with 0
#   aposCalculo    after a calculation, with the destination list disabled: Esc still shows the reminder
#   semDestino     Esc right after start: no reminder, exit 0
#   barraDeTitulo  the title bar's close button, with a destination chosen: no reminder, exit 0
#   fechaSistema   the window manager's close command (Alt+F4), likewise
#   comArgumentos  started with arguments the toolkit would read: they are ignored, the window shows on this display
source "$(dirname "$0")/comum.sh"
caso=$1
inicia_x
instala_programa "$TMP_E2E/prog" TabFCPUFDest.db TabICMSUFDest.db

if [ "$caso" = comArgumentos ]; then
  inicia_programa "$TMP_E2E/prog/apuradorDifal" "$PWD" -platform offscreen -reverse -style windows --help
else
  inicia_programa "$TMP_E2E/prog/apuradorDifal"
fi
janela=$(espera_janela "$TITULO_APP" 20)
[ "$(tamanho_cliente "$janela")" = 625x548 ] || falha "tamanho da janela principal: $(tamanho_cliente "$janela")"
espera_ativa "$janela" 10 || falha "a janela principal não ficou ativa"
[ -d "$XDG_DATA_HOME/VORDAN/apuradorDifal.exe/temp" ] || falha "a pasta temporária não foi feita"

case "$caso" in
  lembrete)
    # Typed straight away, these pick MG in the sender list only if it has the focus; then BA in the destination.
    tecla M G
    tecla Tab
    tecla B A
    vigia_mapeamentos
    tecla Escape
    confere_lembrete BA
    [ "$(tamanho_cliente "$lembrete")" = 585x56 ] || falha "tamanho do lembrete: $(tamanho_cliente "$lembrete")"
    tecla Escape
    sleep 0.5
    janela_visivel "$lembrete" || falha "Esc fechou o lembrete"
    kill -0 "$PID_APP" 2>/dev/null || falha "o programa terminou com o lembrete aberto"
    tecla Return
    espera_fim_zero "$PID_APP" 10
    [ "$(mapeamentos_vistos)" -eq 1 ] || falha "esperava só o lembrete, janelas mostradas: $(mapeamentos_vistos)"
    ;;
  aposCalculo)
    digita_exemplo
    import -window "$janela" "$TMP_E2E/antes.png"
    tecla Return
    # The results fill the window, however long the calculation takes.
    espera_mudanca "$janela" "$TMP_E2E/antes.png" 30 || falha "a janela não mudou com o cálculo"
    [ "$(quantas_visiveis "$TITULO_APP")" -eq 1 ] || falha "uma caixa apareceu no cálculo"
    vigia_mapeamentos
    tecla Escape
    confere_lembrete BA
    tecla Return
    espera_fim_zero "$PID_APP" 10
    [ "$(mapeamentos_vistos)" -eq 1 ] || falha "esperava só o lembrete, janelas mostradas: $(mapeamentos_vistos)"
    ;;
  semDestino | comArgumentos)
    vigia_mapeamentos
    tecla Escape
    espera_fim_zero "$PID_APP" 10
    [ "$(mapeamentos_vistos)" -eq 0 ] || falha "uma janela apareceu ao sair sem destino"
    ;;
  barraDeTitulo | fechaSistema)
    tecla Tab
    tecla B A
    vigia_mapeamentos
    if [ "$caso" = barraDeTitulo ]; then
      clica_fechar "$janela"
    else
      tecla alt+F4
    fi
    espera_fim_zero "$PID_APP" 10
    [ "$(mapeamentos_vistos)" -eq 0 ] || falha "uma janela apareceu ao fechar pela barra de título"
    ;;
  *) falha "caso desconhecido: $caso" ;;
esac
echo OK
