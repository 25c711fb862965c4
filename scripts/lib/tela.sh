# A private X display with a window manager, as a user's desktop has: Xvfb on a display it picks itself, then openbox.
# Sourced through scripts/lib/comum.sh (the end-to-end tests source this file alone).

# Waits up to $1 seconds for the command that follows to succeed.
espera_ate() {
  local fim=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < fim)) || return 1
    sleep 0.1
  done
}

_gerenciador_janelas_ativo() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# inicia_tela <folder for its logs> <name of an array that gets the processes to end> [<width>x<height>]
# Exports DISPLAY; fails, saying why, when the server or the window manager does not come up. The screen is
# 1280x1024 unless another size is given.
inicia_tela() {
  local pasta=$1 tamanho=${3:-1280x1024}
  local -n _processos=$2
  Xvfb -displayfd 9 -screen 0 "${tamanho}x24" -nolisten tcp -noreset 9>"$pasta/display" 2>"$pasta/xvfb.log" &
  _processos+=($!)
  espera_ate 20 test -s "$pasta/display" || { echo "Xvfb não iniciou: $(tail -n 3 "$pasta/xvfb.log")" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$pasta/display")"
  espera_ate 20 xdpyinfo >/dev/null 2>&1 || { echo "o display $DISPLAY não responde" >&2; return 1; }
  openbox --sm-disable >"$pasta/openbox.log" 2>&1 &
  _processos+=($!)
  espera_ate 20 _gerenciador_janelas_ativo || { echo "openbox não iniciou" >&2; return 1; }
}
