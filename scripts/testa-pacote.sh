#!/usr/bin/env bash
# Checks the Debian package that scripts/empacota.sh built: the desktop entry, the AppStream metadata and the package
# itself (lintian), then installs it, runs the installed program and the installed calculator under a private X
# display, and removes it again.
# Writes to /usr by design: run it as root on a machine (or container) that may be changed, as CI does.
# Usage: testa-pacote.sh [package.deb]   (build-pacote/apuradorDifal_*.deb by default)
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "$(id -u)" -ne 0 ]; then
  echo "testa-pacote: rode como root (instala e remove o pacote em /usr)" >&2
  exit 1
fi
source scripts/lib/comum.sh
instala_pacotes "${pacotes_base[@]}" "${pacotes_empacotamento[@]}"

pacote=${1:-$(ls build-pacote/apuradorDifal_*.deb 2>/dev/null | head -n1)}
[ -f "$pacote" ] || { echo "FALHA: sem pacote; rode scripts/empacota.sh antes" >&2; exit 1; }
pacote=$(realpath "$pacote")
nome=$(dpkg-deb -f "$pacote" Package)
echo "== $pacote ($nome)"

if dpkg-query -W -f='${Status}' "$nome" 2>/dev/null | grep -q "install ok installed"; then
  echo "FALHA: $nome já está instalado; este teste instala e remove o pacote ele mesmo" >&2
  exit 1
fi

# The package's own files, as they will lie in /usr.
conteudo=$(mktemp -d)
instalado=0
remove_pacote() {
  if [ "$instalado" -eq 1 ]; then
    dpkg -r "$nome" >/dev/null 2>&1 || true
  fi
  rm -rf "$conteudo"
}
trap remove_pacote EXIT
dpkg-deb -x "$pacote" "$conteudo"
# The program's menu entry and the calculator's (<id>.calculadora.desktop).
area=$(ls "$conteudo"/usr/share/applications/*.desktop | grep -v '\.calculadora\.desktop$')
area_calculadora=$(ls "$conteudo"/usr/share/applications/*.calculadora.desktop)
metadados=$(ls "$conteudo"/usr/share/metainfo/*.metainfo.xml)

echo "== desktop-file-validate"
desktop-file-validate "$area" "$area_calculadora"
echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net --explain "$metadados"
echo "== lintian"
# Errors and warnings fail; the overrides in the package say why each remaining one stands.
lintian --fail-on error,warning --display-info "$pacote"

echo "== dpkg -i"
instalado=1
dpkg -i "$pacote"
for programa in apuradorDifal calculadoraDifal conferirDifal; do
  [ -L /usr/bin/$programa ] || { echo "FALHA: /usr/bin/$programa não é um link" >&2; exit 1; }
  [ "$(realpath /usr/bin/$programa)" = /usr/lib/apuradorDifal/$programa ] ||
    { echo "FALHA: /usr/bin/$programa aponta para $(realpath /usr/bin/$programa)" >&2; exit 1; }
done
man -w calculadoraDifal >/dev/null || { echo "FALHA: man calculadoraDifal não acha a página" >&2; exit 1; }
man -w conferirDifal >/dev/null || { echo "FALHA: man conferirDifal não acha a página" >&2; exit 1; }
for tabela in TabFCPUFDest.db TabICMSUFDest.db TabVigenciaUFDest.db; do
  [ "$(stat -c %a /usr/lib/apuradorDifal/$tabela)" = 444 ] ||
    { echo "FALHA: $tabela não está só para leitura" >&2; exit 1; }
done

echo "== o conferidor instalado, na linha de comando"
# Its help, and an empty folder: nothing to read is exit status 2, and the dated rates beside it are read (no
# warning that the rate checks are off).
ajuda=$(/usr/bin/conferirDifal --help) || { echo "FALHA: conferirDifal --help saiu com $?" >&2; exit 1; }
grep -q '^Uso: conferirDifal' <<<"$ajuda" || { echo "FALHA: conferirDifal --help: $ajuda" >&2; exit 1; }
vazia=$(mktemp -d)
status=0
erros=$(/usr/bin/conferirDifal "$vazia" 2>&1 >/dev/null) || status=$?
rmdir "$vazia"
[ "$status" -eq 2 ] || { echo "FALHA: conferirDifal numa pasta vazia saiu com $status: $erros" >&2; exit 1; }
if grep -q 'alíquotas não serão conferidas' <<<"$erros"; then
  echo "FALHA: o conferidor instalado não leu a tabela de vigências: $erros" >&2
  exit 1
fi

echo "== o programa instalado, pelo comando do menu"
comando=$(sed -n 's/^Exec=//p' "$area")
classe=$(sed -n 's/^StartupWMClass=//p' "$area")
APURADOR_COMANDO=$comando APURADOR_CLASSE=$classe bash tests/e2e/pacoteInstalado.sh

echo "== a calculadora instalada, pelo comando do menu"
comando=$(sed -n 's/^Exec=//p' "$area_calculadora")
classe=$(sed -n 's/^StartupWMClass=//p' "$area_calculadora")
APURADOR_COMANDO=$comando APURADOR_CLASSE=$classe bash tests/e2e/calculadoraInstalada.sh

echo "== dpkg -r"
arquivos=$(dpkg -L "$nome" | grep '^/usr/' || true)
dpkg -r "$nome"
instalado=0
restos=()
while IFS= read -r caminho; do
  # Folders shared with other packages (/usr/bin, /usr/share/...) stay; the package's own must go.
  if [ -L "$caminho" ] || [ -f "$caminho" ]; then
    restos+=("$caminho")
  elif [ -d "$caminho" ] && [[ $caminho == *apuradorDifal* || $caminho == *apuradordifal* ]]; then
    restos+=("$caminho")
  fi
done <<<"$arquivos"
sobra=$(find /usr -iname '*apuradordifal*' 2>/dev/null || true)
if [ ${#restos[@]} -gt 0 ] || [ -n "$sobra" ]; then
  echo "FALHA: ficou em /usr depois de dpkg -r:" >&2
  printf '  %s\n' "${restos[@]}" $sobra >&2
  exit 1
fi
echo "OK: $pacote"
