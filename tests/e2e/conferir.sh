#!/usr/bin/env bash
# conferirDifal, the real binary beside its tables, over one folder of everything a month's download may hold: good
# and faulty notes (the generator's named cases), a cancelled note and its event, zips, a DOCTYPE with an entity
# expansion, an empty file, a truncated one, a folder named x.xml and a file it may not read. Every input gets its
# line, the exit status is right, the CSV reads back with Python's csv module to the findings of the JSON Lines, the
# apuração's sums are those of the notes' own items, and a run killed halfway leaves no report under the asked name.
# No display needed. Needs CONFERIR_EXE and GERA_NFE (and python3).
source "$(dirname "$0")/comum.sh"

command -v python3 >/dev/null || falha "python3 é necessário para ler o CSV de volta"
notas="$TMP_E2E/notas"
casos="$TMP_E2E/casos"
"$GERA_NFE" casos "$casos" >/dev/null

# The named cases that carry the group (and the cancelled one with its event), and the zip of the month.
mkdir -p "$notas/sub/x.xml" "$TMP_E2E/zip"
for caso in porFora1Item porForaVariosItens porDentroMT fcpRJ importado4 entregaOutroEstado partilha2016 \
  falhaFcpDoItem falhaTotalFcp falhaDifalDestino falhaInterestadualTrocada falhaPartilhaDeOutroAno cancelada \
  cancelada-cancelamento; do
  cp "$casos/$caso.xml" "$notas/"
done
cp "$casos/notas-2025-10.zip" "$notas/"
# A zip of our own: a note, an empty entry and a DOCTYPE, side by side.
cp "$casos/emitentePR.xml" "$TMP_E2E/zip/boa.xml"
: >"$TMP_E2E/zip/vazia.xml"
cat >"$TMP_E2E/zip/doctype.xml" <<'EOF'
<?xml version="1.0"?>
<!DOCTYPE nfeProc [<!ENTITY a "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">
<!ENTITY c "&b;&b;&b;&b;&b;&b;&b;&b;"><!ENTITY d "&c;&c;&c;&c;&c;&c;&c;&c;">]>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">&d;</nfeProc>
EOF
"$GERA_NFE" zipa "$TMP_E2E/zip" "$notas/sub/misturado.zip" >/dev/null
# The broken ones, one of them named like a spreadsheet formula.
cp "$TMP_E2E/zip/doctype.xml" "$notas/bomba.xml"
: >"$notas/=vazio.xml"
head -c 900 "$casos/fcpRJ.xml" >"$notas/truncado.xml"
proibido=0
if [ "$(id -u)" -ne 0 ]; then
  cp "$casos/fcpRJ.xml" "$notas/proibido.xml"
  chmod 000 "$notas/proibido.xml"
  proibido=1
else
  echo "(como root todo arquivo pode ser lido: sem o caso do arquivo proibido)"
fi

echo "== a pasta inteira"
relatorio="$TMP_E2E/saida/achados.csv"
apuracao="$TMP_E2E/saida/apuracao.csv"
mkdir -p "$TMP_E2E/saida"
echo antigo >"$relatorio"
status=0
"$CONFERIR_EXE" --relatorio "$relatorio" --apuracao "$apuracao" "$notas" >"$TMP_E2E/listagem.txt" \
  2>"$TMP_E2E/erros.txt" || status=$?
[ "$status" -eq 1 ] || falha "esperava o status 1 (notas com rejeição), veio $status: $(cat "$TMP_E2E/erros.txt")"
[ ! -s "$TMP_E2E/erros.txt" ] || falha "saída de erros inesperada: $(cat "$TMP_E2E/erros.txt")"
[ "$(ls -A "$TMP_E2E/saida")" = "$(printf 'achados.csv\napuracao.csv')" ] ||
  falha "sobrou na pasta dos relatórios: $(ls -A "$TMP_E2E/saida")"
status=0
"$CONFERIR_EXE" --json "$notas" >"$TMP_E2E/achados.jsonl" 2>"$TMP_E2E/resumo-json.txt" || status=$?
[ "$status" -eq 1 ] || falha "--json: esperava o status 1, veio $status"

NOTAS="$notas" CASOS="$casos" PROIBIDO=$proibido python3 - "$relatorio" "$apuracao" "$TMP_E2E/achados.jsonl" \
  "$TMP_E2E/listagem.txt" <<'PY' || falha "a leitura de volta dos relatórios falhou"
import csv, io, json, os, re, sys, zipfile
import xml.etree.ElementTree as ET

relatorio, apuracao, jsonl, listagem = sys.argv[1:5]
notas, casos = os.environ["NOTAS"], os.environ["CASOS"]
erros = []

def le_csv(caminho):
    bruto = open(caminho, "rb").read()
    if not bruto.startswith(b"\xef\xbb\xbf"):
        erros.append(f"{caminho}: sem a marca UTF-8")
    linhas = list(csv.reader(io.StringIO(bruto.decode("utf-8-sig"), newline=""), delimiter=";"))
    return linhas[0], linhas[1:]

# The findings CSV against the JSON Lines of the same folder: the same lines, once the spreadsheet's forms (comma
# decimals, the key in groups of four, the apostrophe before a formula) are undone.
cabecalho, linhas = le_csv(relatorio)
if cabecalho != ["Arquivo", "Entrada do zip", "Chave de acesso", "Item", "Regra", "Campo", "Encontrado",
                 "Esperado", "Diferença", "Mensagem", "Severidade"]:
    erros.append(f"cabeçalho: {cabecalho}")
def sem_apostrofo(t):
    return t[1:] if t[:2] in ("'=", "'+", "'-", "'@") else t
def numero(t):
    return t.replace(",", ".") if re.fullmatch(r"-?\d+(,\d+)?", t) else t
do_csv = []
for l in linhas:
    if l[10] == "ilegível":
        do_csv.append(("ilegivel", sem_apostrofo(l[0]), l[1], l[9]))
    else:
        do_csv.append(("achado", sem_apostrofo(l[0]), l[1], l[2].replace(" ", ""), l[3], l[4], l[5],
                       numero(l[6]) if l[4] != "leiaute" else l[6], numero(l[7]), numero(l[8]), l[9], l[10]))
severidades = {"rejeicao": "rejeição", "divergencia": "divergência", "aviso": "aviso"}
do_json = []
canceladas_json = []
for texto in open(jsonl, encoding="utf-8"):
    o = json.loads(texto)
    if o["tipo"] == "ilegivel":
        do_json.append(("ilegivel", o["arquivo"], o["entradaZip"], o["motivo"]))
    elif o["tipo"] == "achado":
        do_json.append(("achado", o["arquivo"], o["entradaZip"], o["chave"], o["item"], o["regra"], o["campo"],
                        o["encontrado"], o["esperado"], o["diferenca"], o["mensagem"], severidades[o["severidade"]]))
    elif o["tipo"] == "cancelada":
        canceladas_json.append(o["chave"])
if do_csv != do_json:
    erros.append("o CSV e o JSON diferem:\n  " + "\n  ".join(map(str, set(do_csv) ^ set(do_json))))

# Every broken input has its unreadable line; every faulty case its rule; the cancelled note and its event theirs.
texto_listagem = open(listagem, encoding="utf-8").read()
ilegiveis = {(a.replace(notas + "/", ""), z) for (t, a, z, *_) in do_csv if t == "ilegivel"}
esperados = {("bomba.xml", ""), ("=vazio.xml", ""), ("truncado.xml", ""), ("sub/misturado.zip", "doctype.xml"),
             ("sub/misturado.zip", "vazia.xml")}
if os.environ["PROIBIDO"] == "1":
    esperados.add(("proibido.xml", ""))
if ilegiveis != esperados:
    erros.append(f"ilegíveis: {sorted(ilegiveis)}, esperava {sorted(esperados)}")
for arquivo, entrada in esperados:
    if f"{notas}/{arquivo}{':' + entrada if entrada else ''}: ilegível: " not in texto_listagem:
        erros.append(f"sem a linha de {arquivo} {entrada} na listagem")
regras = {l["caso"]: l["regra"] for l in csv.DictReader(open(f"{casos}/casos.csv", encoding="utf-8"), delimiter=";")}
for nome in os.listdir(notas):
    caso = nome[:-4]
    if regras.get(caso):
        achadas = {a[5] for a in do_csv if a[0] == "achado" and a[1].endswith("/" + nome)}
        if regras[caso] not in achadas:
            erros.append(f"{nome}: sem a regra {regras[caso]} (achadas: {achadas})")
        if f"{notas}/{nome}: NF-e " not in texto_listagem:
            erros.append(f"{nome}: sem linha na listagem")
for linha in ("cancelada.xml: NF-e", "cancelada-cancelamento.xml: evento de cancelamento",
              "notas-2025-10.zip:2025-10/zipadaDFCancelada.xml: NF-e"):
    if linha not in texto_listagem:
        erros.append(f"sem a linha \"{linha}\" na listagem")
if len(canceladas_json) != 2:
    erros.append(f"canceladas no JSON: {canceladas_json}")
resumo = re.search(r"Notas lidas +(\d+).*canceladas \(fora da apuração\) +(\d+).*Eventos lidos +(\d+).*"
                   r"Entradas ilegíveis +(\d+)", texto_listagem, re.S)
if not resumo:
    erros.append("sem o resumo")
else:
    lidas, canceladas, eventos, ilegiveis_resumo = map(int, resumo.groups())
    if (canceladas, eventos, ilegiveis_resumo) != (2, 2, len(esperados)):
        erros.append(f"resumo: canceladas {canceladas}, eventos {eventos}, ilegíveis {ilegiveis_resumo}")

# The apuração against the notes themselves: per destination state (entrega first) and month of issue, the notes that
# carry the group and are not cancelled, and the sums of their items' fields; where every note of a line is a good
# case, what the law gives is what they carry.
ns = {"n": "http://www.portalfiscal.inf.br/nfe"}
documentos = []
for raiz, _, arquivos in os.walk(notas):
    for nome in arquivos:
        caminho = os.path.join(raiz, nome)
        if nome.endswith(".zip"):
            with zipfile.ZipFile(caminho) as z:
                documentos += [(e, z.read(e)) for e in z.namelist() if e.endswith(".xml")]
        elif nome.endswith(".xml") and os.access(caminho, os.R_OK):
            documentos.append((nome, open(caminho, "rb").read()))
canceladas = set()
apuradas = []
lidas_xml = 0
for nome, bytes_ in documentos:
    if b"<!DOCTYPE" in bytes_ or not bytes_:
        continue
    try:
        raiz = ET.fromstring(bytes_)
    except ET.ParseError:
        continue
    if raiz.find(".//n:tpEvento", ns) is not None:
        canceladas.add(raiz.find(".//n:chNFe", ns).text)
        continue
    inf = raiz.find(".//n:infNFe", ns)
    lidas_xml += 1
    grupos = inf.findall("n:det/n:imposto/n:ICMSUFDest", ns)
    if not grupos:
        continue
    uf = (inf.find("n:entrega/n:UF", ns) if inf.find("n:entrega", ns) is not None
          else inf.find("n:dest/n:enderDest/n:UF", ns)).text
    somas = [sum(round(float(g.find("n:" + c, ns).text) * 100) for g in grupos)
             for c in ("vICMSUFDest", "vFCPUFDest", "vICMSUFRemet")]
    apuradas.append((inf.get("Id")[3:], uf, inf.find("n:ide/n:dhEmi", ns).text[:7], somas,
                     os.path.basename(nome).startswith("falha")))
esperado = {}
for chave, uf, mes, somas, falha in apuradas:
    if chave in canceladas:
        continue
    linha = esperado.setdefault((uf, mes), [0, [0, 0, 0], False])
    linha[0] += 1
    linha[1] = [a + b for a, b in zip(linha[1], somas)]
    linha[2] = linha[2] or falha
cabecalho, linhas = le_csv(apuracao)
centavos = lambda t: int(t.replace(",", ""))
obtido = {(l[0], l[1]): l for l in linhas}
if set(obtido) != set(esperado):
    erros.append(f"apuração: linhas {sorted(obtido)}, esperava {sorted(esperado)}")
for chave, (quantas, somas, com_falha) in esperado.items():
    l = obtido.get(chave)
    if not l:
        continue
    na_nota = [centavos(l[3]), centavos(l[6]), centavos(l[9])]
    pela_lei = [centavos(l[4]), centavos(l[7]), centavos(l[10])]
    diferenca = [centavos(l[5]), centavos(l[8]), centavos(l[11])]
    if int(l[2]) != quantas or na_nota != somas:
        erros.append(f"apuração {chave}: {l[2]} notas {na_nota}, esperava {quantas} notas {somas}")
    if diferenca != [a - b for a, b in zip(na_nota, pela_lei)]:
        erros.append(f"apuração {chave}: diferença {diferenca}")
    if not com_falha and pela_lei != na_nota:
        erros.append(f"apuração {chave}: só notas boas, e a lei dá {pela_lei} contra {na_nota}")
# Every note is counted once: the good ones, which have no line of their own, among them.
if resumo and lidas != lidas_xml:
    erros.append(f"notas lidas: {lidas}, esperava {lidas_xml}")
if not any(c for (_, _, c) in esperado.values()):
    erros.append("nenhuma linha da apuração com nota falha")

for e in erros:
    print("FALHA:", e, file=sys.stderr)
sys.exit(1 if erros else 0)
PY

echo "== só notas boas, e só entradas ilegíveis"
mkdir -p "$TMP_E2E/boas" "$TMP_E2E/ruins/x.xml"
cp "$casos/porFora1Item.xml" "$casos/fcpRJ.xml" "$TMP_E2E/boas/"
cp "$notas/bomba.xml" "$notas/truncado.xml" "$TMP_E2E/ruins/"
status=0
"$CONFERIR_EXE" "$TMP_E2E/boas" >/dev/null || status=$?
[ "$status" -eq 0 ] || falha "notas boas: esperava o status 0, veio $status"
status=0
"$CONFERIR_EXE" "$TMP_E2E/ruins" >/dev/null 2>"$TMP_E2E/erros.txt" || status=$?
[ "$status" -eq 2 ] || falha "só ilegíveis: esperava o status 2, veio $status"
grep -q 'nenhuma entrada pôde ser lida' "$TMP_E2E/erros.txt" || falha "só ilegíveis: $(cat "$TMP_E2E/erros.txt")"
status=0
"$CONFERIR_EXE" --opcao-que-nao-existe "$TMP_E2E/boas" >/dev/null 2>&1 || status=$?
[ "$status" -eq 2 ] || falha "erro de uso: esperava o status 2, veio $status"

echo "== interrompida no meio"
# Thousands of notes read by one thread, the folder named many times over: a run of many seconds however fast the
# machine, ended by a signal once it has started.
"$GERA_NFE" corpus "$TMP_E2E/grande" 3000 --itens 1-20 >/dev/null
vezes=()
for _ in $(seq 40); do vezes+=("$TMP_E2E/grande"); done
for sinal in TERM KILL; do
  saida="$TMP_E2E/saida-$sinal"
  mkdir -p "$saida"
  echo antigo >"$saida/existente.csv"
  "$CONFERIR_EXE" -j 1 --relatorio "$saida/novo.csv" --apuracao "$saida/existente.csv" "${vezes[@]}" \
    >/dev/null 2>"$TMP_E2E/erros-$sinal.txt" &
  pid=$!
  sleep 1
  kill -0 "$pid" 2>/dev/null || falha "a conferência acabou antes do sinal: aumente o corpus"
  kill -"$sinal" "$pid"
  status=0
  wait "$pid" || status=$?
  [ ! -e "$saida/novo.csv" ] || falha "SIG$sinal: ficou um relatório com o nome pedido"
  [ "$(cat "$saida/existente.csv")" = antigo ] || falha "SIG$sinal: o relatório existente foi trocado"
  if [ "$sinal" = TERM ]; then
    # Asked to stop, it stops on its own: the status of an interruption, and nothing of its own left behind.
    [ "$status" -eq 130 ] || falha "SIGTERM: esperava o status 130, veio $status"
    grep -q 'interrompida; nenhum relatório foi gravado' "$TMP_E2E/erros-$sinal.txt" ||
      falha "SIGTERM: $(cat "$TMP_E2E/erros-$sinal.txt")"
    [ "$(ls -A "$saida")" = existente.csv ] || falha "SIGTERM: sobrou na pasta: $(ls -A "$saida")"
  fi
done
echo OK
