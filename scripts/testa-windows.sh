#!/usr/bin/env bash
# Runs the Windows build's tests (build-windows/, made by scripts/compila-windows.sh) under Wine: a private 64-bit
# prefix and a private X display with a window manager, both made here and thrown away at the end.
# Extra arguments go to ctest (e.g. -R testeCalc).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/comum.sh
instala_pacotes "${pacotes_base[@]}" "${pacotes_testa_windows[@]}"
[ -f build-windows/CTestTestfile.cmake ] || { echo "build-windows/ não existe: rode scripts/compila-windows.sh" >&2; exit 1; }

pasta=$(mktemp -d "${TMPDIR:-/tmp}/apuradorWine.XXXXXX")
pids=()
encerra() {
  encerra_wine
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$pasta"
}
trap encerra EXIT

# Wine keeps its files below the prefix and, for a few, below HOME: both private.
export HOME="$pasta/casa" XDG_CONFIG_HOME="$pasta/casa/.config" XDG_CACHE_HOME="$pasta/casa/.cache"
export XDG_DATA_HOME="$pasta/casa/.local/share" XDG_RUNTIME_DIR="$pasta/runtime"
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY

inicia_tela "$pasta" pids
# The prefix made once for every test.
inicia_prefixo_wine "$pasta/prefixo"

ctest --preset windows "$@"
