# Shared by the end-to-end scripts: a private X display with a window manager, a private data folder, and bounded
# waits for windows found by their exact title. Sourced, never run. Needs APURADOR_EXE, AUXILIAR and PASTA_PROGRAMA.
set -euo pipefail

readonly TITULO_APP="Cálculo de ICMS e outras informações em operações interestaduais para consumidor final não contribuinte"
readonly TITULO_LEMBRETE="Informação complementar"
readonly MENSAGEM_TABELA="Não foi localizada uma tabela do banco de dados!"
readonly TITULO_CALCULADORA="Calculadora DIFAL — cálculo detalhado"

TMP_E2E=$(mktemp -d "${TMPDIR:-/tmp}/apuradorE2E.XXXXXX")
PIDS_E2E=()

encerra_e2e() {
  local pid
  for pid in "${PIDS_E2E[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${PIDS_E2E[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$TMP_E2E"
}
trap encerra_e2e EXIT

falha() {
  echo "FALHA: $*" >&2
  exit 1
}

# Everything the program and the window manager write goes below the test's own folder.
export XDG_DATA_HOME="$TMP_E2E/dados"
export XDG_RUNTIME_DIR="$TMP_E2E/runtime"
export XDG_CONFIG_HOME="$TMP_E2E/config"
export XDG_CACHE_HOME="$TMP_E2E/cache"
export HOME="$TMP_E2E/casa"
export QT_QPA_PLATFORM=xcb
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$HOME"
mkdir -m 0700 -p "$XDG_RUNTIME_DIR"

# Xvfb on a free display it picks itself, then openbox (the project's script library); both ended by the trap.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib/tela.sh"
# Waits up to $1 seconds for the command that follows to succeed.
espera() { espera_ate "$@"; }
# [<width>x<height>]: the screen's size (1280x1024 by default).
inicia_x() {
  inicia_tela "$TMP_E2E" PIDS_E2E "$@" || falha "a tela privada não iniciou"
}

# The program copied into a folder of its own, with the tables named after the folder.
instala_programa() {
  local pasta=$1
  shift
  mkdir -p "$pasta"
  cp "$APURADOR_EXE" "$pasta/"
  local tabela
  for tabela in "$@"; do
    cp "$PASTA_PROGRAMA/$tabela" "$pasta/"
  done
}

# xdotool's --name is a regular expression and ignores case: anchor and escape the title, then keep only the
# windows whose title is exactly it.
janelas_com_titulo() {
  local titulo=$1 padrao id
  padrao="^$(printf '%s' "$titulo" | sed 's/[][\.^$*+?(){}|/]/\\&/g')\$"
  for id in $(xdotool search --name "$padrao" 2>/dev/null || true); do
    [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$titulo" ] && echo "$id"
  done
  return 0
}

janela_visivel() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# Prints the one visible window titled $1 once there is exactly one, waiting up to $2 seconds (10 by default).
espera_janela() {
  local titulo=$1 limite=${2:-10} fim=$((SECONDS + ${2:-10})) id visiveis
  while :; do
    visiveis=()
    for id in $(janelas_com_titulo "$titulo"); do
      janela_visivel "$id" && visiveis+=("$id")
    done
    if [ ${#visiveis[@]} -eq 1 ]; then
      echo "${visiveis[0]}"
      return 0
    fi
    ((SECONDS < fim)) || falha "esperava uma janela \"$titulo\" em ${limite}s; visíveis: ${#visiveis[@]}"
    sleep 0.1
  done
}

quantas_visiveis() {
  local n=0 id
  for id in $(janelas_com_titulo "$1"); do
    janela_visivel "$id" && n=$((n + 1))
  done
  echo "$n"
}

# Clicks the close button of the window manager's title bar (openbox's default theme: the rightmost button, centred
# about 10 pixels inside the frame's right edge and halfway down the title bar).
clica_fechar() {
  local id=$1 x y largura esquerda direita topo
  x=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$id" | awk '/Absolute upper-left Y/ {print $4}')
  largura=$(xwininfo -id "$id" | awk '/^ *Width:/ {print $2}')
  read -r esquerda direita topo _ < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  xdotool mousemove $((x + largura + direita - 10)) $((y - topo / 2)) click 1
}

janela_ativa() { xdotool getactivewindow 2>/dev/null || true; }

esta_ativa() { [ "$(janela_ativa)" = "$1" ]; }

# The active window read again on each try.
espera_ativa() { espera "${2:-10}" esta_ativa "$1"; }

# Client size of a window, as "width x height".
tamanho_cliente() {
  xwininfo -id "$1" | awk '/^ *Width:/ {w=$2} /^ *Height:/ {h=$2} END {print w "x" h}'
}

# The least client size the program allows its window (its size hints to the window manager), as "width x height".
tamanho_minimo() {
  xprop -id "$1" WM_NORMAL_HINTS | awk '/minimum size:/ {print $5 "x" $7}'
}

# Fails unless the window $1 (its frame) lies within the screen: a window larger than the screen, or placed off it,
# loses part of itself.
confere_dentro_da_tela() {
  local janela=$1 x y largura altura esquerda direita topo base tela_l tela_a
  x=$(xwininfo -id "$janela" | awk '/Absolute upper-left X/ {print $4}')
  y=$(xwininfo -id "$janela" | awk '/Absolute upper-left Y/ {print $4}')
  read -r largura altura < <(tamanho_cliente "$janela" | tr x ' ')
  read -r esquerda direita topo base < <(xprop -id "$janela" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  read -r tela_l tela_a < <(xdpyinfo | awk '/dimensions:/ {print $2}' | tr x ' ')
  ((x - esquerda >= 0 && y - topo >= 0 && x + largura + direita <= tela_l && y + altura + base <= tela_a)) ||
    falha "a janela sai da tela de ${tela_l}x${tela_a}: moldura de $((x - esquerda)),$((y - topo)) a $((x + largura + direita)),$((y + altura + base))"
}

# Starts the program in the background, from the working folder $2 (the current one by default) with the arguments
# that follow; its pid is in PID_APP and its output in the file SAIDAS[pid].
declare -A SAIDAS=()
inicia_programa() {
  local exe=$1 trabalho=${2:-$PWD} saida="$TMP_E2E/saida.${#SAIDAS[@]}"
  shift $(($# < 2 ? $# : 2))
  (cd "$trabalho" && exec "$exe" "$@") >"$saida" 2>&1 &
  PID_APP=$!
  PIDS_E2E+=("$PID_APP")
  SAIDAS[$PID_APP]=$saida
}

# The calculator copied into a folder of its own with the three rate tables and started there; its window in
# JANELA_CALCULADORA, active.
inicia_calculadora() {
  mkdir -p "$TMP_E2E/prog"
  cp "$CALCULADORA_EXE" "$PASTA_PROGRAMA/TabFCPUFDest.db" "$PASTA_PROGRAMA/TabICMSUFDest.db" \
    "$PASTA_PROGRAMA/TabVigenciaUFDest.db" "$TMP_E2E/prog/"
  inicia_programa "$TMP_E2E/prog/calculadoraDifal"
  JANELA_CALCULADORA=$(espera_janela "$TITULO_CALCULADORA" 20)
  espera_ativa "$JANELA_CALCULADORA" 10 || falha "a calculadora não ficou ativa"
}

# Waits up to $2 seconds for process $1 to end and checks that its exit code is 0.
espera_fim_zero() {
  local pid=$1 limite=${2:-10} codigo=0
  espera "$limite" processo_terminou "$pid" || falha "o processo $pid não terminou em ${limite}s"
  wait "$pid" || codigo=$?
  [ "$codigo" -eq 0 ] || falha "código de saída $codigo (esperado 0); saída: $(cat "${SAIDAS[$pid]:-/dev/null}" 2>/dev/null)"
}

processo_terminou() { ! kill -0 "$1" 2>/dev/null || [ "$(ps -o stat= -p "$1" 2>/dev/null | cut -c1)" = Z ]; }

# Records every window the window manager maps from now on (one MapNotify on the root per frame shown). Returns once
# the watcher is seen to receive events, so that nothing shown right after can be missed.
vigia_mapeamentos() {
  ARQ_MAPAS="$TMP_E2E/mapas.$RANDOM"
  xev -root -event substructure -event property >"$ARQ_MAPAS" 2>/dev/null &
  PID_VIGIA=$!
  PIDS_E2E+=("$PID_VIGIA")
  local fim=$((SECONDS + 10))
  until grep -q _APURADOR_E2E_VIGIA "$ARQ_MAPAS"; do
    ((SECONDS < fim)) || falha "o vigia de janelas não iniciou"
    xprop -root -f _APURADOR_E2E_VIGIA 8s -set _APURADOR_E2E_VIGIA sim
    sleep 0.1
  done
}

mapeamentos_vistos() { grep -c '^MapNotify' "$ARQ_MAPAS" || true; }

# Keys to the focused window, with a pause so that the toolkit sees each one.
tecla() { xdotool key --delay 60 "$@"; }

# A second calculator runs beside the first ($1 its pid, $2 its window): it opens within $3 seconds, each in turn takes
# the focus and closes with Escape within $4 seconds. The rest is the command that starts one (it sets PID_APP).
segunda_calculadora_ao_lado() {
  local pid1=$1 janela=$2 abre=$3 fim=$4 pid2 segunda
  shift 4
  "$@"
  pid2=$PID_APP
  duas_abertas() { [ "$(quantas_visiveis "$TITULO_CALCULADORA")" -eq 2 ]; }
  espera "$abre" duas_abertas || falha "a segunda calculadora não abriu ao lado"
  segunda=$(janelas_com_titulo "$TITULO_CALCULADORA" | grep -vx "$janela" | head -n1 || true)
  espera_ativa "$segunda" 10 || xdotool windowactivate "$segunda"
  espera_ativa "$segunda" 10 || falha "a segunda calculadora não ficou ativa"
  tecla Escape
  espera_fim_zero "$pid2" "$fim"
  xdotool windowactivate "$janela"
  espera_ativa "$janela" 10 || falha "a primeira calculadora não voltou a ficar ativa"
  # the first has a note typed: it asks before it goes
  tecla Escape
  responde_pergunta_fechar "$janela" sim
  espera_fim_zero "$pid1" "$fim"
}

# Esc or "Fechar" pressed in the calculator $1 with a note typed: its question comes up as a box of the program (the
# same title, a second window) and takes the keyboard; $2 answers it: "nao" with Enter (Não is the default), "sim"
# with Tab and the space bar. After Não the calculator is checked to stay, active again.
responde_pergunta_fechar() {
  local janela=$1 resposta=$2 caixa
  pergunta_aberta() { [ "$(quantas_visiveis "$TITULO_CALCULADORA")" -ge 2 ]; }
  espera 10 pergunta_aberta || falha "a calculadora fechou sem perguntar, com uma nota digitada"
  caixa=$(janelas_com_titulo "$TITULO_CALCULADORA" | grep -vx "$janela" | while read -r id; do
    janela_visivel "$id" && echo "$id"
  done | head -n1)
  espera_ativa "$caixa" 10 || xdotool windowactivate "$caixa"
  espera_ativa "$caixa" 10 || falha "a pergunta ao fechar não ficou ativa"
  if [ "$resposta" = sim ]; then
    tecla Tab space
  else
    tecla Return
    uma_aberta() { [ "$(quantas_visiveis "$TITULO_CALCULADORA")" -eq 1 ]; }
    espera 10 uma_aberta || falha "a pergunta ao fechar não saiu com Não"
    janela_visivel "$janela" || falha "a calculadora fechou com Não"
    espera_ativa "$janela" 10 || xdotool windowactivate "$janela"
    espera_ativa "$janela" 10 || falha "a calculadora não voltou a ficar ativa depois de Não"
  fi
}

# The worked example typed into the main window, whose sender list has the focus: SP, BA, freight 50, products 1000.
# Enter is left to the caller.
digita_exemplo() {
  tecla S P Tab B A Tab
  xdotool type --delay 60 50
  tecla Tab
  xdotool type --delay 60 1000
}

# The start ends in one message box instead of the main window: waits for the box, makes it active, keeps its
# picture in "$TMP_E2E/caixa.png", presses OK and expects exit code 0. Prints nothing; fails with the given text.
confirma_caixa_e_fim() {
  local sem_janela="$1" caixa
  caixa=$(espera_janela "$TITULO_APP" 20)
  [ "$(tamanho_cliente "$caixa")" != 625x548 ] || falha "$sem_janela"
  espera_ativa "$caixa" 10 || xdotool windowactivate "$caixa"
  espera_ativa "$caixa" 10 || falha "a caixa de mensagem não ficou ativa"
  import -window "$caixa" "$TMP_E2E/caixa.png"
  tecla Return
  espera_fim_zero "$PID_APP" 10
}

# Esc has been pressed: waits for the reminder to show and become active and checks that it names the state $1.
# Leaves the reminder's window in $lembrete and its picture in "$TMP_E2E/lembrete.png".
confere_lembrete() {
  local uf
  lembrete=$(espera_janela "$TITULO_LEMBRETE" 10)
  espera_ativa "$lembrete" 10 || falha "o lembrete não ficou ativo"
  import -window "$lembrete" "$TMP_E2E/lembrete.png"
  uf=$(QT_QPA_PLATFORM=offscreen "$AUXILIAR" uf-do-lembrete "$TMP_E2E/lembrete.png")
  [ "$uf" = "$1" ] || falha "o lembrete mostra \"$uf\", esperava $1"
}

# Waits up to $3 seconds until the picture of window $1 differs from the capture $2 in more than 1000 pixels (a
# calculation fills about that many with its results); the last capture is left in "$2.depois.png".
espera_mudanca() {
  local janela=$1 antes=$2 limite=${3:-20}
  mudou() {
    local diferentes
    import -window "$janela" "$antes.depois.png"
    diferentes=$(compare -metric AE "$antes" "$antes.depois.png" null: 2>&1 || true)
    [ "${diferentes%% *}" -gt 1000 ]
  }
  espera "$limite" mudou
}


# The detailed calculator's por dentro case, typed through the access keys into a calculator whose sender list has
# the focus: SP to MT, then the first item's products 1000, internal rate 20.5% and FCP 2% (each access key takes the
# keyboard to that cell of the items table, typed over as in a spreadsheet) written with the decimal separator $1,
# por dentro.
digita_caso_calculadora() {
  local separador=$1
  tecla S P Tab M T
  tecla alt+p
  xdotool type --delay 40 1000
  tecla alt+a
  xdotool type --delay 40 "20${separador}5"
  tecla alt+s
  xdotool type --delay 40 2
  tecla alt+m Tab
  sleep 0.5
}

# What "Copiar campos" gives for that case: the group's fields as the NF-e writes them (a point, whatever the
# regional settings). The destination takes the whole difference from 2019 on.
campos_caso_calculadora() {
  local parte
  parte=$([ "$(date +%Y)" -ge 2019 ] && echo 100.00 || echo "?")
  printf '%s\n' "vBCUFDest=1290.32" "vBCFCPUFDest=1290.32" "pFCPUFDest=2.00" "pICMSUFDest=20.50" "pICMSInter=7.00" \
    "pICMSInterPart=$parte" "vFCPUFDest=25.81" "vICMSUFDest=174.19" "vICMSUFRemet=0.00" "vBC=1290.32" "pICMS=7.00" \
    "vICMS=90.32" "vNF=1000.00"
}

# And what "Copiar texto das Informações Complementares" gives (always a comma).
readonly INF_COMPL_CASO_CALCULADORA="Valores totais do ICMS Interestadual: DIFAL da UF destino R\$174,19 + FCP R\$25,81; DIFAL da UF Origem R\$0,00."

le_area() { timeout 2 xclip -o -selection clipboard 2>/dev/null || true; } # an empty selection may never answer

# Empties the clipboard, presses the access key $1 and waits up to 10 seconds for the clipboard to hold exactly $2;
# on a failure the lines that differ are shown.
copia_e_compara() {
  local atalho=$1 esperado=$2 fim=$((SECONDS + 10))
  # xclip stays behind as the clipboard's owner until someone copies: not on CTest's output, which it would hold open.
  printf '' | xclip -i -selection clipboard >/dev/null 2>&1
  tecla "$atalho"
  until [ "$(le_area)" = "$esperado" ]; do
    if ((SECONDS >= fim)); then
      diff <(printf '%s\n' "$esperado") <(le_area) >&2 || true
      falha "$atalho copiou outro texto"
    fi
    sleep 0.2
  done
}
