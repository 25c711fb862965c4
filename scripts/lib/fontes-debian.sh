# Choosing, fetching and unpacking Debian source packages for the Windows builds (scripts/prepara-windows.sh and
# scripts/prepara-windows-nfe.sh), kept whole in one cache shared by both. Sourced, never run; needs cache_raiz (the
# cache's root). A versions file holds one line per package: its name, then the versions, preferred first.
# Environment: APURADOR_FONTES_EXTRAS adds candidates tried first, as "package=version ..." (tests of the fallback).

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
  if (cd "$temporaria" && apt-get source --download-only -qq "$pacote=$versao" </dev/null) >"$temporaria/log" 2>&1 &&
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

# escolhe_fontes <versions file>: for each package, the first version that downloads whole (or is in the cache), said
# on standard error; fills versao_de[package] and pasta_de[package]. Fails naming every version tried when none does.
declare -gA versao_de=() pasta_de=()
escolhe_fontes() {
  local lista=$1 pacote candidatos extra versao pasta extras tentadas
  [ -f "$lista" ] || { echo "Lista de versões não encontrada: $lista" >&2; return 1; }
  mkdir -p "$cache_raiz/fontes"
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
      return 1
    fi
  done <"$lista"
}

# The versions chosen, "package version" a line, sorted: what a cache key hashes and a built folder records.
versoes_escolhidas() {
  local pacote
  for pacote in "${!versao_de[@]}"; do echo "$pacote ${versao_de[$pacote]}"; done | sort
}

# desempacota_fontes <folder>: every chosen package unpacked there with Debian's patches applied.
desempacota_fontes() {
  local obra=$1 pacote dsc
  for pacote in "${!pasta_de[@]}"; do
    dsc=$(ls "${pasta_de[$pacote]}"/*.dsc | head -n1)
    (cd "$obra" && dpkg-source -x "$dsc") >"$obra/desempacota-$pacote.log" 2>&1 ||
      { tail -n 20 "$obra/desempacota-$pacote.log" >&2; return 1; }
  done
}
