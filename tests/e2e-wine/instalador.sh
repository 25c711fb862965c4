#!/usr/bin/env bash
# The release MSI under Wine's msiexec, in a Wine prefix of its own made here (a machine where nothing was ever
# installed):
#   1. a silent install: the files, the Start-menu shortcuts, one Add/Remove Programs entry with version, publisher,
#      install folder and icon; the program started from the shortcut's target does the worked example;
#   2. with the program open, a silent removal is refused and changes nothing;
#   3. an older version (built here from the zip's files) is refused as a downgrade; a second build of this version
#      gives no second entry;
#   4. a silent removal leaves nothing of the program but its data folder and event log;
#   5. the older version installed into a folder given on the command line; with it open, the upgrade is refused and
#      replaces nothing; closed, the upgrade keeps that folder and leaves one entry; removed, nothing is left.
# Needs MSI, ZIP, VERSAO, GERA_MSI, CONFIGURACAO_MSI, CMAKE, besides what comumWine.sh needs.
set -euo pipefail
: "${MSI:?}" "${ZIP:?}" "${VERSAO:?}" "${GERA_MSI:?}" "${CONFIGURACAO_MSI:?}" "${CMAKE:?}"
[ -f "$MSI" ] || { echo "FALHA: $MSI não existe: rode scripts/compila-windows.sh (alvo pacoteWindows)" >&2; exit 1; }

# A prefix of this test's own, made before the common helpers read WINEPREFIX; its Wine server ended at the end.
pasta_wine=$(mktemp -d "${TMPDIR:-/tmp}/apuradorMsi.XXXXXX")
export WINEPREFIX="$pasta_wine/prefixo" WINEARCH=win64 WINEDEBUG=-all
source "$(dirname "$0")/comumWine.sh"
source "$(dirname "$0")/../../scripts/lib/wine.sh"
encerra_instalador() {
  encerra_wine
  encerra_e2e
  rm -rf "$pasta_wine"
}
trap encerra_instalador EXIT

readonly WINE=$WINE64
readonly REGISTRO="$TMP_E2E/wine.log"
readonly C="$WINEPREFIX/drive_c"
readonly PASTA_PADRAO='C:\Program Files\VORDAN\apuradorDifal\'
readonly PASTA_DADA='C:\Pasta Escolhida\apuradorDifal\'
readonly CHAVE_DESINSTALAR='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# Wine's own output goes to a file: the background processes it starts would otherwise hold CTest's output open.
wine_quieto() { "$WINE" "$@" </dev/null >>"$REGISTRO" 2>&1; }

# msiexec's exit code: Wine hands it on modulo 256 (1603, "failed", arrives as 67). Its log is kept in
# "$TMP_E2E/msiexec.log", so that a refusal can be told apart from a failure.
msi() {
  local codigo=0
  rm -f "$TMP_E2E/msiexec.log"
  wine_quieto msiexec "$@" /l*v "$(windows "$TMP_E2E/msiexec.log")" || codigo=$?
  echo "$codigo"
}
# The last msiexec refused because the property $1 was set by its check (the log is in the ANSI code page).
recusou_por() { grep -a -q "^Property(S): $1 = " "$TMP_E2E/msiexec.log" || falha "msiexec não recusou por $1"; }
windows() { printf 'Z:%s\n' "${1//\//\\}"; }

unix() { local c=${1#[Cc]:}; c=${c//\\//}; printf '%s\n' "$C${c%/}"; }

# Every Add/Remove Programs entry named apuradorDifal, one key a line.
entradas() {
  "$WINE" reg query "$CHAVE_DESINSTALAR" /s 2>/dev/null | tr -d '\r' |
    awk '/^HKEY/ {chave=$0} $1 == "DisplayName" && $3 == "apuradorDifal" {print chave}'
}
valor() { "$WINE" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' | awk -v v="$2" '$1 == v {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print}'; }

# The one entry, with the version $1 and the install folder $2.
confere_entrada() {
  local lista chave icone
  lista=$(entradas)
  [ "$(printf '%s' "$lista" | grep -c .)" -eq 1 ] || falha "esperava uma entrada em Adicionar/Remover: [$lista]"
  chave=$lista
  [ "$(valor "$chave" DisplayVersion)" = "$1" ] || falha "versão na entrada: $(valor "$chave" DisplayVersion)"
  [ "$(valor "$chave" Publisher)" = VORDAN ] || falha "fabricante na entrada: $(valor "$chave" Publisher)"
  [ "$(valor "$chave" InstallLocation)" = "$2" ] || falha "pasta na entrada: $(valor "$chave" InstallLocation)"
  # The icon Add/Remove Programs shows is the product's, kept by Windows Installer.
  icone=$("$WINE" reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' |
    awk '$1 == "ProductIcon" {sub(/^ *[^ ]+ +[^ ]+ +/, ""); print}')
  [ -n "$icone" ] && [ -s "$(unix "$icone")" ] || falha "a entrada não tem ícone ($icone)"
}

# The ProductCode of the one entry (its key's name): a removal by it needs no package file (step 4; the others remove
# with the package that installed the product).
produto() { entradas | sed 's/.*\\//'; }

sem_entrada() { [ -z "$(entradas)" ] || falha "ficou a entrada em Adicionar/Remover: $(entradas)"; }

# The Start-menu shortcut named $1 (Wine puts a per-machine one in the user's menu, Windows in the common one).
atalho() {
  local lnk
  for lnk in "$C/ProgramData/Microsoft/Windows/Start Menu/Programs/$1.lnk" \
    "$C"/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs/"$1.lnk"; do
    [ -f "$lnk" ] && { echo "$lnk"; return 0; }
  done
  return 0
}
# The program a shortcut starts: the local path the link keeps.
alvo_atalho() { strings -a -n 6 "$1" | grep -m1 -E '^[A-Za-z]:\\.*\.exe$' || true; }

# The programs the zip holds, which the MSI must install too.
programas=()
confere_instalados() {
  local pasta=$1 nome lnk
  for nome in "${programas[@]}" "${tabelas[@]}"; do
    cmp -s "$TMP_E2E/zip/$nome" "$(unix "$pasta")/$nome" || falha "$nome não está em $pasta como no zip"
  done
  for nome in "${!atalhos[@]}"; do
    lnk=$(atalho "${atalhos[$nome]}")
    [ -n "$lnk" ] || falha "sem o atalho \"${atalhos[$nome]}\" no menu Iniciar"
    [ "$(alvo_atalho "$lnk")" = "$pasta$nome" ] || falha "o atalho ${atalhos[$nome]} abre $(alvo_atalho "$lnk")"
  done
  [ "$(valor 'HKLM\Software\VORDAN\apuradorDifal' PastaInstalacao)" = "$pasta" ] ||
    falha "a pasta lembrada não é $pasta"
}

# Nothing of the program left but its data folder and log.
confere_nada_sobra() {
  sem_entrada
  [ ! -e "$(unix "$PASTA_PADRAO")" ] && [ ! -e "$(unix "$PASTA_DADA")" ] || falha "ficou a pasta do programa"
  [ ! -e "$C/Program Files/VORDAN" ] || falha "ficou a pasta VORDAN em Program Files: $(ls -R "$C/Program Files/VORDAN")"
  local nome
  for nome in "${!atalhos[@]}"; do
    [ -z "$(atalho "${atalhos[$nome]}")" ] || falha "ficou o atalho ${atalhos[$nome]}"
  done
  ! "$WINE" reg query 'HKLM\Software\VORDAN' >/dev/null 2>&1 || falha "ficou a chave HKLM\\Software\\VORDAN"
  cmp -s "$TMP_E2E/registro.log" "$PASTA_APP_WINE/apuradorDifal.log" || falha "o registro de eventos não ficou"
}

# Nothing waits for a restart to be replaced or deleted.
nada_pendente() {
  ! "$WINE" reg query 'HKLM\System\CurrentControlSet\Control\Session Manager' /v PendingFileRenameOperations \
    >/dev/null 2>&1 || falha "há arquivos à espera do reinício"
}

# The installed program started as its shortcut starts it, from its folder; its main window in $janela.
inicia_pelo_atalho() {
  local alvo
  alvo=$(alvo_atalho "$(atalho "Apurador DIFAL")")
  inicia_programa "$WINE_EXECUTA" "$(dirname "$(unix "$alvo")")" "$alvo"
  janela=$(espera_janela "$TITULO_APP" 30)
  espera_ativa "$janela" 10 || falha "a janela principal não ficou ativa"
}

echo "== prefixo novo"
inicia_prefixo_wine "$WINEPREFIX" >>"$REGISTRO" 2>&1

# What the release holds, from the zip; and an older version and a second build of this one, from the same files.
mkdir -p "$TMP_E2E/zip"
(cd "$TMP_E2E/zip" && "$CMAKE" -E tar xf "$ZIP")
tabelas=(TabFCPUFDest.db TabICMSUFDest.db TabVigenciaUFDest.db)
# The three programs; the checker is a console program, installed beside the others without a shortcut.
programas=(apuradorDifal.exe calculadoraDifal.exe conferirDifal.exe)
declare -A atalhos=([apuradorDifal.exe]="Apurador DIFAL" [calculadoraDifal.exe]="Calculadora DIFAL")
IFS=. read -r maior menor revisao <<<"$VERSAO"
if ((revisao > 0)); then
  anterior="$maior.$menor.$((revisao - 1))"
elif ((menor > 0)); then
  anterior="$maior.$((menor - 1)).99"
else
  anterior="$((maior - 1)).99.99"
fi
mkdir -p "$TMP_E2E/velha"
cp "${programas[@]/#/$TMP_E2E/zip/}" "${tabelas[@]/#/$TMP_E2E/zip/}" "$TMP_E2E/velha/"
# The older files dated long ago, so that a file the upgrade replaced shows by its date.
touch -d 2020-01-02T03:04:06 "$TMP_E2E/velha"/*
gera_msi() {
  "$CMAKE" -DCONFIGURACAO="$CONFIGURACAO_MSI" -DORIGEM="$1" -DVERSAO="$2" -DSAIDA="$3" -P "$GERA_MSI" >/dev/null ||
    falha "GeraMsi.cmake falhou para $2"
}
gera_msi "$TMP_E2E/velha" "$anterior" "$TMP_E2E/anterior.msi"
gera_msi "$TMP_E2E/zip" "$VERSAO" "$TMP_E2E/outraCompilacao.msi"
msi_atual=$(windows "$MSI")
msi_anterior=$(windows "$TMP_E2E/anterior.msi")
msi_outra=$(windows "$TMP_E2E/outraCompilacao.msi")

echo "== 1. instalação silenciosa de $VERSAO"
[ "$(msi /i "$msi_atual" /qn)" = 0 ] || falha "a instalação falhou"
confere_instalados "$PASTA_PADRAO"
confere_entrada "$VERSAO" "$PASTA_PADRAO"
inicia_pelo_atalho
xdotool mousemove 0 0
digita_exemplo
tecla Return
confere_resultados_exemplo "$janela"

echo "== 2. remoção com o programa aberto"
[ "$(msi /x "$msi_atual" /qn)" = 67 ] || falha "a remoção com o programa aberto não foi recusada"
recusou_por PROGRAMAABERTO
confere_instalados "$PASTA_PADRAO"
confere_entrada "$VERSAO" "$PASTA_PADRAO"
nada_pendente
tecla Escape
lembrete=$(espera_janela "$TITULO_LEMBRETE" 10)
espera_ativa "$lembrete" 10 || falha "o lembrete não ficou ativo"
tecla Return
espera_fim_zero "$PID_APP" 15

echo "== 3. versão anterior ($anterior) e outra compilação de $VERSAO"
[ "$(msi /i "$msi_anterior" /qn)" = 67 ] || falha "a versão anterior foi aceita por cima de $VERSAO"
recusou_por WIX_DOWNGRADE_DETECTED
confere_entrada "$VERSAO" "$PASTA_PADRAO"
echo "msiexec da outra compilação: $(msi /i "$msi_outra" /qn)"
confere_entrada "$VERSAO" "$PASTA_PADRAO"

echo "== 4. remoção silenciosa"
# The program made its data folder when it started; a log line as the program writes one, which must stay.
printf '01/02/2026 10:00:00 - Não foi localizada uma tabela do banco de dados!\r\n' >"$TMP_E2E/registro.log"
cp "$TMP_E2E/registro.log" "$PASTA_APP_WINE/apuradorDifal.log"
[ "$(msi /x "$(produto)" /qn)" = 0 ] || falha "a remoção falhou"
confere_nada_sobra
[ -d "$PASTA_APP_WINE/temp" ] || falha "a pasta de dados do programa não ficou"

echo "== 5. $anterior numa pasta escolhida, atualizada para $VERSAO"
# Given as an administrator types it, without the closing backslash.
[ "$(msi /i "$msi_anterior" /qn "INSTALLDIR=${PASTA_DADA%\\}")" = 0 ] || falha "a instalação de $anterior falhou"
confere_entrada "$anterior" "$PASTA_DADA"
inicia_pelo_atalho
[ "$(msi /i "$msi_atual" /qn)" = 67 ] || falha "a atualização com o programa aberto não foi recusada"
recusou_por PROGRAMAABERTO
confere_entrada "$anterior" "$PASTA_DADA"
nada_pendente
for nome in "${programas[@]}" "${tabelas[@]}"; do
  [ "$(stat -c %Y "$(unix "$PASTA_DADA")/$nome")" -lt 1600000000 ] || falha "$nome foi trocado com o programa aberto"
done
tecla Escape
espera_fim_zero "$PID_APP" 15
[ "$(msi /i "$msi_atual" /qn)" = 0 ] || falha "a atualização falhou"
confere_entrada "$VERSAO" "$PASTA_DADA"
confere_instalados "$PASTA_DADA"
[ ! -e "$C/Program Files/VORDAN" ] || falha "a atualização não ficou na pasta escolhida"
[ "$(msi /x "$msi_atual" /qn)" = 0 ] || falha "a remoção depois da atualização falhou"
confere_nada_sobra
echo OK
