# Wine as the Windows tests use it: Debian's 64-bit Wine called directly (its wine front end wants the 32-bit part
# too), and a private prefix that looks like a Windows machine. Sourced through scripts/lib/comum.sh; the emulator
# (scripts/wine-executa.sh) and the Wine end-to-end tests source this file alone.
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver

# inicia_prefixo_wine <prefix folder>: exports WINEPREFIX and the rest, makes the prefix (about 10 s) and keeps one
# Wine server alive for the whole run, so that each program does not pay for starting it. Needs DISPLAY, unless the
# caller empties it on purpose.
inicia_prefixo_wine() {
  export WINEPREFIX=$1 WINEARCH=win64 WINEDEBUG=${WINEDEBUG:--all}
  local registro=$WINEPREFIX.log
  # Wine's offers to install its browser and .NET declined.
  WINEDLLOVERRIDES="mscoree,mshtml=" "$WINE64" wineboot -i >"$registro" 2>&1 ||
    { tail -n 20 "$registro" >&2; return 1; }
  "$WINESERVER" -w
  "$WINESERVER" -p
  # Debian's Wine, run as wine64 alone, does not find its own fonts (it looks for them in /usr/share/wine/../fonts,
  # written with mixed separators, which it cannot open), so the prefix would have no Tahoma and windows would fall
  # back to a serif font. A Windows machine has Tahoma in its Fonts folder: Wine's own copies are put there.
  ln -sf /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
  # Arial is Windows' own too; Wine has none, and Liberation Sans has the same metrics (as fontconfig gives on Linux).
  "$WINE64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f >>"$registro" 2>&1
  # No debugger for a program that faults: it ends at once with the fault's status (0xC0000005 arrives as 5), one line
  # on standard error. Wine's debugger would wait on its crash dialog for the test's time limit, or without a display
  # end the program with status 0, and a crashed test would pass.
  "$WINE64" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f \
    >>"$registro" 2>&1
  # Wine's background processes (services, the desktop) start with the first program and live on with the server;
  # started by a test, they would keep CTest's output pipe open and the test would never end. Started here instead.
  "$WINE64" cmd /c exit </dev/null >/dev/null 2>&1
}

encerra_wine() {
  [ -z "${WINEPREFIX:-}" ] || "$WINESERVER" -k 2>/dev/null || true
}
