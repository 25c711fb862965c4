#!/usr/bin/env bash
# Runs the Windows build's tests (build-windows/, made by scripts/compila-windows.sh) under Wine: a private 64-bit
# prefix and a private X display with a window manager, both made here and thrown away at the end.
# Extra arguments go to ctest (e.g. -R testeCalc).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/pacotes.sh
instala_pacotes "${pacotes_testa_windows[@]}"
[ -f build-windows/CTestTestfile.cmake ] || { echo "build-windows/ não existe: rode scripts/compila-windows.sh" >&2; exit 1; }

pasta=$(mktemp -d "${TMPDIR:-/tmp}/apuradorWine.XXXXXX")
pids=()
encerra() {
  WINEPREFIX="$pasta/prefixo" /usr/lib/wine/wineserver -k 2>/dev/null || true
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$pasta"
}
trap encerra EXIT

espera() {
  local fim=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < fim)) || return 1
    sleep 0.1
  done
}

# Wine keeps its files below the prefix and, for a few, below HOME: both private.
export HOME="$pasta/casa" XDG_CONFIG_HOME="$pasta/casa/.config" XDG_CACHE_HOME="$pasta/casa/.cache"
export XDG_DATA_HOME="$pasta/casa/.local/share" XDG_RUNTIME_DIR="$pasta/runtime"
mkdir -p "$HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR"
export WINEPREFIX="$pasta/prefixo" WINEARCH=win64 WINEDEBUG=-all
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8
unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY

Xvfb -displayfd 9 -screen 0 1280x1024x24 -nolisten tcp -noreset 9>"$pasta/display" 2>"$pasta/xvfb.log" &
pids+=($!)
espera 20 test -s "$pasta/display" || { echo "Xvfb não iniciou" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$pasta/display")"
openbox --sm-disable >"$pasta/openbox.log" 2>&1 &
pids+=($!)
espera 20 sh -c "xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'" ||
  { echo "openbox não iniciou" >&2; exit 1; }

# One Wine server kept alive for the whole run, so that each test does not pay for starting it; the prefix made once
# for every test (about 10 s), declining Wine's offers to install its browser and .NET.
WINEDLLOVERRIDES="mscoree,mshtml=" /usr/lib/wine/wine64 wineboot -i >"$pasta/wineboot.log" 2>&1
/usr/lib/wine/wineserver -w
/usr/lib/wine/wineserver -p
# Debian's Wine, run as wine64 alone, does not find its own fonts (it looks for them in /usr/share/wine/../fonts,
# written with mixed separators, which it cannot open), so the prefix has no Tahoma and the window falls back to a serif font. A Windows machine
# has Tahoma in its Fonts folder: Wine's own copies are put there.
ln -s /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
# Arial is Windows' own too; Wine has none, and Liberation Sans has the same metrics (as fontconfig gives on Linux).
/usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f \
  >>"$pasta/wineboot.log" 2>&1
# Wine's background processes (services, the desktop) start with the first program and live on with the server;
# started by a test, they would keep CTest's output pipe open and the test would never end. Started here instead.
/usr/lib/wine/wine64 cmd /c exit </dev/null >/dev/null 2>&1

ctest --test-dir build-windows --output-on-failure "$@"
