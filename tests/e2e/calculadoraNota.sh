#!/usr/bin/env bash
# An issued note opened in the real calculator under Xvfb and openbox: Ctrl+O, the path typed into the real file
# dialog and Enter; the item's fields then copied with Alt+C hold the law's figures, which for a clean note of the
# generator are the note's own (compared as numbers, field by field); the file is left as it was, and Esc closes the
# window without asking (the note is still in its file) with exit code 0.
# Usage: CALCULADORA_EXE=... PASTA_PROGRAMA=... GERA_NFE=... calculadoraNota.sh [pasta para a captura da janela]
source "$(dirname "$0")/comum.sh"
: "${CALCULADORA_EXE:?}" "${GERA_NFE:?}"
captura=${1:-}

"$GERA_NFE" casos "$TMP_E2E/notas" >/dev/null
nota="$TMP_E2E/notas/fcpRJ.xml"
[ -f "$nota" ] || falha "o gerador não escreveu $nota"
antes=$(sha256sum "$nota")

inicia_x 1024x768
inicia_calculadora
pid=$PID_APP
janela=$JANELA_CALCULADORA

tecla ctrl+o
dialogo=$(espera_janela "Abrir NF-e" 20)
xdotool type --delay 20 "$nota"
tecla Return
espera 10 bash -c "[ -z \"\$(xdotool search --name '^Abrir NF-e\$' 2>/dev/null)\" ]" ||
  falha "o diálogo $dialogo não fechou"

# the first item's group as the note carries it
grupo=$(tr -d '\n' <"$nota" | grep -o '<ICMSUFDest>.*</ICMSUFDest>' | sed 's|</ICMSUFDest>.*||')
[ -n "$grupo" ] || falha "a nota não tem o grupo ICMSUFDest"
printf '' | xclip -i -selection clipboard >/dev/null 2>&1
tecla alt+c
espera 10 bash -c '[ -n "$(timeout 2 xclip -o -selection clipboard 2>/dev/null)" ]' || falha "Alt+C não copiou"
copiado=$(le_area)
for tag in vBCUFDest vBCFCPUFDest pFCPUFDest pICMSUFDest pICMSInter pICMSInterPart vFCPUFDest vICMSUFDest vICMSUFRemet; do
  naNota=$(printf '%s' "$grupo" | grep -o "<$tag>[^<]*</$tag>" | head -n 1 | sed 's|<[^>]*>||g')
  pelaLei=$(printf '%s\n' "$copiado" | grep "^$tag=" | head -n 1 | cut -d= -f2)
  [ -n "$naNota" ] && [ -n "$pelaLei" ] || falha "$tag ausente (nota: '$naNota', copiado: '$pelaLei')"
  awk -v a="$naNota" -v b="$pelaLei" 'BEGIN { exit !(a + 0 == b + 0) }' || falha "$tag: nota $naNota, lei $pelaLei"
done
echo "campos do item 1 iguais aos da nota"

if [ -n "$captura" ]; then
  mkdir -p "$captura"
  import -window root "$captura/calculadoraNota.png"
fi

tecla Escape
espera_fim_zero "$pid" 10
[ "$(sha256sum "$nota")" = "$antes" ] || falha "a nota aberta foi alterada"
echo "ok"
