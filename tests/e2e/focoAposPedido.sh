#!/usr/bin/env bash
# The focus around a request under a real X server, where a message box takes the activation away and the window
# manager gives it back later.
#   clique, enterNoBotao, altC, enterNoCampo, saiDoProdutos
#                     the calculation asked for that way; afterwards Enter does nothing (no reminder, the results
#                     stay) and Esc still leaves
#   formataAposCaixa  SP, BA, no freight, 1000 in the products field, Enter: once "Informe o valor do Frete!" is
#                     closed, the products field reads R$ 1000,00, as when it is left by Tab
source "$(dirname "$0")/comum.sh"
caso=$1
inicia_x
instala_programa "$TMP_E2E/prog" TabFCPUFDest.db TabICMSUFDest.db
inicia_programa "$TMP_E2E/prog/apuradorDifal"
janela=$(espera_janela "$TITULO_APP" 20)
espera_ativa "$janela" 10 || falha "a janela principal não ficou ativa"
# The pointer away from every control: a control under it is drawn lit.
xdotool mousemove --window "$janela" 600 200

# The message box over the main window (it has the same title).
caixa_aberta() {
  local id
  for id in $(janelas_com_titulo "$TITULO_APP"); do
    [ "$id" != "$janela" ] && janela_visivel "$id" && echo "$id"
  done
  return 0
}
tem_caixa() { [ -n "$(caixa_aberta)" ]; }
sem_caixa() { [ -z "$(caixa_aberta)" ]; }
# Waits for the box, keeps its picture in "$TMP_E2E/$1.png", presses OK and waits for the main window to be active.
fecha_caixa() {
  local caixa
  espera 10 tem_caixa || falha "esperava uma caixa de mensagem"
  caixa=$(caixa_aberta)
  espera_ativa "$caixa" 10 || falha "a caixa não ficou ativa"
  import -window "$caixa" "$TMP_E2E/$1.png"
  tecla Return
  espera 10 sem_caixa || falha "a caixa não fechou"
  espera_ativa "$janela" 10 || falha "a janela principal não voltou a ficar ativa"
}
# The products field's picture (92 x 21 at 317, 104), in "$TMP_E2E/$1.png".
captura_produtos() { import -window "$janela" -crop 92x21+317+104 +repage "$TMP_E2E/$1.png"; }
mesmo_produtos() {
  captura_produtos agora
  [ "$(compare -metric AE "$TMP_E2E/$1.png" "$TMP_E2E/agora.png" null: 2>&1 | cut -d' ' -f1)" -eq 0 ]
}
caixas_conferidas=()
difere_da_calculada() { ! igual_a_calculada; }
igual_a_calculada() {
  import -window "$janela" "$TMP_E2E/agora.png"
  [ "$(compare -metric AE "$TMP_E2E/calculada.png" "$TMP_E2E/agora.png" null: 2>&1 | cut -d' ' -f1)" -eq 0 ]
}

case "$caso" in
  formataAposCaixa)
    # Left by Tab before the box: the products field as it must read.
    tecla S P Tab B A Tab Tab
    xdotool type --delay 60 1000
    tecla shift+Tab
    fecha_caixa caixaTab
    caixas_conferidas+=(caixaTab)
    captura_produtos formatado
    # Typed again, and Enter in the field: the box comes while the field has the focus; closing it moves the focus
    # to the freight field, which is a leave of the products field.
    tecla Tab
    xdotool type --delay 60 1000
    tecla Return
    fecha_caixa caixaEnter
    caixas_conferidas+=(caixaEnter)
    espera 10 mesmo_produtos formatado || falha "o campo de produtos não foi formatado ao perder o foco depois da caixa"
    vigia_mapeamentos
    tecla Escape
    ;;
  *)
    # SP, BA and 1000, the freight asked for by a box, 50 typed: the focus is in the freight field.
    tecla S P Tab B A Tab Tab
    xdotool type --delay 60 1000
    tecla shift+Tab
    fecha_caixa caixaFrete
    caixas_conferidas+=(caixaFrete)
    xdotool type --delay 60 50
    import -window "$janela" "$TMP_E2E/antes.png"
    case "$caso" in
      clique) xdotool mousemove --window "$janela" 267 515 click 1 mousemove --window "$janela" 600 200 ;;
      enterNoBotao) tecla shift+Tab shift+Tab shift+Tab shift+Tab Return ;;
      altC) tecla alt+c ;;
      enterNoCampo) tecla Return ;;
      saiDoProdutos) tecla Tab Tab ;;
      *) falha "caso desconhecido: $caso" ;;
    esac
    espera_mudanca "$janela" "$TMP_E2E/antes.png" 30 || falha "a janela não mudou com o cálculo"
    import -window "$janela" "$TMP_E2E/calculada.png"
    vigia_mapeamentos
    tecla Return
    # The pointer over "&Sair" lights it once the window takes input again; it would not while the reminder is up.
    xdotool mousemove --window "$janela" 357 515
    espera 10 difere_da_calculada || falha "a janela não reage depois do Enter (o lembrete abriu?)"
    [ "$(mapeamentos_vistos)" -eq 0 ] || falha "Enter depois do cálculo mostrou uma janela"
    tecla Escape
    ;;
esac

# Esc leaves: the reminder names BA, and the program ends.
confere_lembrete BA
tecla Return
espera_fim_zero "$PID_APP" 10
[ "$(mapeamentos_vistos)" -eq 1 ] || falha "esperava só o lembrete, janelas mostradas: $(mapeamentos_vistos)"
for caixa in "${caixas_conferidas[@]}"; do
  "$AUXILIAR" mesma-mensagem "$TMP_E2E/$caixa.png" "$TITULO_APP" "Informe o valor do Frete!" ||
    falha "a caixa $caixa não mostra \"Informe o valor do Frete!\""
done
[ -z "${DEPURA_E2E:-}" ] || cp "$TMP_E2E"/*.png "$DEPURA_E2E"/
echo OK
