#!/usr/bin/env bash
# conferirDifal.exe under Wine over one folder of notes written by the Linux build's geraNFe: notes without findings,
# a note with a rejection and one with a divergence, a cancelled note beside its cancellation event, a zip in a folder
# whose name has an accent (a note, and a cancelled one with its event), and by hand a DOCTYPE with an entity
# expansion, an empty file and a truncated one. Every input is accounted for (listed by name, or counted among the
# notes without findings), the exit status says that a note has a rejection, the CSV reports (BOM, ';', CR LF, comma
# decimals) replace older files of their names and leave no temporary file behind, and the dated-rate table beside
# the program is read. Then a zip named on the command line through a folder whose name is outside the ANSI code
# page, and a run over nothing readable (status 2).
# Needs CONFERIR_EXE, GERA_NFE (the Linux build's geraNFe), PASTA_PROGRAMA, WINE_EXECUTA, besides what comumWine.sh
# needs.
source "$(dirname "$0")/comumWine.sh"
: "${CONFERIR_EXE:?}" "${GERA_NFE:?}"
[ -x "$GERA_NFE" ] || falha "$GERA_NFE não existe: rode scripts/compila-windows.sh (que o constrói em build/)"

prog="$TMP_E2E/prog"
mkdir -p "$prog"
cp "$CONFERIR_EXE" "$prog/conferirDifal.exe"
cp "$PASTA_PROGRAMA/TabVigenciaUFDest.db" "$prog/"

# The named cases; the folder takes a few of them, as a month's notes arrive.
"$GERA_NFE" casos "$TMP_E2E/casos" >/dev/null || falha "geraNFe não escreveu os casos"
notas="$TMP_E2E/notas"
mkdir -p "$notas/março"
for caso in porFora1Item fcpRJ falhaInterestadualTrocada falhaDifalDestino cancelada cancelada-cancelamento; do
  cp "$TMP_E2E/casos/$caso.xml" "$notas/"
done
cp "$TMP_E2E/casos/notas-2025-10.zip" "$notas/março/"
: >"$notas/vazia.xml"
head -c 700 "$TMP_E2E/casos/porFora1Item.xml" >"$notas/truncada.xml"
cat >"$notas/doctype.xml" <<'FIM'
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE nfeProc [
  <!ENTITY a "aaaaaaaaaa">
  <!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">
  <!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;">
]>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">&c;</nfeProc>
FIM

# Reports already there under the names asked for: replaced only once the run ends.
echo antigo >"$TMP_E2E/achados.csv"
echo antiga >"$TMP_E2E/apuracao.csv"

# conferirDifal.exe started as from the Prompt de Comando in $1, with the arguments that follow; its outputs in
# saida.txt and erros.txt of that folder, its status in $status. A fault fails at once, named by Wine's line on
# standard error (the prefix has no debugger: scripts/lib/wine.sh); a run that hangs, at the time limit.
confere() {
  local pasta=$1
  shift
  status=0
  (cd "$pasta" && timeout 30 "$WINE_EXECUTA" "$prog/conferirDifal.exe" "$@" >saida.txt 2>erros.txt) || status=$?
  ! grep -qa 'Unhandled' "$pasta/saida.txt" "$pasta/erros.txt" ||
    falha "conferirDifal.exe $* caiu: $(grep -ah -m3 'Unhandled\|^=>' "$pasta/saida.txt" "$pasta/erros.txt")"
  [ "$status" -ne 124 ] || falha "conferirDifal.exe $* não terminou em 30 s"
}

echo "== a pasta de notas"
confere "$TMP_E2E" --relatorio achados.csv --apuracao apuracao.csv notas
[ "$status" -eq 1 ] || falha "status $status, esperava 1 (uma nota com rejeição): $(cat "$TMP_E2E/erros.txt")"
[ ! -s "$TMP_E2E/erros.txt" ] || falha "na saída de erros: $(cat "$TMP_E2E/erros.txt")"
saida="$TMP_E2E/saida.txt"
iconv -f UTF-8 -t UTF-8 "$saida" >/dev/null || falha "a saída padrão não está em UTF-8: $(cat -A "$saida")"

# Each input with something to say, by name in the order of the paths; the rest counted among the notes without
# findings.
listadas=$(grep '^notas/' "$saida" | sed 's/: .*//')
esperadas='notas/cancelada-cancelamento.xml
notas/cancelada.xml
notas/doctype.xml
notas/falhaDifalDestino.xml
notas/falhaInterestadualTrocada.xml
notas/março/notas-2025-10.zip:2025-10/zipadaDFCancelada-cancelamento.xml
notas/março/notas-2025-10.zip:2025-10/zipadaDFCancelada.xml
notas/truncada.xml
notas/vazia.xml'
[ "$listadas" = "$esperadas" ] || falha "entradas listadas:
$listadas
esperava:
$esperadas"
confere_linha() { grep -qF -- "$1" "$saida" || falha "sem a linha \"$1\" na saída:
$(cat "$saida")"; }
confere_linha "notas/doctype.xml: ilegível: Arquivos de NF-e não têm DOCTYPE"
confere_linha "notas/vazia.xml: ilegível: "
confere_linha "notas/truncada.xml: ilegível: "
confere_linha "cancelada (fora da apuração)"
confere_linha "pICMSInter · rejeição 698: "
confere_linha "vICMSUFDest · divergência 815: "
# The summary: 7 notes (3 of them clean, 2 cancelled), 2 events, 3 unreadable inputs: the 12 documents given.
for contagem in "Notas lidas:7" "com rejeição:1" "com divergência (sem rejeição):1" "só com avisos:0" \
  "sem achados:3" "canceladas (fora da apuração):2" "Eventos lidos:2" "Entradas ilegíveis:3"; do
  tr -s ' ' <"$saida" | grep -qxF " ${contagem%:*} ${contagem##*:}" || falha "resumo sem \"$contagem\":
$(cat "$saida")"
done
# The apuração: the note read from the zip in the accented folder is summed with its own state and month.
grep -qE '^ +ES +10/2025 +1 +vICMSUFDest +28,98 +28,98 +0,00$' "$saida" || falha "apuração de ES:
$(cat "$saida")"

echo "== os relatórios"
ls "$TMP_E2E" | grep -q '\.tmp$' && falha "ficou um arquivo temporário: $(ls "$TMP_E2E")"
for relatorio in achados apuracao; do
  arquivo="$TMP_E2E/$relatorio.csv"
  [ "$(head -c 3 "$arquivo" | od -An -tx1 | tr -d ' \n')" = efbbbf ] || falha "$relatorio.csv sem BOM"
  linhas=$(wc -l <"$arquivo")
  [ "$(grep -c $'\r$' "$arquivo")" -eq "$linhas" ] || falha "$relatorio.csv não termina as linhas com CR LF"
  head -n1 "$arquivo" | grep -q ';' || falha "$relatorio.csv: cabeçalho sem ';': $(head -n1 "$arquivo")"
done
achados="$TMP_E2E/achados.csv"
# The header, then one line per finding (two 698 and one 815) and one per unreadable input (three).
[ "$(wc -l <"$achados")" -eq 7 ] || falha "achados.csv com $(wc -l <"$achados") linhas, esperava 7:
$(cat "$achados")"
[ "$(grep -c ';ilegível'$'\r$' "$achados")" -eq 3 ] || falha "achados.csv sem as três ilegíveis:
$(cat "$achados")"
grep -q '^notas/falhaInterestadualTrocada.xml;;[0-9 ]*;1;698;pICMSInter;7,00;12,00;-5,00;' "$achados" ||
  falha "achados.csv sem a rejeição 698 do item 1:
$(cat "$achados")"
grep -q '^notas/falhaDifalDestino.xml;;[0-9 ]*;1;815;vICMSUFDest;89,84;89,94;-0,10;' "$achados" ||
  falha "achados.csv sem a divergência 815:
$(cat "$achados")"
for uf in ES MG RJ; do
  grep -q "^$uf;" "$TMP_E2E/apuracao.csv" || falha "apuracao.csv sem $uf: $(cat "$TMP_E2E/apuracao.csv")"
done

echo "== um zip dado pelo caminho, numa pasta de nome fora da página de código ANSI"
mkdir -p "$TMP_E2E/notas Ω"
cp "$notas/março/notas-2025-10.zip" "$TMP_E2E/notas Ω/"
confere "$TMP_E2E" "notas Ω/notas-2025-10.zip"
[ "$status" -eq 0 ] || falha "status $status, esperava 0: $(cat "$TMP_E2E/saida.txt" "$TMP_E2E/erros.txt")"
grep -qF "notas Ω/notas-2025-10.zip:2025-10/zipadaDFCancelada.xml: " "$saida" ||
  falha "o zip não foi lido pelo nome: $(cat "$saida")"
tr -s ' ' <"$saida" | grep -qxF " Notas lidas 2" || falha "esperava 2 notas lidas: $(cat "$saida")"

echo "== nada que se leia"
confere "$TMP_E2E" notas/vazia.xml
[ "$status" -eq 2 ] || falha "status $status, esperava 2: $(cat "$TMP_E2E/saida.txt" "$TMP_E2E/erros.txt")"
grep -q "nenhuma entrada pôde ser lida" "$TMP_E2E/erros.txt" || falha "sem o motivo: $(cat "$TMP_E2E/erros.txt")"
echo OK
