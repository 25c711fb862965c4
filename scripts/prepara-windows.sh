#!/usr/bin/env bash
# Builds, once, what the Windows program links: static Qt (Core, Gui, Widgets, Test), OpenSSL's libcrypto and
# SQLCipher, from Debian's own source packages, with Debian's MinGW-w64. The versions are chosen in
# scripts/lib/fontes-windows.txt; the downloaded sources and the built toolchain are kept outside the tree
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
[ -f "$lista" ] || { echo "Lista de versões não encontrada: $lista" >&2; exit 1; }

# Fetches one source package whole into the cache (or finds it there). Prints its folder; fails, saying why, when the
# archive does not serve every file of it.
busca_fonte() {
  local pacote=$1 versao=$2 pasta="$cache_raiz/fontes/$1_$2"
  if [ -f "$pasta/completo" ]; then
    echo "$pasta"
    return 0
  fi
  local temporaria
  temporaria=$(mktemp -d "$cache_raiz/fontes/.baixando.XXXXXX")
  # apt-get source as root warns that it cannot drop to _apt; the download is the same.
  if (cd "$temporaria" && apt-get source --download-only -qq "$pacote=$versao") >"$temporaria/log" 2>&1 &&
    ls "$temporaria"/*.dsc >/dev/null 2>&1; then
    rm -f "$temporaria/log"
    touch "$temporaria/completo"
    rm -rf "$pasta"
    mv "$temporaria" "$pasta"
    echo "$pasta"
    return 0
  fi
  grep -v '^W: Download is performed unsandboxed' "$temporaria/log" | tail -n 3 | sed 's/^/    /' >&2
  rm -rf "$temporaria"
  return 1
}

mkdir -p "$cache_raiz/fontes"
declare -A versao_de pasta_de
while read -r pacote candidatos; do
  case "$pacote" in '' | '#'*) continue ;; esac
  extras=()
  for extra in ${APURADOR_FONTES_EXTRAS:-}; do
    [ "${extra%%=*}" != "$pacote" ] || extras+=("${extra#*=}")
  done
  tentadas=()
  for versao in "${extras[@]}" $candidatos; do
    if pasta=$(busca_fonte "$pacote" "$versao"); then
      versao_de[$pacote]=$versao
      pasta_de[$pacote]=$pasta
      if [ ${#tentadas[@]} -gt 0 ]; then
        echo "$pacote $versao: usada (não se baixaram inteiras: ${tentadas[*]})" >&2
      else
        echo "$pacote $versao: usada" >&2
      fi
      break
    fi
    echo "$pacote $versao: o arquivo do Debian não a entregou inteira" >&2
    tentadas+=("$versao")
  done
  if [ -z "${versao_de[$pacote]:-}" ]; then
    echo "Nenhuma versão de $pacote pôde ser baixada inteira; tentadas: ${tentadas[*]}." >&2
    echo "Ponha uma versão que o arquivo do Debian sirva em $lista (apt-cache showsrc $pacote)." >&2
    exit 1
  fi
done <"$lista"

if [ $so_fontes -eq 1 ]; then
  for pacote in "${!versao_de[@]}"; do echo "$pacote ${versao_de[$pacote]}"; done | sort
  exit 0
fi

receita=$raiz_projeto/scripts/lib/receita-windows.sh
toolchain=$raiz_projeto/cmake/mingw-w64-x86_64.cmake
v_gcc=$(x86_64-w64-mingw32-g++-posix -dumpversion)
# The key names what is built: the versions taken, the compiler, the recipe and the toolchain file.
chave=$(for pacote in "${!versao_de[@]}"; do echo "$pacote ${versao_de[$pacote]}"; done | sort |
  cat - <(echo "gcc $v_gcc") "$receita" "$toolchain" | sha256sum | cut -c1-12)
cache=$cache_raiz/windows-$chave
if [ -f "$cache/pronto" ]; then
  echo "$cache"
  exit 0
fi

echo "Construindo as ferramentas do Windows em $cache (a primeira vez leva de 20 a 40 minutos)..." >&2
obra=$cache/obra
rm -rf "$obra"
mkdir -p "$obra"
for pacote in "${!pasta_de[@]}"; do
  dsc=$(ls "${pasta_de[$pacote]}"/*.dsc | head -n1)
  (cd "$obra" && dpkg-source -x "$dsc") >"$obra/desempacota-$pacote.log" 2>&1 ||
    { tail -n 20 "$obra/desempacota-$pacote.log" >&2; exit 1; }
done

source "$receita"
constroi_ferramentas "$obra" "$cache" "$toolchain"

cd "$raiz_projeto"
rm -rf "$obra"
for pacote in "${!versao_de[@]}"; do echo "$pacote ${versao_de[$pacote]}"; done | sort >"$cache/versoes"
date -u +%FT%TZ >"$cache/pronto"
echo "$cache"
