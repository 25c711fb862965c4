#!/usr/bin/env bash
# Builds, once, what the Windows program links: static Qt (Core, Gui, Widgets, Test), OpenSSL's libcrypto and
# SQLCipher, from Debian's own source packages, with Debian's MinGW-w64. The versions are chosen in
# scripts/lib/fontes-windows.txt and fetched by scripts/lib/fontes-debian.sh (as for the NF-e checker's libraries,
# scripts/prepara-windows-nfe.sh); the downloaded sources and the built toolchain are kept outside the tree
# (${XDG_CACHE_HOME:-~/.cache}/apuradorDifal/) and reused. Progress and errors go to standard error; the toolchain's
# folder is the only line on standard output.
#   --so-fontes   only choose and fetch the sources; print "package version" for each
# Environment: APURADOR_FONTES_WINDOWS names another versions file; APURADOR_FONTES_EXTRAS adds candidates tried
# first, as "package=version ..." (both for tests of the fallback).
set -euo pipefail
cd "$(dirname "$0")/.."
raiz_projeto=$PWD
source scripts/lib/comum.sh

so_fontes=0
[ "${1:-}" != --so-fontes ] || so_fontes=1

instala_pacotes "${pacotes_ferramentas_windows[@]}"
habilita_fontes_debian

cache_raiz=${XDG_CACHE_HOME:-$HOME/.cache}/apuradorDifal
lista=${APURADOR_FONTES_WINDOWS:-$raiz_projeto/scripts/lib/fontes-windows.txt}
source scripts/lib/fontes-debian.sh

escolhe_fontes "$lista" || exit 1

if [ $so_fontes -eq 1 ]; then
  versoes_escolhidas
  exit 0
fi

receita=$raiz_projeto/scripts/lib/receita-windows.sh
toolchain=$raiz_projeto/cmake/mingw-w64-x86_64.cmake
v_gcc=$(x86_64-w64-mingw32-g++-posix -dumpversion)
# The key names what is built: the versions taken, the compiler, the recipe and the toolchain file.
chave=$(versoes_escolhidas | cat - <(echo "gcc $v_gcc") "$receita" "$toolchain" | sha256sum | cut -c1-12)
cache=$cache_raiz/windows-$chave
if [ -f "$cache/pronto" ]; then
  echo "$cache"
  exit 0
fi

echo "Construindo as ferramentas do Windows em $cache (a primeira vez leva de 20 a 40 minutos)..." >&2
obra=$cache/obra
rm -rf "$obra"
mkdir -p "$obra"
desempacota_fontes "$obra" || exit 1

source "$receita"
constroi_ferramentas "$obra" "$cache" "$toolchain"

cd "$raiz_projeto"
rm -rf "$obra"
versoes_escolhidas >"$cache/versoes"
date -u +%FT%TZ >"$cache/pronto"
echo "$cache"
