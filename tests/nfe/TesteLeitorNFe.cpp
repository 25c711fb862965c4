#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <string_view>

#include "ULeitorNFe.h"

using namespace nfe;

namespace {

const std::string chave = "35240112345678000199550010000001231000001234";

// A note as the SEFAZ hands it back: two items (one with the DIFAL group and IPI, one under the Simples Nacional),
// one group per line so that every position below reads off the text.
const std::string notaBoa = R"(<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00">
<NFe xmlns="http://www.portalfiscal.inf.br/nfe">
<infNFe Id="NFe35240112345678000199550010000001231000001234" versao="4.00">
<ide><mod>55</mod><serie>1</serie><nNF>123</nNF><dhEmi>2024-01-15T10:30:00-03:00</dhEmi><tpNF>1</tpNF><idDest>2</idDest><finNFe>1</finNFe><indFinal>1</indFinal></ide>
<emit><enderEmit><UF>SP</UF></enderEmit><CRT>3</CRT></emit>
<dest><enderDest><UF>BA</UF></enderDest><indIEDest>9</indIEDest></dest>
<det nItem="1"><prod><cProd>A1</cProd><xProd>Cadeira &amp; mesa</xProd><CFOP>6108</CFOP><vProd>1000.00</vProd><vFrete>50.00</vFrete></prod>
<imposto><ICMS><ICMS00><orig>1</orig><CST>00</CST></ICMS00></ICMS><IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vIPI>100.00</vIPI></IPITrib></IPI>
<ICMSUFDest><vBCUFDest>1150.00</vBCUFDest><vBCFCPUFDest>1150.00</vBCFCPUFDest><pFCPUFDest>2.00</pFCPUFDest><pICMSUFDest>20.50</pICMSUFDest><pICMSInter>4.00</pICMSInter><pICMSInterPart>100.00</pICMSInterPart><vFCPUFDest>23.00</vFCPUFDest><vICMSUFDest>189.75</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest></imposto></det>
<det nItem="2"><prod><cProd>B2</cProd><xProd>Mesa</xProd><CFOP>6108</CFOP><vProd>200</vProd><vDesc>10.00</vDesc></prod>
<imposto><ICMS><ICMSSN102><orig>0</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS></imposto></det>
<total><ICMSTot><vBC>0.00</vBC><vFCPUFDest>23.00</vFCPUFDest><vICMSUFDest>189.75</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet><vProd>1200.00</vProd><vFrete>50.00</vFrete><vSeg>0.00</vSeg><vDesc>10.00</vDesc><vIPI>100.00</vIPI><vOutro>0.00</vOutro><vNF>1340.00</vNF></ICMSTot></total>
<infAdic><infCpl>Valores totais do ICMS Interestadual: DIFAL da UF destino R$189,75 + FCP R$23,00; DIFAL da UF Origem R$0,00.</infCpl></infAdic>
</infNFe>
</NFe>
<protNFe versao="4.00"><infProt><chNFe>35240112345678000199550010000001231000001234</chNFe><cStat>100</cStat></infProt></protNFe>
</nfeProc>
)";

// notaBoa with the first `de` replaced.
std::string troca(std::string_view de, std::string_view para, std::string texto = notaBoa) {
  const std::size_t onde = texto.find(de);
  if (onde == std::string::npos) {
    ADD_FAILURE() << "not in the note: " << de;
    return texto;
  }
  return texto.replace(onde, de.size(), para);
}

// The NFe element of notaBoa, alone (as an ERP keeps it before authorization).
std::string soNFe() {
  const std::size_t inicio = notaBoa.find("<NFe ");
  const std::string_view fim = "</NFe>";
  return "<?xml version=\"1.0\"?>\n" + notaBoa.substr(inicio, notaBoa.find(fim) + fim.size() - inicio);
}

std::string evento(std::string_view tipo, std::string_view retorno) {
  return R"(<procEventoNFe xmlns="http://www.portalfiscal.inf.br/nfe" versao="1.00">
<evento versao="1.00"><infEvento Id="ID)" +
         std::string(tipo) + chave + R"(01"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>12345678000199</CNPJ><chNFe>)" +
         chave + "</chNFe><dhEvento>2024-01-16T09:00:00-03:00</dhEvento><tpEvento>" + std::string(tipo) +
         "</tpEvento><nSeqEvento>1</nSeqEvento></infEvento></evento>\n" + std::string(retorno) + "\n</procEventoNFe>";
}

std::string retorno(std::string_view cStat, std::string_view chaveDoRetorno = chave) {
  return "<retEvento versao=\"1.00\"><infEvento><tpAmb>1</tpAmb><cStat>" + std::string(cStat) + "</cStat><chNFe>" +
         std::string(chaveDoRetorno) + "</chNFe></infEvento></retEvento>";
}

const TItemNota& item(const TDocumentoLido& d, std::size_t i) {
  return d.nota.itens.at(i);
}

} // namespace

// ---- Numbers of the layout ----

struct TCasoNumero {
  TTipoNumero tipo;
  std::string texto;
  std::optional<std::int64_t> valor; // nullopt: outside the type
  friend void PrintTo(const TCasoNumero& c, std::ostream* os) { *os << '"' << c.texto << '"'; }
};

class LeitorNumeroLeiaute : public testing::TestWithParam<TCasoNumero> {};

TEST_P(LeitorNumeroLeiaute, tipoDoLeiaute) {
  EXPECT_EQ(leNumeroLeiaute(GetParam().texto, GetParam().tipo), GetParam().valor) << "\"" << GetParam().texto << "\"";
}

constexpr auto v1302 = TTipoNumero::valor1302;
constexpr auto v1302Opc = TTipoNumero::valor1302Opc;
constexpr auto p0302a04 = TTipoNumero::percentual0302a04;
constexpr auto pInter = TTipoNumero::percentualInterestadual;

INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorNumeroLeiaute,
    testing::Values(
        // TDec_1302: 0 | 0.dd | up to 13 digits, no leading zero, with no decimals or exactly two.
        TCasoNumero{v1302, "0", 0}, TCasoNumero{v1302, "0.00", 0}, TCasoNumero{v1302, "0.01", 1},
        TCasoNumero{v1302, "1", 100}, TCasoNumero{v1302, "1234.56", 123456},
        TCasoNumero{v1302, "9999999999999.99", 999'999'999'999'999},
        TCasoNumero{v1302, "9999999999999", 999'999'999'999'900}, TCasoNumero{v1302, "", std::nullopt},
        TCasoNumero{v1302, "00", std::nullopt}, TCasoNumero{v1302, "01.00", std::nullopt},
        TCasoNumero{v1302, "1.5", std::nullopt}, TCasoNumero{v1302, "1.567", std::nullopt},
        TCasoNumero{v1302, ".50", std::nullopt}, TCasoNumero{v1302, "1.", std::nullopt},
        TCasoNumero{v1302, "0.0", std::nullopt}, TCasoNumero{v1302, "-1.00", std::nullopt},
        TCasoNumero{v1302, "+1.00", std::nullopt}, TCasoNumero{v1302, " 1.00", std::nullopt},
        TCasoNumero{v1302, "1.00 ", std::nullopt}, TCasoNumero{v1302, "1,00", std::nullopt},
        TCasoNumero{v1302, "1e3", std::nullopt}, TCasoNumero{v1302, "10000000000000", std::nullopt},
        TCasoNumero{v1302, "1.2.3", std::nullopt},
        // TDec_1302Opc: the same, but never zero (an optional field is left out instead).
        TCasoNumero{v1302Opc, "0", std::nullopt}, TCasoNumero{v1302Opc, "0.00", std::nullopt},
        TCasoNumero{v1302Opc, "0.01", 1}, TCasoNumero{v1302Opc, "0.10", 10}, TCasoNumero{v1302Opc, "5", 500},
        TCasoNumero{v1302Opc, "5.00", 500}, TCasoNumero{v1302Opc, "5.0", std::nullopt},
        // TDec_0302a04: up to 3 integer digits, no decimals or two to four; ten-thousandths of a point.
        TCasoNumero{p0302a04, "0", 0}, TCasoNumero{p0302a04, "0.00", 0}, TCasoNumero{p0302a04, "0.0001", 1},
        TCasoNumero{p0302a04, "18", 180000}, TCasoNumero{p0302a04, "18.00", 180000},
        TCasoNumero{p0302a04, "20.5", std::nullopt}, TCasoNumero{p0302a04, "20.50", 205000},
        TCasoNumero{p0302a04, "4.0000", 40000}, TCasoNumero{p0302a04, "100.00", 1000000},
        TCasoNumero{p0302a04, "999.9999", 9999999}, TCasoNumero{p0302a04, "1000", std::nullopt},
        TCasoNumero{p0302a04, "018.00", std::nullopt}, TCasoNumero{p0302a04, "18.00000", std::nullopt},
        TCasoNumero{p0302a04, "0.1", std::nullopt}, TCasoNumero{p0302a04, "18,00", std::nullopt},
        // pICMSInter: the layout's list.
        TCasoNumero{pInter, "4.00", 40000}, TCasoNumero{pInter, "7.00", 70000}, TCasoNumero{pInter, "12.00", 120000},
        TCasoNumero{pInter, "12", std::nullopt}, TCasoNumero{pInter, "12.0000", std::nullopt},
        TCasoNumero{pInter, "18.00", std::nullopt}));

// ---- A good note ----

TEST(LeitorNFe, notaAutorizadaComDoisItens) {
  const TDocumentoLido d = leDocumentoNFe(notaBoa);
  ASSERT_EQ(d.tipo, TTipoDocumento::nota) << d.motivo;
  EXPECT_TRUE(d.achadosLeitura.empty());
  const TNota& n = d.nota;
  EXPECT_EQ(n.chave, chave);
  EXPECT_EQ(n.versao, "4.00");
  EXPECT_EQ(n.modelo, 55);
  EXPECT_EQ(n.serie, "1");
  EXPECT_EQ(n.nNF, "123");
  EXPECT_EQ(n.dhEmi, "2024-01-15T10:30:00-03:00");
  EXPECT_EQ(n.emissao, (TData{2024, 1, 15}));
  EXPECT_EQ(n.tpNF, 1);
  EXPECT_EQ(n.idDest, 2);
  EXPECT_EQ(n.finNFe, 1);
  EXPECT_EQ(n.indFinal, 1);
  EXPECT_TRUE(n.refNFe.empty());
  EXPECT_EQ(n.ufEmitente, "SP");
  EXPECT_EQ(n.crt, 3);
  EXPECT_EQ(n.ufDestinatario, "BA");
  EXPECT_EQ(n.indIEDest, 9);
  EXPECT_EQ(n.ufEntrega, "");
  EXPECT_EQ(n.ufDestino(), "BA");
  EXPECT_EQ(n.infCpl.substr(0, 39), "Valores totais do ICMS Interestadual: D");
  EXPECT_TRUE(n.autorizada);
  ASSERT_EQ(n.itens.size(), 2u);

  const TItemNota& a = item(d, 0);
  EXPECT_EQ(a.nItem, 1);
  EXPECT_EQ(a.cProd, "A1");
  EXPECT_EQ(a.xProd, "Cadeira & mesa");
  EXPECT_EQ(a.CFOP, "6108");
  EXPECT_EQ(a.vProd.valor, 100000);
  EXPECT_EQ(a.vProd.texto, "1000.00");
  EXPECT_EQ(a.vFrete.valor, 5000);
  EXPECT_FALSE(a.vSeg.presente);
  EXPECT_FALSE(a.vDesc.presente);
  EXPECT_FALSE(a.vOutro.presente);
  EXPECT_EQ(a.vIPI.valor, 10000);
  EXPECT_EQ(a.orig, 1);
  EXPECT_EQ(a.cst, "00");
  EXPECT_FALSE(a.simplesNacional);
  const TGrupoDifal& g = a.difal;
  ASSERT_TRUE(g.presente);
  EXPECT_EQ(g.vBCUFDest.valor, 115000);
  EXPECT_EQ(g.vBCFCPUFDest.valor, 115000);
  EXPECT_EQ(g.pFCPUFDest.valor, 20000);
  EXPECT_EQ(g.pICMSUFDest.valor, 205000);
  EXPECT_EQ(g.pICMSInter.valor, 40000);
  EXPECT_EQ(g.pICMSInterPart.valor, 1000000);
  EXPECT_EQ(g.vFCPUFDest.valor, 2300);
  EXPECT_EQ(g.vICMSUFDest.valor, 18975);
  EXPECT_EQ(g.vICMSUFRemet.valor, 0);

  const TItemNota& b = item(d, 1);
  EXPECT_EQ(b.nItem, 2);
  EXPECT_EQ(b.vProd.valor, 20000);
  EXPECT_EQ(b.vDesc.valor, 1000);
  EXPECT_FALSE(b.vIPI.presente);
  EXPECT_EQ(b.orig, 0);
  EXPECT_EQ(b.cst, "102");
  EXPECT_TRUE(b.simplesNacional);
  EXPECT_FALSE(b.difal.presente);

  const TTotaisNota& t = n.totais;
  ASSERT_TRUE(t.presente);
  EXPECT_EQ(t.vProd.valor, 120000);
  EXPECT_EQ(t.vFrete.valor, 5000);
  EXPECT_EQ(t.vSeg.valor, 0); // zero is of the type in the totals
  EXPECT_EQ(t.vDesc.valor, 1000);
  EXPECT_EQ(t.vIPI.valor, 10000);
  EXPECT_EQ(t.vOutro.valor, 0);
  EXPECT_EQ(t.vFCPUFDest.valor, 2300);
  EXPECT_EQ(t.vICMSUFDest.valor, 18975);
  EXPECT_EQ(t.vICMSUFRemet.valor, 0);
  EXPECT_EQ(t.vNF.valor, 134000);
}

// ---- Variants that are still notes ----

struct TCasoVariante {
  std::string nome;
  std::string documento;
  std::string versao = "4.00";
  bool autorizada = false;
  std::string ufEntrega;
  std::vector<std::string> refNFe;
  friend void PrintTo(const TCasoVariante& c, std::ostream* os) { *os << c.nome; }
};

class LeitorVariante : public testing::TestWithParam<TCasoVariante> {};

TEST_P(LeitorVariante, lida) {
  const TCasoVariante& c = GetParam();
  const TDocumentoLido d = leDocumentoNFe(c.documento);
  ASSERT_EQ(d.tipo, TTipoDocumento::nota) << d.motivo << " " << d.linha << ":" << d.coluna;
  EXPECT_TRUE(d.achadosLeitura.empty());
  EXPECT_EQ(d.nota.chave, chave);
  EXPECT_EQ(d.nota.itens.size(), 2u);
  EXPECT_EQ(d.nota.versao, c.versao);
  EXPECT_EQ(d.nota.autorizada, c.autorizada);
  EXPECT_EQ(d.nota.ufEntrega, c.ufEntrega);
  EXPECT_EQ(d.nota.ufDestino(), c.ufEntrega.empty() ? "BA" : c.ufEntrega);
  EXPECT_EQ(d.nota.refNFe, c.refNFe);
}

const std::string chaveReferida = "35180512345678000199550010000000771000000770";

TCasoVariante variante(std::string nome, std::string documento, bool autorizada = true, std::string versao = "4.00",
                       std::string ufEntrega = "", std::vector<std::string> refNFe = {}) {
  return {std::move(nome), std::move(documento), std::move(versao),
          autorizada,      std::move(ufEntrega), std::move(refNFe)};
}

std::string comCrLf(std::string_view texto) {
  std::string s;
  for (const char c : texto) {
    s += c == '\n' ? std::string("\r\n") : std::string(1, c);
  }
  return s;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorVariante,
    testing::Values(variante("nfeProcAutorizada", notaBoa), variante("soNFe", soNFe(), false),
                    variante("comBom", "\xEF\xBB\xBF" + notaBoa), variante("finsDeLinhaCrLf", comCrLf(notaBoa)),
                    variante("protocoloDenegado", troca("<cStat>100</cStat>", "<cStat>302</cStat>"), false),
                    variante("protocoloForaDoPrazo", troca("<cStat>100</cStat>", "<cStat>150</cStat>")),
                    variante("protocoloDeOutraNota", troca("<chNFe>3524", "<chNFe>3525"), false),
                    variante("leiaute310", troca("versao=\"4.00\">\n<ide>", "versao=\"3.10\">\n<ide>"), true, "3.10"),
                    variante("entregaEmOutroEstado",
                             troca("</dest>", "</dest>\n<entrega><CNPJ>98765432000198</CNPJ><UF>MG</UF></entrega>"),
                             true, "4.00", "MG"),
                    variante("devolucaoComReferencia",
                             troca("</indFinal>", "</indFinal><NFref><refNFe>" + chaveReferida +
                                                      "</refNFe></NFref><NFref><refNF><cUF>35</cUF></refNF></NFref>"),
                             true, "4.00", "", {chaveReferida}),
                    // A comment is no markup ("&" and "<!DOCTYPE" inside say nothing), and CDATA is text.
                    variante("comentarioECdata", troca("<vProd>1000.00</vProd>",
                                                       "<!-- & <!DOCTYPE --><vProd><![CDATA[1000.00]]></vProd>"))),
    [](const auto& info) { return info.param.nome; });

// ---- Fields outside their layout type: findings of the reader, and the note still read ----

struct TCasoForaDoFormato {
  std::string nome;
  std::string de;
  std::string para;
  int nItem;
  std::string campo;
  std::string encontrado;
  friend void PrintTo(const TCasoForaDoFormato& c, std::ostream* os) { *os << c.nome; }
};

class LeitorForaDoFormato : public testing::TestWithParam<TCasoForaDoFormato> {};

TEST_P(LeitorForaDoFormato, achadoDeLeitura) {
  const TCasoForaDoFormato& c = GetParam();
  const TDocumentoLido d = leDocumentoNFe(troca(c.de, c.para));
  ASSERT_EQ(d.tipo, TTipoDocumento::nota) << d.motivo;
  ASSERT_EQ(d.achadosLeitura.size(), 1u);
  const TAchado& a = d.achadosLeitura.front();
  EXPECT_EQ(a.regra, "leiaute");
  EXPECT_EQ(a.severidade, TSeveridade::rejeicao);
  EXPECT_EQ(a.mensagem, "Campo fora do formato do leiaute");
  EXPECT_EQ(a.nItem, c.nItem);
  EXPECT_EQ(a.campo, c.campo);
  EXPECT_EQ(a.encontrado, c.encontrado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorForaDoFormato,
    testing::Values(
        TCasoForaDoFormato{"vProdUmaDecimal", "<vProd>1000.00</vProd>", "<vProd>1000.0</vProd>", 1, "vProd", "1000.0"},
        TCasoForaDoFormato{"vProdComVirgula", "<vProd>200</vProd>", "<vProd>200,00</vProd>", 2, "vProd", "200,00"},
        TCasoForaDoFormato{"vFreteZeroNoItem", "<vFrete>50.00</vFrete>", "<vFrete>0.00</vFrete>", 1, "vFrete", "0.00"},
        TCasoForaDoFormato{"vDescVazio", "<vDesc>10.00</vDesc></prod>", "<vDesc/></prod>", 2, "vDesc", ""},
        TCasoForaDoFormato{"vIPIComEspaco", "<vIPI>100.00</vIPI>", "<vIPI> 100.00</vIPI>", 1, "vIPI", " 100.00"},
        TCasoForaDoFormato{"pICMSUFDestUmaDecimal", "<pICMSUFDest>20.50</pICMSUFDest>",
                           "<pICMSUFDest>20.5</pICMSUFDest>", 1, "pICMSUFDest", "20.5"},
        TCasoForaDoFormato{"pICMSInterSemDecimais", "<pICMSInter>4.00</pICMSInter>", "<pICMSInter>4</pICMSInter>", 1,
                           "pICMSInter", "4"},
        TCasoForaDoFormato{"vNFComMilhar", "<vNF>1340.00</vNF>", "<vNF>1,340.00</vNF>", 0, "vNF", "1,340.00"},
        TCasoForaDoFormato{"refNFeCurta", "</indFinal>", "</indFinal><NFref><refNFe>3518</refNFe></NFref>", 0, "refNFe",
                           "3518"},
        TCasoForaDoFormato{"origNove", "<orig>1</orig>", "<orig>9</orig>", 1, "orig", "9"},
        TCasoForaDoFormato{"idDestLetra", "<idDest>2</idDest>", "<idDest>x</idDest>", 0, "idDest", "x"},
        TCasoForaDoFormato{"nItemZero", "<det nItem=\"2\">", "<det nItem=\"0\">", 2, "nItem", "0"},
        TCasoForaDoFormato{"dhEmiDiaInexistente", "2024-01-15T10:30:00-03:00", "2024-02-30T10:30:00-03:00", 0, "dhEmi",
                           "2024-02-30T10:30:00-03:00"},
        TCasoForaDoFormato{"dhEmiSemFuso", "2024-01-15T10:30:00-03:00", "2024-01-15T10:30:00", 0, "dhEmi",
                           "2024-01-15T10:30:00"},
        TCasoForaDoFormato{"textoLongoResumido", "<vProd>200</vProd>", "<vProd>" + std::string(100, '9') + "</vProd>",
                           2, "vProd", std::string(60, '9') + "…"}),
    [](const auto& info) { return info.param.nome; });

TEST(LeitorNFe, campoForaDoFormatoFicaSemValor) {
  const TDocumentoLido d = leDocumentoNFe(troca("<vProd>1000.00</vProd>", "<vProd>1000.0</vProd>"));
  ASSERT_EQ(d.tipo, TTipoDocumento::nota);
  EXPECT_TRUE(item(d, 0).vProd.presente);
  EXPECT_EQ(item(d, 0).vProd.texto, "1000.0");
  EXPECT_EQ(item(d, 0).vProd.valor, std::nullopt);
  const TDocumentoLido semData = leDocumentoNFe(troca("<dhEmi>2024-01-15T10:30:00-03:00</dhEmi>", ""));
  EXPECT_FALSE(semData.nota.emissao.valida());
  EXPECT_TRUE(semData.achadosLeitura.empty()); // absent is for the rules to judge, not a format fault
}

// ---- Unreadable documents: one reason, and where ----

struct TCasoIlegivel {
  std::string nome;
  std::string documento;
  std::string motivo;
  int linha;
  int coluna;
  friend void PrintTo(const TCasoIlegivel& c, std::ostream* os) { *os << c.nome; }
};

class LeitorIlegivel : public testing::TestWithParam<TCasoIlegivel> {};

TEST_P(LeitorIlegivel, motivoEPosicao) {
  const TCasoIlegivel& c = GetParam();
  const TDocumentoLido d = leDocumentoNFe(c.documento);
  EXPECT_EQ(d.tipo, TTipoDocumento::ilegivel);
  EXPECT_EQ(d.motivo, c.motivo);
  EXPECT_EQ(d.linha, c.linha);
  EXPECT_EQ(d.coluna, c.coluna);
  EXPECT_TRUE(d.nota.itens.empty() && d.nota.chave.empty() && d.achadosLeitura.empty());
}

const std::string bilhaoDeRisadas = R"(<?xml version="1.0"?>
<!DOCTYPE NFe [
 <!ENTITY lol "lol">
 <!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
 <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
 <!ENTITY lol4 "&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;&lol3;">
 <!ENTITY lol9 "&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;&lol4;">
]>
<NFe xmlns="http://www.portalfiscal.inf.br/nfe"><infNFe><ide><natOp>&lol9;</natOp></ide></infNFe></NFe>
)";

const std::string nsNFe = R"( xmlns="http://www.portalfiscal.inf.br/nfe")";
const std::string semDoctype = "Arquivos de NF-e não têm DOCTYPE.";
const std::string errado = ": o da NF-e é http://www.portalfiscal.inf.br/nfe.";

INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorIlegivel,
    testing::Values(
        TCasoIlegivel{"vazio", "", "Arquivo vazio.", 0, 0},
        TCasoIlegivel{"soEspacos", " \r\n\t\n", "Arquivo vazio.", 0, 0},
        TCasoIlegivel{"bilhaoDeRisadas", bilhaoDeRisadas, semDoctype, 2, 1},
        TCasoIlegivel{"doctypeExterno",
                      "<?xml version=\"1.0\"?>\n  <!DOCTYPE NFe SYSTEM \"http://x.example/nfe.dtd\">\n<NFe/>",
                      semDoctype, 2, 3},
        TCasoIlegivel{"entidadeSemDoctype", "<NFe" + nsNFe + ">\n<!ENTITY x \"y\">\n</NFe>", semDoctype, 2, 1},
        TCasoIlegivel{"doctypeEmMinusculas", "<!doctype NFe>\n<NFe/>", semDoctype, 1, 1},
        TCasoIlegivel{"truncado", notaBoa.substr(0, notaBoa.find("<vICMSUFDest>189.75")),
                      "XML malformado: o arquivo acaba no meio do documento.", 10, 238},
        TCasoIlegivel{"truncadoNumAtributo", "<NFe" + nsNFe + ">\n<infNFe Id=\"NFe3524",
                      "XML malformado: atributo malformado.", 2, 13},
        TCasoIlegivel{"fechadoForaDeOrdem", "<NFe" + nsNFe + ">\n<infNFe><ide></infNFe></ide>\n</NFe>",
                      "XML malformado: elemento não fechado, ou fechado fora de ordem.", 2, 16},
        TCasoIlegivel{"atributoSemAspas", "<NFe" + nsNFe + ">\n<det nItem=1/>\n</NFe>",
                      "XML malformado: atributo malformado.", 2, 12},
        TCasoIlegivel{"latin1", "<NFe" + nsNFe + ">\n<xProd>Caf\xE9</xProd>\n</NFe>",
                      "Texto fora de UTF-8 (byte 0xE9): arquivos de NF-e são UTF-8.", 2, 11},
        TCasoIlegivel{"utf8Longo", "<NFe" + nsNFe + ">\n<xProd>ção\xC0\xAF</xProd>\n</NFe>",
                      "Texto fora de UTF-8 (byte 0xC0): arquivos de NF-e são UTF-8.", 2, 11},
        TCasoIlegivel{"surrogate", "<NFe" + nsNFe + ">\n<xProd>\xED\xA0\x80</xProd>\n</NFe>",
                      "Texto fora de UTF-8 (byte 0xED): arquivos de NF-e são UTF-8.", 2, 8},
        TCasoIlegivel{"utf8CortadoNoFim", "<NFe" + nsNFe + "/>\xE2\x82",
                      "Texto fora de UTF-8 (byte 0xE2): arquivos de NF-e são UTF-8.", 1, 50},
        TCasoIlegivel{"caractereDeControle", "<NFe" + nsNFe + ">\r\n<xProd>a\x01</xProd></NFe>",
                      "Caractere de controle 0x01 não permitido em XML.", 2, 9},
        TCasoIlegivel{"nulo", std::string("<NFe\0/>", 7), "Caractere de controle 0x00 não permitido em XML.", 1, 5},
        TCasoIlegivel{"utf16", std::string("\xFF\xFE<\0N\0F\0e\0/\0>\0", 14),
                      "Arquivo em UTF-16 ou UTF-32: arquivos de NF-e são UTF-8.", 1, 1},
        TCasoIlegivel{"iso88591", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<NFe" + nsNFe + "/>",
                      "Codificação \"ISO-8859-1\" declarada: arquivos de NF-e são UTF-8.", 1, 31},
        TCasoIlegivel{"bomEPosicao", "\xEF\xBB\xBFlixo<NFe/>", "Texto antes do elemento raiz.", 1, 1},
        TCasoIlegivel{"textoDepois", "<NFe" + nsNFe + "/>\n  fim", "Texto depois do elemento raiz.", 2, 3},
        TCasoIlegivel{"naoEhXml", "{\"nota\": 1}", "Não é um documento XML.", 0, 0},
        TCasoIlegivel{"duasRaizes", "<NFe" + nsNFe + "/>\n<NFe" + nsNFe + "/>",
                      "XML malformado: mais de um elemento raiz.", 2, 1},
        TCasoIlegivel{"entidadeNaoDeclarada", "<NFe" + nsNFe + ">\n<xProd>a&nbsp;b</xProd></NFe>",
                      "Referência a entidade não declarada (&nbsp;): arquivos de NF-e não têm entidades.", 2, 9},
        TCasoIlegivel{"eComercialSolto", "<NFe" + nsNFe + ">\n<xProd>A & B</xProd></NFe>",
                      "Caractere & solto: em XML escreve-se &amp;.", 2, 10},
        TCasoIlegivel{"referenciaAoNulo", "<NFe" + nsNFe + ">\n<xProd>&#0;</xProd></NFe>",
                      "Referência de caractere inválida (&#0;).", 2, 8},
        TCasoIlegivel{"semNamespace", "<?xml version=\"1.0\"?>\n<NFe><infNFe/></NFe>",
                      "Sem namespace" + errado, 2, 1},
        TCasoIlegivel{"namespaceErrado", "<NFe xmlns=\"http://www.portalfiscal.inf.br/cte\"/>",
                      "Namespace errado (\"http://www.portalfiscal.inf.br/cte\")" + errado, 1, 1},
        TCasoIlegivel{"namespaceErradoNoItem", troca("<det nItem=\"2\">", "<det nItem=\"2\" xmlns=\"urn:outro\">"),
                      "Namespace errado em det (\"urn:outro\")" + errado, 11, 1},
        TCasoIlegivel{"prefixoNaRaiz", "<nfe:NFe xmlns:nfe=\"http://www.portalfiscal.inf.br/nfe\"/>",
                      "Elemento raiz com prefixo de namespace (nfe:NFe): o leiaute da NF-e não usa prefixos.", 1, 1},
        TCasoIlegivel{"outroDocumento",
                      "<?xml version=\"1.0\"?>\n<cteProc xmlns=\"http://www.portalfiscal.inf.br/cte\"/>",
                      "Não é uma NF-e: o elemento raiz é cteProc.", 2, 1},
        TCasoIlegivel{"loteDeEnvio", "<enviNFe" + nsNFe + " versao=\"4.00\"><idLote>1</idLote></enviNFe>",
                      "Lote de envio à SEFAZ (enviNFe), não uma NF-e autorizada: confira o nfeProc de cada nota.", 1,
                      1},
        TCasoIlegivel{"nfce", troca("<mod>55</mod>", "<mod>65</mod>"),
                      "NFC-e (modelo 65) não é conferida: a venda presencial ao consumidor não tem DIFAL.", 5, 6},
        TCasoIlegivel{"modeloDesconhecido", troca("<mod>55</mod>", "<mod>57</mod>"), "Modelo 57 não é de NF-e (55).", 5,
                      6},
        TCasoIlegivel{"semModelo", troca("<mod>55</mod>", ""), "NF-e sem o modelo (ide/mod).", 5, 1},
        TCasoIlegivel{"leiaute200", troca("versao=\"4.00\">\n<ide>", "versao=\"2.00\">\n<ide>"),
                      "Leiaute 2.00 da NF-e não é lido: só 4.00 e 3.10.", 4, 1},
        TCasoIlegivel{"semChave", troca(" Id=\"NFe" + chave + "\"", ""), "NF-e sem a chave de acesso (infNFe/@Id).", 4,
                      1},
        TCasoIlegivel{"chaveCurta", troca("NFe" + chave, "NFe123"),
                      "Chave de acesso fora do formato (infNFe/@Id \"NFe123\"): NFe e 44 algarismos.", 4, 1},
        TCasoIlegivel{"chaveRepetida", troca("<infNFe ", "<infNFe Id=\"NFe" + chave + "\" "),
                      "XML malformado: atributo Id repetido em infNFe.", 4, 1},
        TCasoIlegivel{"campoRepetido", troca("<vFrete>50.00</vFrete>", "<vFrete>50.00</vFrete><vFrete>5.00</vFrete>"),
                      "Campo vFrete repetido no item 1.", 8, 133},
        TCasoIlegivel{"grupoRepetido", troca("</ICMSUFDest>", "</ICMSUFDest><ICMSUFDest/>"),
                      "Grupo ICMSUFDest repetido no item 1.", 10, 317},
        TCasoIlegivel{"doisGruposDeIcms", troca("</ICMSSN102>", "</ICMSSN102><ICMS00/>"),
                      "Mais de um grupo de ICMS no item 2.", 12, 71},
        TCasoIlegivel{"semItens",
                      troca(notaBoa.substr(notaBoa.find("<det nItem=\"1\""),
                                           notaBoa.find("<total>") - notaBoa.find("<det nItem=\"1\"")),
                            ""),
                      "NF-e sem itens (det).", 4, 1},
        TCasoIlegivel{"maisDe990Itens", [] {
                        // 989 more copies of item 2 make 991 items; the 991st stands on the last copy's first line.
                        const std::size_t inicio = notaBoa.find("<det nItem=\"2\"");
                        const std::size_t fim = notaBoa.find("<total>");
                        std::string copias;
                        for (int i = 0; i < 989; ++i) {
                          copias += notaBoa.substr(inicio, fim - inicio);
                        }
                        return troca("<total>", copias + "<total>");
                      }(),
                      "NF-e com mais de 990 itens (det): o leiaute admite 990.", 1989, 1},
        TCasoIlegivel{"nfeProcSemNFe", "<nfeProc" + nsNFe + " versao=\"4.00\">\n<protNFe/>\n</nfeProc>",
                      "nfeProc sem NFe.", 1, 1},
        TCasoIlegivel{"nfeProcComDuasNFe", troca("</NFe>", "</NFe>\n<NFe/>"), "NFe repetido em nfeProc.", 17, 1},
        TCasoIlegivel{"eventoSemChave", troca("<chNFe>" + chave + "</chNFe>", "", evento("110111", retorno("135"))),
                      "infEvento sem chNFe.", 2, 23}),
    [](const auto& info) { return info.param.nome; });

TEST(LeitorNFe, maiorQueDezMegabytes) {
  std::string grande = "<NFe" + nsNFe + ">" + std::string(maiorDocumento, ' ') + "</NFe>";
  const TDocumentoLido d = leDocumentoNFe(grande);
  EXPECT_EQ(d.tipo, TTipoDocumento::ilegivel);
  EXPECT_EQ(d.motivo, "Arquivo maior que 10 MB.");
  EXPECT_EQ(d.linha, 0);
  // Exactly at the limit it is read (and found to be no note, for other reasons).
  grande.resize(maiorDocumento);
  EXPECT_NE(leDocumentoNFe(grande).motivo, "Arquivo maior que 10 MB.");
}

// ---- Events ----

struct TCasoEvento {
  std::string nome;
  std::string documento;
  TTipoDocumento tipo;
  std::string motivo;
  friend void PrintTo(const TCasoEvento& c, std::ostream* os) { *os << c.nome; }
};

class LeitorEvento : public testing::TestWithParam<TCasoEvento> {};

TEST_P(LeitorEvento, tipoEMotivo) {
  const TCasoEvento& c = GetParam();
  const TDocumentoLido d = leDocumentoNFe(c.documento);
  EXPECT_EQ(d.tipo, c.tipo);
  EXPECT_EQ(d.motivo, c.motivo);
  EXPECT_EQ(d.chaveCancelada, c.tipo == TTipoDocumento::cancelamento ? chave : "");
}

std::string eventoSozinho() {
  const std::string proc = evento("110111", "");
  const std::size_t inicio = proc.find("<evento ");
  const std::string_view fim = "</evento>";
  return proc.substr(inicio, proc.find(fim) + fim.size() - inicio)
      .insert(7, R"( xmlns="http://www.portalfiscal.inf.br/nfe")");
}

INSTANTIATE_TEST_SUITE_P(
    Casos, LeitorEvento,
    testing::Values(TCasoEvento{"cancelamentoRegistrado", evento("110111", retorno("135")),
                                TTipoDocumento::cancelamento,
                                "Cancelamento da NF-e " + chave + ", registrado pela SEFAZ (cStat 135)."},
                    TCasoEvento{"cancelamentoForaDoPrazo", evento("110111", retorno("155")),
                                TTipoDocumento::cancelamento,
                                "Cancelamento da NF-e " + chave + ", registrado pela SEFAZ (cStat 155)."},
                    TCasoEvento{"cancelamentoRecusado", evento("110111", retorno("573")), TTipoDocumento::outroEvento,
                                "Cancelamento não registrado pela SEFAZ (cStat 573): a NF-e " + chave +
                                    " não é dada por cancelada."},
                    TCasoEvento{"retornoDeOutraNota", evento("110111", retorno("135", "4" + chave.substr(1, 43))),
                                TTipoDocumento::outroEvento,
                                "Cancelamento não registrado pela SEFAZ (cStat 135): a NF-e " + chave +
                                    " não é dada por cancelada."},
                    TCasoEvento{"pedidoSemRegistro", evento("110111", ""), TTipoDocumento::outroEvento,
                                "Pedido de cancelamento sem o registro da SEFAZ (retEvento): a NF-e " + chave +
                                    " não é dada por cancelada."},
                    TCasoEvento{"eventoSozinho", eventoSozinho(), TTipoDocumento::outroEvento,
                                "Pedido de cancelamento sem o registro da SEFAZ (retEvento): a NF-e " + chave +
                                    " não é dada por cancelada."},
                    TCasoEvento{"cartaDeCorrecao", evento("110110", retorno("135")), TTipoDocumento::outroEvento,
                                "Evento 110110 (Carta de Correção) da NF-e " + chave + ": nada a conferir."},
                    TCasoEvento{"cienciaDaOperacao", evento("210210", retorno("135")), TTipoDocumento::outroEvento,
                                "Evento 210210 (Ciência da Operação) da NF-e " + chave + ": nada a conferir."},
                    TCasoEvento{"eventoDesconhecido", evento("999999", retorno("135")), TTipoDocumento::outroEvento,
                                "Evento 999999 da NF-e " + chave + ": nada a conferir."}),
    [](const auto& info) { return info.param.nome; });
