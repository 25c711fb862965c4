#!/usr/bin/env bash
# Signs Windows release files in place with the maker's code-signing certificate (Authenticode, osslsigncode): the
# programs before CPack packs them, then the MSI (cmake/CPackAssina.cmake, cmake/CPackMsi.cmake).
#   APURADOR_CERTIFICADO                 the certificate and its key, a PKCS#12 file (.pfx, .p12)
#   APURADOR_SENHA_CERTIFICADO           its password, or
#   APURADOR_ARQUIVO_SENHA_CERTIFICADO   a file whose first line is the password
#   APURADOR_URL_CARIMBO                 an RFC 3161 timestamp server (optional; a release needs one, so that the
#                                        signature stays valid after the certificate expires)
# The password reaches osslsigncode on its standard input, never on a command line, where the process list shows it.
# Usage: assina.sh <description> <page> <file>...
set -euo pipefail
descricao=$1
pagina=$2
shift 2

[ -n "${APURADOR_CERTIFICADO:-}" ] || { echo "assina: APURADOR_CERTIFICADO não definido" >&2; exit 1; }
[ -r "$APURADOR_CERTIFICADO" ] || { echo "assina: não consigo ler o certificado $APURADOR_CERTIFICADO" >&2; exit 1; }
senha=${APURADOR_SENHA_CERTIFICADO:-}
if [ -z "$senha" ] && [ -n "${APURADOR_ARQUIVO_SENHA_CERTIFICADO:-}" ]; then
  [ -r "$APURADOR_ARQUIVO_SENHA_CERTIFICADO" ] ||
    { echo "assina: não consigo ler $APURADOR_ARQUIVO_SENHA_CERTIFICADO" >&2; exit 1; }
  IFS= read -r senha <"$APURADOR_ARQUIVO_SENHA_CERTIFICADO" || true
fi
carimbo=()
[ -z "${APURADOR_URL_CARIMBO:-}" ] || carimbo=(-ts "$APURADOR_URL_CARIMBO")

for arquivo in "$@"; do
  assinado="$arquivo.assinado"
  rm -f "$assinado"
  if ! printf '%s\n' "$senha" | osslsigncode sign -pkcs12 "$APURADOR_CERTIFICADO" -readpass - -h sha256 \
    -n "$descricao" -i "$pagina" "${carimbo[@]}" -in "$arquivo" -out "$assinado" >"$assinado.log" 2>&1; then
    cat "$assinado.log" >&2
    rm -f "$assinado" "$assinado.log"
    echo "assina: falhou em $arquivo" >&2
    exit 1
  fi
  rm -f "$assinado.log"
  mv -f "$assinado" "$arquivo"
  echo "assinado: $(basename "$arquivo")"
done
