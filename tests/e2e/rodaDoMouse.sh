#!/usr/bin/env bash
# The mouse wheel under a real X server: it turns the state list that has the focus, and over a list without the
# focus it changes nothing and takes no focus (the products field is not left, so no calculation runs).
source "$(dirname "$0")/comum.sh"
inicia_x
instala_programa "$TMP_E2E/prog" TabFCPUFDest.db TabICMSUFDest.db
inicia_programa "$TMP_E2E/prog/apuradorDifal"
janela=$(espera_janela "$TITULO_APP" 20)
espera_ativa "$janela" 10 || falha "a janela principal não ficou ativa"

# How many pixels of the window's picture now differ from the capture $1.
pixels_diferentes() {
  import -window "$janela" "$TMP_E2E/agora.png"
  local n
  n=$(compare -metric AE "$1" "$TMP_E2E/agora.png" null: 2>&1 || true)
  echo "${n%% *}"
}
difere_de() { [ "$(pixels_diferentes "$1")" -gt "${2:-0}" ]; }
igual_a() { [ "$(pixels_diferentes "$1")" -eq 0 ]; }
# The middle of a list, in the window's coordinates.
sobre_remetente() { xdotool mousemove --window "$janela" 54 114; }
sobre_destinatario() { xdotool mousemove --window "$janela" 146 114; }

# The sender list has the focus: the wheel turns it, down and back up.
tecla S P
# the pointer first: a list under it may be drawn lit
sobre_remetente
import -window "$janela" "$TMP_E2E/sp.png"
xdotool click 5
espera 10 difere_de "$TMP_E2E/sp.png" || falha "a roda não mudou a lista com o foco"
xdotool click 4
espera 10 igual_a "$TMP_E2E/sp.png" || falha "a roda para cima não voltou a SP"

# With the focus in the products field, the wheel over either list does nothing.
tecla Tab B A Tab
xdotool type --delay 60 50
tecla Tab
xdotool type --delay 60 1000
xdotool mousemove --window "$janela" 300 520
import -window "$janela" "$TMP_E2E/preenchida.png"
vigia_mapeamentos
sobre_destinatario
xdotool click 5 click 5 click 4
sobre_remetente
xdotool click 4
# Digits typed after the wheel land in the products field only if the focus is still there; the X server delivers
# them after the wheel, so once they show (more than the blinking caret alone changes), the wheel has been handled.
xdotool mousemove --window "$janela" 300 520
tecla 5 5
espera 10 difere_de "$TMP_E2E/preenchida.png" 30 || falha "a janela não reagiu às teclas depois da roda"
diferentes=$(pixels_diferentes "$TMP_E2E/preenchida.png")
# the digits and the caret: a changed list, a formatted value or the results would change far more
[ "$diferentes" -lt 200 ] || falha "a roda mudou a janela: $diferentes pixels diferentes"
[ "$(mapeamentos_vistos)" -eq 0 ] || falha "uma caixa apareceu com a roda"

# The calculation runs for the states the user picked: the reminder names BA.
import -window "$janela" "$TMP_E2E/antes.png"
tecla BackSpace BackSpace Return
espera_mudanca "$janela" "$TMP_E2E/antes.png" 30 || falha "a janela não mudou com o cálculo"
tecla Escape
confere_lembrete BA
tecla Return
espera_fim_zero "$PID_APP" 10
echo OK
