#!/usr/bin/env bash
# An issued note opened with Ctrl+O in the real calculadoraDifal.exe under Wine: the Windows path of a note written by
# the Linux build's geraNFe typed into Wine's own open dialog, then the first item's fields copied with Alt+C and
# compared, as numbers and field by field, with the note's own group (a clean note of the generator: the law's figures
# are the note's). The file is left as it was, and Esc closes the window without asking (the note is still in its
# file) with exit code 0.
# Needs CALCULADORA_EXE, GERA_NFE, PASTA_PROGRAMA, WINE_EXECUTA, besides what comumWine.sh needs.
source "$(dirname "$0")/comumWine.sh"
: "${CALCULADORA_EXE:?}" "${GERA_NFE:?}"
[ -x "$GERA_NFE" ] || falha "$GERA_NFE não existe: rode scripts/compila-windows.sh (que o constrói em build/)"
windows() { printf 'Z:%s\n' "${1//\//\\}"; }

prog="$TMP_E2E/prog"
mkdir -p "$prog"
cp "$CALCULADORA_EXE" "$PASTA_PROGRAMA/TabFCPUFDest.db" "$PASTA_PROGRAMA/TabICMSUFDest.db" \
  "$PASTA_PROGRAMA/TabVigenciaUFDest.db" "$prog/"
"$GERA_NFE" casos "$TMP_E2E/notas" >/dev/null || falha "geraNFe não escreveu os casos"
nota="$TMP_E2E/notas/fcpRJ.xml"
[ -f "$nota" ] || falha "o gerador não escreveu $nota"
antes=$(sha256sum "$nota")

inicia_wine "$prog/calculadoraDifal.exe"
janela=$(espera_janela "$TITULO_CALCULADORA" 30)
espera_ativa "$janela" 10 || falha "a calculadora não ficou ativa"
xdotool mousemove 0 0

tecla ctrl+o
dialogo=""
outro_ativo() {
  dialogo=$(janela_ativa)
  [ -n "$dialogo" ] && [ "$dialogo" != "$janela" ]
}
espera 20 outro_ativo || falha "Ctrl+O não abriu o diálogo"
# Wine's name field takes no Ctrl+A: whatever it offers is selected from its end.
tecla End shift+Home
xdotool type --delay 30 "$(windows "$nota")"
tecla Return
espera 10 sh -c '! xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"' _ "$dialogo" ||
  falha "o diálogo de abrir não fechou"
volta_a_ativa "$janela"

# The first item's group as the note carries it, against Alt+C.
grupo=$(tr -d '\n' <"$nota" | grep -o '<ICMSUFDest>.*</ICMSUFDest>' | sed 's|</ICMSUFDest>.*||')
[ -n "$grupo" ] || falha "a nota não tem o grupo ICMSUFDest"
printf '' | xclip -i -selection clipboard >/dev/null 2>&1
tecla alt+c
espera 10 sh -c '[ -n "$(timeout 2 xclip -o -selection clipboard 2>/dev/null)" ]' || falha "Alt+C não copiou"
copiado=$(le_area | tr -d '\r')
for tag in vBCUFDest vBCFCPUFDest pFCPUFDest pICMSUFDest pICMSInter pICMSInterPart vFCPUFDest vICMSUFDest vICMSUFRemet; do
  naNota=$(printf '%s' "$grupo" | grep -o "<$tag>[^<]*</$tag>" | head -n 1 | sed 's|<[^>]*>||g')
  pelaLei=$(printf '%s\n' "$copiado" | grep "^$tag=" | head -n 1 | cut -d= -f2)
  [ -n "$naNota" ] && [ -n "$pelaLei" ] || falha "$tag ausente (nota: '$naNota', copiado: '$pelaLei')"
  awk -v a="$naNota" -v b="$pelaLei" 'BEGIN { exit !(a + 0 == b + 0) }' || falha "$tag: nota $naNota, lei $pelaLei"
done
echo "campos do item 1 iguais aos da nota"
if [ -n "${APURADOR_CAPTURA:-}" ]; then
  import -window "$(xwininfo -tree -id "$janela" | awk '/Parent window id:/ {print $4}')" "$APURADOR_CAPTURA"
fi

tecla Escape
espera_fim_zero "$PID_APP" 20
[ "$(sha256sum "$nota")" = "$antes" ] || falha "a nota aberta foi alterada"
echo OK
