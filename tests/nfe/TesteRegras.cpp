#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "UApuracao.h"
#include "URegras.h"
#include "UTextosCopia.h"
#include "UValorDecimal.h"

using nota::formataPercentualExato;
using nota::formataValorCopia;
using nota::TCentavos;
using nota::textoCopiaCampos;
using nota::TPercentual;
using nota::TResultadoDetalhado;
using nota::umPorCento;

using namespace nfe;

namespace {

// Rates in percent with up to four decimals, as 20.5; amounts in cents.
constexpr TPercentual pct(double percentual) {
  return static_cast<TPercentual>(percentual * umPorCento + 0.5);
}

TNumeroLido valor(TCentavos v) {
  return {true, formataValorCopia(v, '.'), v};
}

TNumeroLido percentual(TPercentual p) {
  return {true, formataPercentualExato(p, '.'), p};
}

// Access keys of notes issued in a given year and month (digits 3 to 6), for the notes a return references.
const char* const chave2015 = "35151112345678000199550010000001231000001234";
const char* const chave2017 = "35170612345678000199550010000001231000001234";
const char* const chave2018 = "35180312345678000199550010000001231000001234";

void emitida(TNota& n, int ano, int mes, int dia) {
  n.emissao = {ano, mes, dia};
  n.dhEmi = std::to_string(ano) + "-" + (mes < 10 ? "0" : "") + std::to_string(mes) + "-" + (dia < 10 ? "0" : "") +
            std::to_string(dia) + "T10:00:00-03:00";
}

// The group of an item, with the note's totals kept equal to the items' sums.
void grupo(TNota& n, std::size_t i, TCentavos vBC, TPercentual interna, TPercentual fcp, TPercentual inter,
           int partilha, TCentavos vFCP, TCentavos destino, TCentavos remetente) {
  TGrupoDifal& g = n.itens[i].difal;
  g = {};
  g.presente = true;
  g.vBCUFDest = valor(vBC);
  g.vBCFCPUFDest = valor(vBC);
  g.pFCPUFDest = percentual(fcp);
  g.pICMSUFDest = percentual(interna);
  g.pICMSInter = percentual(inter);
  g.pICMSInterPart = percentual(partilha * umPorCento);
  g.vFCPUFDest = valor(vFCP);
  g.vICMSUFDest = valor(destino);
  g.vICMSUFRemet = valor(remetente);
  TCentavos somaFCP = 0, somaDestino = 0, somaRemetente = 0;
  for (const TItemNota& item : n.itens) {
    somaFCP += item.difal.vFCPUFDest.ou0();
    somaDestino += item.difal.vICMSUFDest.ou0();
    somaRemetente += item.difal.vICMSUFRemet.ou0();
  }
  n.totais.vFCPUFDest = valor(somaFCP);
  n.totais.vICMSUFDest = valor(somaDestino);
  n.totais.vICMSUFRemet = valor(somaRemetente);
}

TItemNota item(int nItem, TCentavos vProd) {
  TItemNota it;
  it.nItem = nItem;
  it.cProd = std::to_string(nItem);
  it.xProd = "Produto " + std::to_string(nItem);
  it.CFOP = "6108";
  it.vProd = valor(vProd);
  it.orig = 0;
  it.cst = "00";
  return it;
}

// A sale from SP to a final consumer in BA on 10/03/2026, right in every field: one item of 1000.00, national,
// 7% between the states, BA's 20.5%, base por fora, all of the DIFAL (135.00) to BA.
TNota notaBoa() {
  TNota n;
  n.chave = "35260312345678000199550010000001231000001230";
  n.versao = "4.00";
  n.modelo = 55;
  n.nNF = "123";
  n.serie = "1";
  emitida(n, 2026, 3, 10);
  n.tpNF = 1;
  n.idDest = 2;
  n.indFinal = 1;
  n.finNFe = 1;
  n.ufEmitente = "SP";
  n.crt = 3;
  n.ufDestinatario = "BA";
  n.indIEDest = 9;
  n.autorizada = true;
  n.itens.push_back(item(1, 100000));
  n.totais.presente = true;
  n.totais.vProd = valor(100000);
  n.totais.vNF = valor(100000);
  grupo(n, 0, 100000, pct(20.5), 0, pct(7), 100, 0, 13500, 0);
  return n;
}

void semGrupo(TNota& n) {
  for (TItemNota& it : n.itens) {
    it.difal = {};
  }
  n.totais.vFCPUFDest = {};
  n.totais.vICMSUFDest = {};
  n.totais.vICMSUFRemet = {};
}

TVigencia vigencia(const char* uf, TData inicio, std::optional<TData> fim, TPercentual interna, TPercentual fcp,
                   const char* lei) {
  TVigencia v;
  v.uf = uf;
  v.inicio = inicio;
  v.fim = fim;
  v.interna = interna;
  v.fcp = fcp;
  v.lei = lei;
  v.fonte = "teste";
  v.confianca = "alta";
  return v;
}

const TTabelaVigencias& tabela() {
  static const TTabelaVigencias t({
      vigencia("BA", {2016, 1, 1}, TData{2023, 3, 21}, pct(18), 0, "Lei BA anterior"),
      vigencia("BA", {2023, 3, 22}, TData{2024, 2, 6}, pct(19), 0, "Lei 14.527/2022"),
      vigencia("BA", {2024, 2, 7}, std::nullopt, pct(20.5), 0, "Lei 14.629/2023"),
      vigencia("SP", {2016, 1, 1}, std::nullopt, pct(18), 0, "Lei SP"),
      vigencia("RJ", {2016, 1, 1}, std::nullopt, pct(20), pct(2), "Lei RJ"),
      vigencia("ES", {2016, 1, 1}, std::nullopt, pct(17), 0, "Lei ES"),
  });
  return t;
}

std::vector<const TAchado*> achadosDe(const TConferenciaNota& c, const std::string& regra, const std::string& campo) {
  std::vector<const TAchado*> achados;
  for (const TAchado& a : c.achados) {
    if (a.regra == regra && (campo.empty() || a.campo == campo)) {
      achados.push_back(&a);
    }
  }
  return achados;
}

// One rule on a note changed from the good one: the finding it gives (or that it gives none).
struct TCasoRegra {
  const char* nome;
  void (*ajusta)(TNota&);
  const char* regra;
  const char* campo;                     // "" for any
  std::optional<TSeveridade> severidade; // nullopt: no finding of that rule
  const char* esperado = nullptr;        // the expected value's text, when the case checks it
  const char* trecho = nullptr;          // a part of the message, when the case checks it
};

void PrintTo(const TCasoRegra& c, std::ostream* os) {
  *os << c.nome;
}

class RegrasCaso : public testing::TestWithParam<TCasoRegra> {};

TEST_P(RegrasCaso, achado) {
  const TCasoRegra& c = GetParam();
  TNota n = notaBoa();
  c.ajusta(n);
  const TConferenciaNota conferencia = confereNota(n, {}, tabela());
  const std::vector<const TAchado*> achados = achadosDe(conferencia, c.regra, c.campo);
  if (!c.severidade) {
    EXPECT_TRUE(achados.empty()) << achados.front()->mensagem;
    return;
  }
  ASSERT_EQ(achados.size(), 1u);
  const TAchado& a = *achados.front();
  EXPECT_EQ(a.severidade, *c.severidade) << a.mensagem;
  if (c.esperado) {
    EXPECT_EQ(a.esperado, c.esperado) << a.mensagem;
  }
  if (c.trecho) {
    EXPECT_NE(a.mensagem.find(c.trecho), std::string::npos) << a.mensagem;
  }
}

constexpr auto rejeicao = TSeveridade::rejeicao;
constexpr auto divergencia = TSeveridade::divergencia;
constexpr auto aviso = TSeveridade::aviso;
constexpr std::optional<TSeveridade> nenhum;

// The group missing where it is required: 694, with NA01-20's exceptions.
const TCasoRegra casos694[]{
    {"r694ComGrupo", [](TNota&) {}, "694", "", nenhum},
    {"r694Ausente20230405", [](TNota& n) { semGrupo(n), emitida(n, 2023, 4, 5); }, "694", "", divergencia},
    {"r694Ausente20230406", [](TNota& n) { semGrupo(n), emitida(n, 2023, 4, 6); }, "694", "", rejeicao},
    {"r694Ausente2026", semGrupo, "694", "ICMSUFDest", rejeicao},
    {"r694AusenteSuspensa2022", [](TNota& n) { semGrupo(n), emitida(n, 2022, 6, 1); }, "694", "", divergencia},
    {"r694Ausente2018", [](TNota& n) { semGrupo(n), emitida(n, 2018, 5, 10); }, "694", "", divergencia},
    {"r694AusenteInicio2016", [](TNota& n) { semGrupo(n), emitida(n, 2016, 3, 1); }, "694", "", divergencia},
    {"r694AusenteAntesDe2016", [](TNota& n) { semGrupo(n), emitida(n, 2015, 12, 31); }, "694", "", nenhum},
    {"r694Contribuinte", [](TNota& n) { semGrupo(n), n.indIEDest = 1; }, "694", "", nenhum},
    {"r694OperacaoInterna", [](TNota& n) { semGrupo(n), n.idDest = 1; }, "694", "", nenhum},
    {"r694Isenta", [](TNota& n) { semGrupo(n), n.itens[0].cst = "40"; }, "694", "", nenhum},
    {"r694SimplesNacional",
     [](TNota& n) { semGrupo(n), n.crt = 1, n.itens[0].cst = "102", n.itens[0].simplesNacional = true; }, "694", "",
     nenhum},
    {"r694CsosnImune", [](TNota& n) { semGrupo(n), n.crt = 2, n.itens[0].cst = "300"; }, "694", "", nenhum},
    {"r694Complementar", [](TNota& n) { semGrupo(n), n.finNFe = 2; }, "694", "", nenhum},
    {"r694Entrada", [](TNota& n) { semGrupo(n), n.tpNF = 0; }, "694", "", nenhum},
    {"r694EntregaNaUFDoEmitente", [](TNota& n) { semGrupo(n), n.ufEntrega = "SP"; }, "694", "", nenhum},
    {"r694EntregaFutura", [](TNota& n) { semGrupo(n), n.itens[0].CFOP = "6922"; }, "694", "", nenhum},
    {"r694Remessa", [](TNota& n) { semGrupo(n), n.itens[0].CFOP = "6910"; }, "694", "", nenhum},
    {"r694Retorno", [](TNota& n) { semGrupo(n), n.itens[0].CFOP = "6906"; }, "694", "", nenhum},
    {"r694DevolucaoDeNota2015", [](TNota& n) { semGrupo(n), n.finNFe = 4, n.refNFe = {chave2015}; }, "694", "", nenhum},
    {"r694Servico", [](TNota& n) { semGrupo(n), n.itens[0].cst.clear(), n.itens[0].orig.reset(); }, "694", "", nenhum},
};

// The group present where it is not allowed: 695.
const TCasoRegra casos695[]{
    {"r695VendaAConsumidor", [](TNota&) {}, "695", "", nenhum},
    {"r695OperacaoInterna", [](TNota& n) { n.idDest = 1, n.ufDestinatario = "SP"; }, "695", "ICMSUFDest", rejeicao,
     nullptr, "idDest=1"},
    {"r695Contribuinte", [](TNota& n) { n.indIEDest = 1; }, "695", "", rejeicao, nullptr, "indIEDest=1"},
    {"r695NaoConsumidorFinal", [](TNota& n) { n.indFinal = 0; }, "695", "", rejeicao, nullptr, "indFinal=0"},
    {"r695EntregaEmOutraUF", [](TNota& n) { n.indIEDest = 1, n.ufEntrega = "BA"; }, "695", "", nenhum},
    {"r695Inicio2016", [](TNota& n) { n.indIEDest = 1, emitida(n, 2016, 3, 1); }, "695", "", divergencia},
    {"r695AntesDe2016", [](TNota& n) { n.indIEDest = 1, emitida(n, 2015, 10, 1); }, "695", "", nenhum},
};

// The interstate rate against the origin (697) and against the pair of states (698).
const TCasoRegra casosInterestadual[]{
    {"r697NacionalSete", [](TNota&) {}, "697", "", nenhum},
    {"r697NacionalQuatro", [](TNota& n) { n.itens[0].difal.pICMSInter = percentual(pct(4)); }, "697", "pICMSInter",
     rejeicao, "7.00"},
    {"r697ImportadaSete", [](TNota& n) { n.itens[0].orig = 1; }, "697", "", rejeicao, "4.00"},
    {"r697ImportadaQuatro", [](TNota& n) { n.itens[0].orig = 8, n.itens[0].difal.pICMSInter = percentual(pct(4)); },
     "697", "", nenhum},
    {"r697Inicio2016", [](TNota& n) { emitida(n, 2016, 3, 1), n.itens[0].difal.pICMSInter = percentual(pct(4)); },
     "697", "", divergencia},
    {"r698SulParaNordesteSete", [](TNota&) {}, "698", "", nenhum},
    {"r698SulParaNordesteDoze", [](TNota& n) { n.itens[0].difal.pICMSInter = percentual(pct(12)); }, "698",
     "pICMSInter", rejeicao, "7.00", "SP para BA"},
    {"r698DeESSete", [](TNota& n) { n.ufEmitente = "ES"; }, "698", "", rejeicao, "12.00"},
    {"r698DeESDoze", [](TNota& n) { n.ufEmitente = "ES", n.itens[0].difal.pICMSInter = percentual(pct(12)); }, "698",
     "", nenhum},
    {"r698ParaESSete", [](TNota& n) { n.ufDestinatario = "ES"; }, "698", "", nenhum},
    {"r698NordesteParaSulDoze",
     [](TNota& n) { n.ufEmitente = "BA", n.ufDestinatario = "SP", n.itens[0].difal.pICMSInter = percentual(pct(12)); },
     "698", "", nenhum},
    {"r698EntregaEmTerceiraUFSete", [](TNota& n) { n.ufDestinatario = "RJ", n.ufEntrega = "BA"; }, "698", "", nenhum},
    {"r698EntregaEmTerceiraUFDoze",
     [](TNota& n) { n.ufDestinatario = "RJ", n.ufEntrega = "BA", n.itens[0].difal.pICMSInter = percentual(pct(12)); },
     "698", "", rejeicao, "7.00"},
    {"r698Devolucao", [](TNota& n) { n.finNFe = 4, n.itens[0].difal.pICMSInter = percentual(pct(12)); }, "698", "",
     nenhum},
    {"leiauteInterestadualDez", [](TNota& n) { n.itens[0].difal.pICMSInter = percentual(pct(10)); }, "leiaute",
     "pICMSInter", rejeicao, "7.00"},
};

// The destination's share of the year (699), with the referenced note's year for returns and complements.
const TCasoRegra casos699[]{
    {"r699Cem2026", [](TNota&) {}, "699", "", nenhum},
    {"r699Oitenta2026", [](TNota& n) { n.itens[0].difal.pICMSInterPart = percentual(pct(80)); }, "699",
     "pICMSInterPart", rejeicao, "100.00", "2026"},
    {"r699Sessenta2017",
     [](TNota& n) { emitida(n, 2017, 5, 2), n.itens[0].difal.pICMSInterPart = percentual(pct(60)); }, "699", "",
     nenhum},
    {"r699Quarenta2017",
     [](TNota& n) { emitida(n, 2017, 5, 2), n.itens[0].difal.pICMSInterPart = percentual(pct(40)); }, "699", "",
     rejeicao, "60.00"},
    {"r699DevolucaoDeNota2018Oitenta",
     [](TNota& n) {
       emitida(n, 2019, 2, 1), n.finNFe = 4, n.refNFe = {chave2018};
       n.itens[0].difal.pICMSInterPart = percentual(pct(80));
     },
     "699", "", nenhum},
    {"r699DevolucaoDeNota2018Cem", [](TNota& n) { emitida(n, 2019, 2, 1), n.finNFe = 4, n.refNFe = {chave2018}; },
     "699", "", rejeicao, "80.00", "nota referenciada"},
    {"r699ComplementarDeNota2017",
     [](TNota& n) {
       emitida(n, 2020, 1, 15), n.finNFe = 2, n.refNFe = {chave2017};
       n.itens[0].difal.pICMSInterPart = percentual(pct(60));
     },
     "699", "", nenhum},
    {"r699RetornoPorCFOPDeNota2018",
     [](TNota& n) { emitida(n, 2019, 2, 1), n.refNFe = {chave2018}, n.itens[0].CFOP = "6906"; }, "699", "", rejeicao,
     "80.00"},
    {"r699NormalComReferenciaUsaEmissao",
     [](TNota& n) { n.refNFe = {chave2018}, n.itens[0].difal.pICMSInterPart = percentual(pct(80)); }, "699", "",
     rejeicao, "100.00"},
};

void comFCP(TNota& n, TCentavos vFCP) {
  grupo(n, 0, 100000, pct(20.5), pct(2), pct(7), 100, vFCP, 13500, 0);
}

// The amounts against the NT's formulas: 793 (rejection), 815 and 816 (divergence), all within one cent.
const TCasoRegra casosValores[]{
    {"r793Exato", [](TNota& n) { comFCP(n, 2000); }, "793", "", nenhum},
    {"r793UmCentoAcima", [](TNota& n) { comFCP(n, 2001); }, "793", "", nenhum},
    {"r793UmCentoAbaixo", [](TNota& n) { comFCP(n, 1999); }, "793", "", nenhum},
    {"r793DoisCentosAcima", [](TNota& n) { comFCP(n, 2002); }, "793", "vFCPUFDest", rejeicao, "20.00"},
    {"r793DoisCentosAbaixo", [](TNota& n) { comFCP(n, 1998); }, "793", "", rejeicao, "20.00"},
    {"r793SemFCPComValor", [](TNota& n) { grupo(n, 0, 100000, pct(20.5), 0, pct(7), 100, 100, 13500, 0); }, "793", "",
     rejeicao, "0.00"},
    {"r815UmCento", [](TNota& n) { grupo(n, 0, 100000, pct(20.5), 0, pct(7), 100, 0, 13501, 0); }, "815", "", nenhum},
    {"r815DoisCentos", [](TNota& n) { grupo(n, 0, 100000, pct(20.5), 0, pct(7), 100, 0, 13502, 0); }, "815",
     "vICMSUFDest", divergencia, "135.00"},
    {"r816UmCento", [](TNota& n) { grupo(n, 0, 100000, pct(20.5), 0, pct(7), 100, 0, 13500, 1); }, "816", "", nenhum},
    {"r816DoisCentos", [](TNota& n) { grupo(n, 0, 100000, pct(20.5), 0, pct(7), 100, 0, 13500, 2); }, "816",
     "vICMSUFRemet", divergencia, "0.00"},
    {"r815Partilha2018",
     [](TNota& n) { emitida(n, 2018, 6, 1), grupo(n, 0, 100000, pct(20.5), 0, pct(7), 80, 0, 10800, 2700); }, "815", "",
     nenhum},
    {"r816Partilha2018Resto",
     [](TNota& n) { emitida(n, 2018, 6, 1), grupo(n, 0, 100000, pct(20.5), 0, pct(7), 80, 0, 10800, 2000); }, "816", "",
     divergencia, "27.00"},
    {"r815SemDifalAliquotaMenor", [](TNota& n) { grupo(n, 0, 100000, pct(4), 0, pct(7), 100, 0, 0, 0); }, "815", "",
     nenhum},
};

// The totals against the exact sums of the items: 798, 799, 800.
const TCasoRegra casosTotais[]{
    {"r798Igual", [](TNota& n) { comFCP(n, 2000); }, "798", "", nenhum},
    {"r798UmCento", [](TNota& n) { comFCP(n, 2000), n.totais.vFCPUFDest = valor(2001); }, "798", "vFCPUFDest", rejeicao,
     "20.00"},
    {"r799Igual", [](TNota&) {}, "799", "", nenhum},
    {"r799UmCento", [](TNota& n) { n.totais.vICMSUFDest = valor(13499); }, "799", "vICMSUFDest", rejeicao, "135.00"},
    {"r799TotalAusenteComoZero", [](TNota& n) { n.totais.vICMSUFDest = {}; }, "799", "", rejeicao, "135.00"},
    {"r800Igual", [](TNota&) {}, "800", "", nenhum},
    {"r800UmCento", [](TNota& n) { n.totais.vICMSUFRemet = valor(1); }, "800", "vICMSUFRemet", rejeicao, "0.00"},
};

// The base's method (aviso): por fora, por dentro, neither, and the destination's own rule.
const TCasoRegra casosBase[]{
    {"basePorFora", [](TNota&) {}, "base", "", nenhum},
    {"basePorDentro", [](TNota& n) { n.itens[0].difal.vBCUFDest = valor(125786); }, "base", "vBCUFDest", aviso,
     "1257.86", "por dentro"},
    {"basePorDentroUmCento", [](TNota& n) { n.itens[0].difal.vBCUFDest = valor(125787); }, "base", "", aviso, "1257.86",
     "Base calculada por dentro"},
    {"baseNenhumMetodo", [](TNota& n) { n.itens[0].difal.vBCUFDest = valor(110000); }, "base", "", aviso, "",
     "1000.00"},
    {"baseComFreteEDesconto",
     [](TNota& n) {
       n.itens[0].vFrete = valor(5000), n.itens[0].vDesc = valor(1000), n.itens[0].vIPI = valor(1000);
       n.itens[0].difal.vBCUFDest = valor(105000);
     },
     "base", "", nenhum},
    {"baseSemOFrete", [](TNota& n) { n.itens[0].vFrete = valor(5000); }, "base", "", aviso, "", "1050.00"},
    {"basePorForaParaMT", [](TNota& n) { n.ufDestinatario = "MT"; }, "base", "", aviso, "1000.00", "Decreto 649/2023"},
};

// The rates against the dated table (aviso).
const TCasoRegra casosAliquotas[]{
    {"aliquotaDaTabela", [](TNota&) {}, "aliquota", "", nenhum},
    {"aliquotaInternaDiferente", [](TNota& n) { n.itens[0].difal.pICMSUFDest = percentual(pct(19)); }, "aliquota",
     "pICMSUFDest", aviso, "20.50", "Lei 14.629/2023"},
    {"aliquotaDaDataDeEmissao",
     [](TNota& n) { emitida(n, 2024, 2, 6), n.itens[0].difal.pICMSUFDest = percentual(pct(19)); }, "aliquota",
     "pICMSUFDest", nenhum},
    {"aliquotaUltimoDiaDaAnterior", [](TNota& n) { emitida(n, 2024, 2, 6); }, "aliquota", "pICMSUFDest", aviso, "19.00",
     "Lei 14.527/2022"},
    {"aliquotaFCPDiferente", [](TNota& n) { comFCP(n, 2000); }, "aliquota", "pFCPUFDest", aviso, "0.00"},
    {"aliquotaFCPDaTabela",
     [](TNota& n) {
       n.ufDestinatario = "RJ", n.itens[0].difal.pICMSInter = percentual(pct(12));
       grupo(n, 0, 100000, pct(20), pct(2), pct(12), 100, 2000, 8000, 0);
     },
     "aliquota", "", nenhum},
    {"aliquotaSemLinha", [](TNota& n) { n.ufDestinatario = "PI"; }, "aliquota", "pICMSUFDest", aviso, "",
     "não tem linha de PI"},
};

// The totals the emitter wrote in infCpl (aviso).
const TCasoRegra casosInfCpl[]{
    {"infCplIgual",
     [](TNota& n) {
       n.infCpl = "Pedido 42. Valores totais do ICMS Interestadual: DIFAL da UF destino R$135,00 + FCP R$0,00; "
                  "DIFAL da UF Origem R$0,00.";
     },
     "infCpl", "", nenhum},
    {"infCplSemOTexto", [](TNota& n) { n.infCpl = "Pedido 42."; }, "infCpl", "", nenhum},
    {"infCplDiferente",
     [](TNota& n) {
       n.infCpl = "Valores totais do ICMS Interestadual: DIFAL da UF destino R$134,00 + FCP R$0,00; DIFAL da UF "
                  "Origem R$0,00.";
     },
     "infCpl", "infCpl", aviso, "135.00", "DIFAL da UF destino"},
    {"infCplForaDoModelo", [](TNota& n) { n.infCpl = "Valores totais do ICMS Interestadual: DIFAL 135"; }, "infCpl", "",
     aviso, ""},
};

std::string nomeDoCaso(const testing::TestParamInfo<TCasoRegra>& info) {
  return info.param.nome;
}

INSTANTIATE_TEST_SUITE_P(Regras694, RegrasCaso, testing::ValuesIn(casos694), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Regras695, RegrasCaso, testing::ValuesIn(casos695), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(RegrasInterestadual, RegrasCaso, testing::ValuesIn(casosInterestadual), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(Regras699, RegrasCaso, testing::ValuesIn(casos699), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(RegrasValores, RegrasCaso, testing::ValuesIn(casosValores), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(RegrasTotais, RegrasCaso, testing::ValuesIn(casosTotais), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(RegrasBase, RegrasCaso, testing::ValuesIn(casosBase), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(RegrasAliquotas, RegrasCaso, testing::ValuesIn(casosAliquotas), nomeDoCaso);
INSTANTIATE_TEST_SUITE_P(RegrasInfCpl, RegrasCaso, testing::ValuesIn(casosInfCpl), nomeDoCaso);

TEST(RegrasNota, notaBoaNaoTemAchados) {
  const TConferenciaNota c = confereNota(notaBoa(), {}, tabela());
  for (const TAchado& a : c.achados) {
    ADD_FAILURE() << a.regra << " " << a.campo << ": " << a.mensagem;
  }
  EXPECT_FALSE(c.temRejeicao());
  EXPECT_FALSE(c.temDivergencia());
  EXPECT_TRUE(c.itensEsperados.empty());
  EXPECT_TRUE(c.entraNaApuracao);
  EXPECT_EQ(c.encontrado.vICMSUFDest, 13500);
  EXPECT_EQ(c.esperado.vICMSUFDest, 13500);
  EXPECT_EQ(c.esperado.vFCPUFDest, 0);
  EXPECT_EQ(c.esperado.vICMSUFRemet, 0);
}

// The 12% a wrong pair of states gives, carried consistently: the law's figures use 7%.
TEST(RegrasNota, itemComAchadoTemOsCamposCorrigidos) {
  TNota n = notaBoa();
  n.itens.push_back(item(2, 50000));
  grupo(n, 0, 100000, pct(20.5), 0, pct(12), 100, 0, 8500, 0);
  grupo(n, 1, 50000, pct(20.5), 0, pct(7), 100, 0, 6750, 0);
  const TConferenciaNota c = confereNota(n, {}, tabela());
  EXPECT_TRUE(c.temRejeicao());
  ASSERT_EQ(c.itensEsperados.size(), 1u);
  EXPECT_EQ(c.itensEsperados[0].nItem, 1);
  const std::string copia = textoCopiaCampos(c.itensEsperados[0].resultado);
  EXPECT_NE(copia.find("pICMSInter=7.00\n"), std::string::npos) << copia;
  EXPECT_NE(copia.find("vICMSUFDest=135.00\n"), std::string::npos) << copia;
  EXPECT_EQ(c.encontrado.vICMSUFDest, 8500 + 6750);
  EXPECT_EQ(c.esperado.vICMSUFDest, 13500 + 6750);
}

TEST(RegrasNota, grupoAusenteTemOsCamposDaTabela) {
  TNota n = notaBoa();
  semGrupo(n);
  const TConferenciaNota c = confereNota(n, {}, tabela());
  ASSERT_EQ(c.itensEsperados.size(), 1u);
  const TResultadoDetalhado& r = c.itensEsperados[0].resultado;
  EXPECT_EQ(r.pICMSUFDest, pct(20.5));
  EXPECT_EQ(r.pICMSInter, pct(7));
  EXPECT_EQ(r.vICMSUFDest, 13500);
  EXPECT_EQ(c.encontrado.vICMSUFDest, 0);
  EXPECT_EQ(c.esperado.vICMSUFDest, 13500);
  EXPECT_TRUE(c.entraNaApuracao);
}

// Findings come as the reader's first, then item by item, then the note's totals.
TEST(RegrasNota, ordemDosAchados) {
  TNota n = notaBoa();
  n.itens.push_back(item(2, 50000));
  grupo(n, 1, 50000, pct(20.5), 0, pct(7), 100, 0, 6750, 0);
  n.itens[1].difal.pICMSInter = percentual(pct(4));      // 697 on item 2
  n.itens[0].difal.pICMSInterPart = percentual(pct(80)); // 699 on item 1
  n.totais.vICMSUFDest = valor(1);                       // 799
  const std::vector<TAchado> lidos{{2, "leiaute", "xProd", "", "", "", "Campo fora do formato do leiaute", rejeicao}};
  const TConferenciaNota c = confereNota(n, lidos, tabela());
  ASSERT_GE(c.achados.size(), 4u);
  EXPECT_EQ(c.achados.front().campo, "xProd");
  std::vector<int> itens;
  for (std::size_t i = 1; i < c.achados.size(); ++i) {
    itens.push_back(c.achados[i].nItem);
  }
  EXPECT_TRUE(std::is_sorted(itens.begin(), itens.end() - 1));
  EXPECT_EQ(itens.front(), 1);
  EXPECT_EQ(itens.back(), 0);
  EXPECT_EQ(c.achados.back().regra, "799");
}

TEST(RegrasNota, campoObrigatorioAusenteUmaVezSo) {
  TNota n = notaBoa();
  n.itens[0].difal.vBCUFDest = {};
  const TConferenciaNota proprio = confereNota(n, {}, tabela());
  ASSERT_EQ(achadosDe(proprio, "leiaute", "vBCUFDest").size(), 1u);
  EXPECT_EQ(achadosDe(proprio, "leiaute", "vBCUFDest").front()->severidade, rejeicao);
  EXPECT_TRUE(achadosDe(proprio, "815", "").empty());
  EXPECT_TRUE(achadosDe(proprio, "base", "").empty());

  const std::vector<TAchado> lidos{{1, "leiaute", "vBCUFDest", "", "", "", "ausente", rejeicao}};
  const TConferenciaNota comLeitura = confereNota(n, lidos, tabela());
  EXPECT_EQ(achadosDe(comLeitura, "leiaute", "vBCUFDest").size(), 1u);
}

// A field out of its layout type was reported by the reader: no rule leans on it.
TEST(RegrasNota, campoForaDoFormatoNaoConfere) {
  TNota n = notaBoa();
  comFCP(n, 2000);
  n.itens[0].difal.vFCPUFDest = {true, "20,00", std::nullopt};
  const TConferenciaNota c = confereNota(n, {}, tabela());
  EXPECT_TRUE(achadosDe(c, "793", "").empty());
  EXPECT_TRUE(achadosDe(c, "798", "").empty());
}

TEST(RegrasNota, antesDe2016NaoHaAchadosDeDifal) {
  TNota n = notaBoa();
  emitida(n, 2015, 12, 31);
  n.itens[0].difal.pICMSInterPart = percentual(pct(80));
  n.totais.vICMSUFDest = valor(1);
  const TConferenciaNota c = confereNota(n, {}, tabela());
  EXPECT_TRUE(c.achados.empty());
  EXPECT_FALSE(c.entraNaApuracao);
}

TEST(RegrasNota, semTabelaDizUmaVez) {
  TNota n = notaBoa();
  n.itens.push_back(item(2, 50000));
  grupo(n, 1, 50000, pct(20.5), 0, pct(7), 100, 0, 6750, 0);
  const TConferenciaNota c = confereNota(n, {}, TTabelaVigencias());
  const std::vector<const TAchado*> avisos = achadosDe(c, "aliquota", "");
  ASSERT_EQ(avisos.size(), 1u);
  EXPECT_EQ(avisos.front()->nItem, 0);
  EXPECT_EQ(avisos.front()->severidade, aviso);
}

TEST(RegrasSeveridade, textos) {
  EXPECT_EQ(textoSeveridade(rejeicao), "rejeição");
  EXPECT_EQ(textoSeveridade(divergencia), "divergência");
  EXPECT_EQ(textoSeveridade(aviso), "aviso");
}

TEST(RegrasApuracao, porDestinoEMes) {
  TApuracao apuracao;
  const auto acrescenta = [&](TNota n) { apuracao.acrescenta(n, confereNota(n, {}, tabela())); };
  acrescenta(notaBoa());
  TNota errada = notaBoa();
  grupo(errada, 0, 100000, pct(20.5), 0, pct(12), 100, 0, 8500, 0); // carries 85.00, owes 135.00
  acrescenta(errada);
  TNota abril = notaBoa();
  emitida(abril, 2026, 4, 1);
  acrescenta(abril);
  TNota entregaRJ = notaBoa();
  entregaRJ.ufEntrega = "RJ";
  grupo(entregaRJ, 0, 100000, pct(20), pct(2), pct(12), 100, 2000, 8000, 0);
  acrescenta(entregaRJ);
  TNota interna = notaBoa();
  interna.idDest = 1, interna.ufDestinatario = "SP";
  semGrupo(interna);
  acrescenta(interna);
  TNota devolucao = notaBoa();
  devolucao.tpNF = 0, devolucao.finNFe = 4;
  acrescenta(devolucao);

  const auto& linhas = apuracao.linhas();
  ASSERT_EQ(linhas.size(), 3u);
  const TLinhaApuracao& marco = linhas.at({"BA", "2026-03"});
  EXPECT_EQ(marco.notas, 2);
  EXPECT_EQ(marco.encontrado.vICMSUFDest, 13500 + 8500);
  EXPECT_EQ(marco.esperado.vICMSUFDest, 13500 + 13500);
  EXPECT_EQ(linhas.at({"BA", "2026-04"}).notas, 1);
  const TLinhaApuracao& rj = linhas.at({"RJ", "2026-03"});
  EXPECT_EQ(rj.notas, 1);
  EXPECT_EQ(rj.encontrado.vFCPUFDest, 2000);
  EXPECT_EQ(rj.esperado.vICMSUFDest, 8000);
  EXPECT_EQ(rj.esperado.vFCPUFDest, 2000);
}

} // namespace
