#!/usr/bin/env bash
# Checks how scripts/prepara-windows.sh chooses the toolchain's sources: a version the archive does not serve is
# passed over for the next one on the list, and when none can be fetched the run ends naming each version tried; and
# that scripts/prepara-windows-nfe.sh chooses the NF-e libraries' sources from its own list the same way.
# Works in a cache of its own; the sources already downloaded are lent to it, so nothing is fetched twice.
set -euo pipefail
cd "$(dirname "$0")/.."
temporaria=$(mktemp -d "${TMPDIR:-/tmp}/apuradorFontes.XXXXXX")
trap 'rm -rf "$temporaria"' EXIT
real=${XDG_CACHE_HOME:-$HOME/.cache}/apuradorDifal/fontes
mkdir -p "$temporaria/cache/apuradorDifal/fontes"
for pasta in "$real"/*_*; do
  [ -f "$pasta/completo" ] && ln -s "$pasta" "$temporaria/cache/apuradorDifal/fontes/"
done
falha() {
  echo "FALHA: $*" >&2
  exit 1
}

echo "== uma versão que não se baixa: a próxima da lista é usada"
primeira=$(awk '$1 == "openssl" {print $2}' scripts/lib/fontes-windows.txt)
XDG_CACHE_HOME=$temporaria/cache APURADOR_FONTES_EXTRAS="openssl=0.0.0-inexistente1" \
  bash scripts/prepara-windows.sh --so-fontes >"$temporaria/saida" 2>"$temporaria/erros" ||
  { cat "$temporaria/erros" >&2; falha "a escolha das fontes falhou"; }
grep -qx "openssl $primeira" "$temporaria/saida" || falha "esperava openssl $primeira; saiu: $(cat "$temporaria/saida")"
grep -q "openssl 0.0.0-inexistente1: o arquivo do Debian não a entregou inteira" "$temporaria/erros" ||
  falha "a versão que falhou não foi dita: $(cat "$temporaria/erros")"
grep -q "openssl $primeira: usada (não se baixaram inteiras: 0.0.0-inexistente1)" "$temporaria/erros" ||
  falha "a versão usada não foi dita: $(cat "$temporaria/erros")"
[ -z "$(ls -A "$temporaria/cache/apuradorDifal/fontes" | grep -v '_')" ] || falha "restos de download no cache"

echo "== nenhuma versão se baixa: a execução para e diz cada uma"
printf 'sqlcipher 0.0.0-inexistente1 0.0.0-inexistente2\n' >"$temporaria/lista"
codigo=0
XDG_CACHE_HOME=$temporaria/cache APURADOR_FONTES_WINDOWS=$temporaria/lista \
  bash scripts/prepara-windows.sh --so-fontes >"$temporaria/saida" 2>"$temporaria/erros" || codigo=$?
[ "$codigo" -ne 0 ] || falha "terminou com sucesso sem fonte alguma"
[ ! -s "$temporaria/saida" ] || falha "escreveu na saída: $(cat "$temporaria/saida")"
grep -q "Nenhuma versão de sqlcipher pôde ser baixada inteira; tentadas: 0.0.0-inexistente1 0.0.0-inexistente2." \
  "$temporaria/erros" || falha "a mensagem não nomeia as versões tentadas: $(cat "$temporaria/erros")"
echo "== as bibliotecas do conferidor de NF-e: a lista delas, a mesma escolha"
XDG_CACHE_HOME=$temporaria/cache APURADOR_FONTES_EXTRAS="zlib=0.0.0-inexistente1" \
  bash scripts/prepara-windows-nfe.sh --so-fontes >"$temporaria/saida" 2>"$temporaria/erros" ||
  { cat "$temporaria/erros" >&2; falha "a escolha das fontes das bibliotecas falhou"; }
esperada=$(awk '$1 !~ /^#/ && NF {print $1, $2}' scripts/lib/fontes-windows-nfe.txt | sort)
[ "$(cat "$temporaria/saida")" = "$esperada" ] ||
  falha "esperava [$esperada]; saiu: [$(cat "$temporaria/saida")]"
grep -q "zlib 0.0.0-inexistente1: o arquivo do Debian não a entregou inteira" "$temporaria/erros" ||
  falha "a versão que falhou não foi dita: $(cat "$temporaria/erros")"
echo "3 passed, 0 failed"
