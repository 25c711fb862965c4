# Shared by the Wine end-to-end scripts: the helpers of the Linux ones, on the display and Wine prefix the caller
# gives (scripts/testa-windows.sh). Sourced, never run. Needs APURADOR_EXE, PASTA_PROGRAMA, WINE_EXECUTA, DISPLAY and
# WINEPREFIX.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/comum.sh"
# The Windows build has one platform plug-in of its own; a Linux one named here would stop it.
unset QT_QPA_PLATFORM
: "${DISPLAY:?sem DISPLAY: rode com scripts/testa-windows.sh}" "${WINEPREFIX:?sem WINEPREFIX}"
readonly PASTA_APP_WINE="$WINEPREFIX/drive_c/ProgramData/VORDAN/apuradorDifal.exe"

# The program and the tables named after the folder, copied into a folder of its own; started there under Wine.
instala_programa_wine() {
  local pasta=$1 tabela
  shift
  mkdir -p "$pasta"
  cp "$APURADOR_EXE" "$pasta/apuradorDifal.exe"
  for tabela in "$@"; do
    cp "$PASTA_PROGRAMA/$tabela" "$pasta/"
  done
}

inicia_wine() { inicia_programa "$WINE_EXECUTA" "$(dirname "$1")" "$1"; }

# What Ctrl+A, Ctrl+C copy from the focused control, through Wine's clipboard on X11.
copia_foco() {
  # xclip stays behind as the clipboard's owner until someone copies: not on CTest's output, which it would hold open.
  printf '' | xclip -selection clipboard >/dev/null 2>&1
  tecla ctrl+a ctrl+c
  espera 5 sh -c '[ -n "$(xclip -o -selection clipboard 2>/dev/null)" ]' || return 0
  xclip -o -selection clipboard
}

# Clicks the point (x, y) of a window's client area.
clica() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
