# Shared by the Wine end-to-end scripts: the helpers of the Linux ones, on the display and Wine prefix the caller
# gives (scripts/testa-windows.sh). Sourced, never run. Needs APURADOR_EXE, PASTA_PROGRAMA, WINE_EXECUTA, DISPLAY and
# WINEPREFIX; AUXILIAR (the Windows build of auxiliarE2E) for espera_desabilitados.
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

# What Ctrl+A, Ctrl+C copy from the focused control, through Wine's clipboard on X11. A value field drops Ctrl with a
# letter (it types a control character there) and a disabled field takes no focus: neither can be read this way.
copia_foco() {
  # xclip stays behind as the clipboard's owner until someone copies: not on CTest's output, which it would hold open.
  printf '' | xclip -selection clipboard >/dev/null 2>&1
  tecla ctrl+a ctrl+c
  espera 5 sh -c '[ -n "$(xclip -o -selection clipboard 2>/dev/null)" ]' || return 0
  xclip -o -selection clipboard
}

# Clicks the point (x, y) of a window's client area.
clica() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

# After the worked example (SP, BA, freight 50, products 1000, Enter) in the main window $1: the read-only results,
# each clicked and copied, with the shipped rates (BA: internal 20.5%, no FCP; the destination takes the whole
# difference from 2019 on).
confere_resultados_exemplo() {
  local janela=$1 linha nome x y esperado obtido fim
  # Name, centre of the field in the client area, expected text.
  local resultados=(
    "edtVBC 100 157 R\$ 1000,00"
    "edtFCPUFDest 100 213 0,00%"
    "edtAliqInternaUFDest 100 256 20,50%"
    "edtValorICMSFCPUFDest 100 385 R\$ 0,00"
    "edtValorICMSPartilhaUFDest 100 428 R\$ 135,00"
    "edtValorICMSPartilhaUFRemetente 100 483 R\$ 0,00"
  )
  for linha in "${resultados[@]}"; do
    read -r nome x y esperado <<<"$linha"
    obtido=""
    fim=$((SECONDS + 20))
    while [ "$obtido" != "$esperado" ] && ((SECONDS < fim)); do
      clica "$janela" "$x" "$y"
      obtido=$(copia_foco)
    done
    [ "$obtido" = "$esperado" ] || falha "$nome mostra \"$obtido\", esperava \"$esperado\""
  done
}

# Waits up to $2 seconds until the main window $1 shows each control of the pairs that follow ("name=text") disabled
# with that text: the window captured while active, then the helper, run from the program's folder $3 (beside the
# tables its window needs), shows the real window with those texts and compares them pixel by pixel.
espera_desabilitados() {
  local janela=$1 limite=$2 pasta=$3 captura="$TMP_E2E/desabilitados.png" codigo fim=$((SECONDS + $2))
  shift 3
  cp "$AUXILIAR" "$pasta/auxiliarE2E.exe"
  while :; do
    volta_a_ativa "$janela"
    xdotool mousemove 0 0
    import -window "$janela" "$captura"
    codigo=0
    "$WINE_EXECUTA" "$pasta/auxiliarE2E.exe" mesmos-desabilitados "Z:$captura" "$@" 2>"$captura.erros" || codigo=$?
    case "$codigo" in
      0)
        volta_a_ativa "$janela"
        return 0
        ;;
      1) ((SECONDS < fim)) || falha "a janela mostra outros textos: $(cat "$captura.erros")" ;;
      *) falha "o auxiliar não comparou: $(cat "$captura.erros")" ;;
    esac
  done
}

# The helper's window takes the activation while it is shown; openbox gives it back once it closes.
volta_a_ativa() {
  espera_ativa "$1" 10 || xdotool windowactivate "$1"
  espera_ativa "$1" 10 || falha "a janela principal não voltou a ficar ativa"
}
