#!/usr/bin/env bash
# Builds the Debian package build-pacote/apuradorDifal_<version>_<arch>.deb from a Release build of its own.
#
# The table password: the maker's own, read from the environment variable APURADOR_SENHA_TABELAS or from the file
# named by APURADOR_ARQUIVO_SENHA (its first line), so that it never shows in the process list. Without either the
# build keeps the placeholder committed with the source, and the package is marked unfit to ship.
set -euo pipefail
cd "$(dirname "$0")/.."
raiz=$PWD
pasta=build-pacote
source scripts/lib/comum.sh
instala_pacotes "${pacotes_base[@]}" "${pacotes_empacotamento[@]}"

senha=${APURADOR_SENHA_TABELAS:-}
unset APURADOR_SENHA_TABELAS
if [ -z "$senha" ] && [ -n "${APURADOR_ARQUIVO_SENHA:-}" ]; then
  [ -r "$APURADOR_ARQUIVO_SENHA" ] || { echo "empacota: não consigo ler $APURADOR_ARQUIVO_SENHA" >&2; exit 1; }
  IFS= read -r senha <"$APURADOR_ARQUIVO_SENHA" || true
fi
if [ -n "$senha" ] && ! [[ $senha =~ ^[a-z]{8}$ ]]; then
  echo "empacota: a senha das tabelas deve ter oito letras minúsculas (a senha não é mostrada)" >&2
  exit 1
fi

# Hand the password to CMake in a private initial-cache file, not on its command line.
mkdir -p "$pasta"
chmod 700 "$pasta"
opcoes_senha=(-U APURADOR_SENHA_TABELAS)
temporaria=
if [ -n "$senha" ]; then
  temporaria=$(mktemp -d)
  trap 'rm -rf "$temporaria"' EXIT
  (umask 077 && printf 'set(APURADOR_SENHA_TABELAS "%s" CACHE STRING "" FORCE)\n' "$senha" >"$temporaria/senha.cmake")
  opcoes_senha=(-C "$temporaria/senha.cmake")
fi
senha=

# Debian's hardening flags; -O2 as Debian builds (GCC 12 at -O3 reports a false string-copy overlap). No -g: CPack
# strips the programs, so their debug information would only cost compile time.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --export=sh)"
cmake --preset pacote "${opcoes_senha[@]}" \
  -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS"
[ -z "$temporaria" ] || rm -rf "$temporaria"
cmake --build --preset pacote
rm -f "$pasta"/apuradorDifal_*.deb
(cd "$pasta" && cpack -G DEB >/dev/null)
pacote=$(ls "$pasta"/apuradorDifal_*.deb)
echo "pacote: $pacote"

if [ -e "$pasta/pacote/senha-provisoria" ]; then
  cat >&2 <<'FIM'

###########################################################################################
#  ATENÇÃO: este pacote usa a senha PROVISÓRIA das tabelas, publicada com o código-fonte. #
#  Qualquer um abre as tabelas dele. Não o distribua: veja no README como usar a sua.     #
#  WARNING: this package uses the PLACEHOLDER table password published with the source.   #
#  Anyone can open its tables. Do not ship it: see README to build with your own.         #
###########################################################################################

FIM
fi
