#!/usr/bin/env bash
# The Windows release files signed as a maker signs them, with a code-signing certificate made for this run
# (self-signed, its password in a file of the test's own): CPack makes the zip and the MSI into a folder of the
# test's own; osslsigncode then accepts the MSI and every program in the zip against that certificate, and refuses
# them without it. A wrong password stops the packing instead of leaving unsigned files.
# Needs CPACK_CONFIG (the build's CPackConfig.cmake) and CPACK.
set -euo pipefail
: "${CPACK_CONFIG:?}" "${CPACK:?}"
pasta=$(mktemp -d "${TMPDIR:-/tmp}/apuradorAssinatura.XXXXXX")
trap 'rm -rf "$pasta"' EXIT
falha() {
  echo "FALHA: $*" >&2
  exit 1
}
cd "$pasta"

openssl req -x509 -newkey rsa:2048 -nodes -keyout chave.pem -out certificado.pem -days 1 \
  -subj "/CN=apuradorDifal teste/O=VORDAN" -addext "keyUsage=critical,digitalSignature" \
  -addext "extendedKeyUsage=codeSigning" 2>/dev/null
(umask 077 && head -c 18 /dev/urandom | base64 >senha)
openssl pkcs12 -export -inkey chave.pem -in certificado.pem -out certificado.p12 -passout file:senha
rm chave.pem

export APURADOR_CERTIFICADO="$pasta/certificado.p12" APURADOR_ARQUIVO_SENHA_CERTIFICADO="$pasta/senha"
"$CPACK" --config "$CPACK_CONFIG" -B "$pasta/pacotes" >cpack.log 2>&1 || { cat cpack.log; falha "cpack falhou"; }
msi=$(ls pacotes/*.msi)
zip=$(ls pacotes/*.zip)
mkdir zip
(cd zip && cmake -E tar xf "$pasta/$zip")
programas=(zip/*.exe)
[ -f zip/apuradorDifal.exe ] || falha "o zip não tem apuradorDifal.exe"

for arquivo in "$msi" "${programas[@]}"; do
  osslsigncode verify -CAfile certificado.pem -in "$arquivo" >verifica.log 2>&1 ||
    { cat verifica.log; falha "$arquivo: assinatura não confere"; }
  grep -q "apuradorDifal teste" verifica.log || falha "$arquivo: assinado por outro"
  ! osslsigncode verify -in "$arquivo" >/dev/null 2>&1 || falha "$arquivo: aceito sem o certificado do teste"
  echo "assinado e conferido: $(basename "$arquivo")"
done

echo "errada" >senhaErrada
if APURADOR_ARQUIVO_SENHA_CERTIFICADO="$pasta/senhaErrada" "$CPACK" --config "$CPACK_CONFIG" -G ZIP \
  -B "$pasta/errada" >errada.log 2>&1; then
  falha "cpack empacotou com a senha errada"
fi
! ls errada/*.zip >/dev/null 2>&1 || falha "ficou um zip sem assinatura"
echo OK
