#!/usr/bin/env bash
# Builds, once, the NF-e checker's libraries for the Windows programs: static pugixml, zlib and minizip from Debian's
# own source packages, with Debian's MinGW-w64 (seconds, not minutes). A component of its own beside the Qt toolchain
# (scripts/prepara-windows.sh), with its own versions (scripts/lib/fontes-windows-nfe.txt), recipe
# (scripts/lib/receita-windows-nfe.sh) and cache key, so that neither rebuilds the other. The sources are fetched
# and kept as the toolchain's are (scripts/lib/fontes-debian.sh). Progress and errors go to standard error; the
# component's folder is the only line on standard output.
#   --so-fontes   only choose and fetch the sources; print "package version" for each
# Environment: APURADOR_FONTES_WINDOWS_NFE names another versions file; APURADOR_FONTES_EXTRAS as for the toolchain.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz_projeto=$PWD
source scripts/lib/comum.sh

so_fontes=0
[ "${1:-}" != --so-fontes ] || so_fontes=1

instala_pacotes "${pacotes_ferramentas_windows[@]}"
habilita_fontes_debian

cache_raiz=${XDG_CACHE_HOME:-$HOME/.cache}/apuradorDifal
lista=${APURADOR_FONTES_WINDOWS_NFE:-$raiz_projeto/scripts/lib/fontes-windows-nfe.txt}
source scripts/lib/fontes-debian.sh

escolhe_fontes "$lista" || exit 1

if [ $so_fontes -eq 1 ]; then
  versoes_escolhidas
  exit 0
fi

receita=$raiz_projeto/scripts/lib/receita-windows-nfe.sh
v_gcc=$(x86_64-w64-mingw32-g++-posix -dumpversion)
# The key names what is built: the versions taken, the compiler and the recipe.
chave=$(versoes_escolhidas | cat - <(echo "gcc $v_gcc") "$receita" | sha256sum | cut -c1-12)
cache=$cache_raiz/windows-nfe-$chave
if [ -f "$cache/pronto" ]; then
  echo "$cache"
  exit 0
fi

echo "Construindo as bibliotecas do conferidor de NF-e para o Windows em $cache..." >&2
# Built aside and moved into place whole: a run stopped halfway leaves no folder that looks built.
rm -rf "$cache" "$cache.obra"
obra=$cache.obra/fontes
mkdir -p "$obra"
desempacota_fontes "$obra" || exit 1

source "$receita"
constroi_bibliotecas_nfe "$obra" "$cache.obra/pronto"

cd "$raiz_projeto"
versoes_escolhidas >"$cache.obra/pronto/versoes"
date -u +%FT%TZ >"$cache.obra/pronto/pronto"
mv "$cache.obra/pronto" "$cache"
rm -rf "$cache.obra"
echo "$cache"
