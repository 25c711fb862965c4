#include "UCasosNomeados.h"

#include <utility>

using nota::TMetodoBase;
using nota::TPercentual;
using nota::umPorCento;

namespace gerador {

namespace {

// A rate written as the law does: pontos(20, 50) is 20,50 %.
constexpr TPercentual pontos(int inteiro, int centesimos = 0) {
  return inteiro * umPorCento + centesimos * 100;
}

constexpr std::int64_t unidades(int quantidade) {
  return quantidade * 10000;
}

TItemCaso item(int produto, int quantidade = 1) {
  TItemCaso i;
  i.produto = produto;
  i.qCom = unidades(quantidade);
  return i;
}

TItemCaso importado(int produto, int orig) {
  TItemCaso i = item(produto);
  i.orig = orig;
  return i;
}

// An interstate sale from SP to a final consumer who pays no ICMS, por fora: what most cases vary.
TCaso venda(std::string nome, std::string descricao, std::string ufDestinatario, std::string dhEmi, TPercentual interna,
            TPercentual fcp, std::vector<TItemCaso> itens) {
  TCaso c;
  c.nome = std::move(nome);
  c.descricao = std::move(descricao);
  c.ufDestinatario = std::move(ufDestinatario);
  c.dhEmi = std::move(dhEmi);
  c.pICMSUFDest = interna;
  c.pFCPUFDest = fcp;
  c.itens = std::move(itens);
  return c;
}

TCaso comFalha(TCaso caso, TFalha falha) {
  caso.falha = falha;
  return caso;
}

// A note of many items with every value of the operation's V in use.
std::vector<TItemCaso> itensVariados(int quantidade) {
  std::vector<TItemCaso> itens;
  for (int i = 0; i < quantidade; ++i) {
    TItemCaso it = item(i % 32, 1 + i % 3);
    it.vFrete = i % 2 == 0 ? 1590 + i * 7 : 0;
    it.vSeg = i % 5 == 0 ? 350 : 0;
    it.vOutro = i % 7 == 3 ? 1200 : 0;
    it.vDesc = i % 4 == 1 ? 2500 + i : 0;
    it.pIPI = i % 6 == 2 ? pontos(10) : 0;
    it.orig = i % 9 == 4 ? 2 : 0;
    itens.push_back(it);
  }
  return itens;
}

TCaso devolucao(std::string nome, std::string descricao) {
  TCaso c = venda(std::move(nome), std::move(descricao), "MG", "2019-02-11T15:42:10-02:00", pontos(18), 0,
                  {item(2), item(10, 2)});
  c.tpNF = 0;
  c.finNFe = 4;
  c.dhEmiReferenciada = "2018-11-20T10:05:00-02:00";
  return c;
}

std::vector<TCaso> monta() {
  std::vector<TCaso> casos;
  // Notes that pass every rule.
  casos.push_back(venda("porFora1Item", "SP para MG, 12 %, um item, por fora", "MG", "2025-03-10T10:15:00-03:00",
                        pontos(18), 0, {item(0)}));
  casos.push_back(venda("porForaVariosItens", "SP para GO, 7 %, seis itens com frete, seguro, outras, desconto e IPI",
                        "GO", "2025-05-12T09:30:00-03:00", pontos(19), 0, itensVariados(6)));
  TCaso dentro = venda("porDentroMT", "SP para MT, 7 %, base por dentro", "MT", "2025-06-03T14:01:00-03:00", pontos(17),
                       0, {item(3, 2), item(12), item(20)});
  dentro.metodo = TMetodoBase::porDentro;
  casos.push_back(dentro);
  const TCaso fcpRJ = venda("fcpRJ", "SP para RJ, 20 % e FCP de 2 %", "RJ", "2025-04-15T11:20:00-03:00", pontos(20),
                            pontos(2), {item(1), item(11, 3)});
  casos.push_back(fcpRJ);
  casos.push_back(venda("importado4", "SP para MG, origem 1: 4 %", "MG", "2025-07-21T16:45:00-03:00", pontos(18), 0,
                        {importado(6, 1)}));
  casos.push_back(venda("importadoMisto", "SP para PE: um item importado a 4 % e um nacional a 7 %", "PE",
                        "2025-07-22T08:05:00-03:00", pontos(20, 50), 0, {importado(13, 2), item(14)}));
  casos.push_back(devolucao("devolucao2018", "devolução em 2019 de venda de 2018: partilha de 80 % do ano da nota "
                                             "referenciada"));
  TCaso entrega = venda("entregaOutroEstado", "comprador em MG, entrega na BA: destino BA, 7 % e 20,5 %", "MG",
                        "2025-08-05T13:13:00-03:00", pontos(20, 50), 0, {item(21), item(22)});
  entrega.ufEntrega = "BA";
  casos.push_back(entrega);
  casos.push_back(venda("partilha2016", "SP para MG em 2016: 40 % ao destino, 60 % ao remetente", "MG",
                        "2016-09-12T10:00:00-03:00", pontos(18), 0, {item(4), item(9)}));
  casos.push_back(venda("partilha2018RJ", "SP para RJ em 2018: 80 % ao destino, FCP de 2 %", "RJ",
                        "2018-06-18T17:30:00-03:00", pontos(18), pontos(2), {item(16)}));
  TCaso simples = venda("simplesNacional", "emitente do Simples Nacional (CRT 1, CSOSN 102) com o grupo", "MG",
                        "2025-02-14T12:00:00-03:00", pontos(18), 0, {item(18), item(23, 4)});
  simples.crt = 1;
  casos.push_back(simples);
  TCaso simplesSemGrupo = venda("simplesNacionalSemGrupo", "Simples Nacional sem o grupo: exceção da regra 694", "MG",
                                "2025-02-17T09:45:00-03:00", pontos(18), 0, {item(19)});
  simplesSemGrupo.crt = 1;
  simplesSemGrupo.semGrupoPorExcecao = true;
  casos.push_back(simplesSemGrupo);
  TItemCaso isento = item(29);
  isento.icms = TIcms::icms40;
  casos.push_back(venda("itemIsento", "um item tributado com o grupo e um isento (ICMS40) sem ele", "MG",
                        "2025-06-16T10:30:00-03:00", pontos(18), 0, {item(15), isento}));
  TCaso doParana = venda("emitentePR", "PR para SP: 12 % entre Sul e Sudeste", "SP", "2025-03-20T10:40:00-03:00",
                         pontos(18), 0, {item(5)});
  doParana.ufEmitente = "PR";
  casos.push_back(doParana);
  TCaso doEspiritoSanto = venda("emitenteES", "ES para BA: 12 %, o ES remetente fica fora dos 7 %", "BA",
                                "2025-04-02T09:00:00-03:00", pontos(20, 50), 0, {item(26)});
  doEspiritoSanto.ufEmitente = "ES";
  casos.push_back(doEspiritoSanto);
  casos.push_back(venda("cinquentaItens", "SP para BA, cinquenta itens", "BA", "2025-11-17T19:22:00-03:00",
                        pontos(20, 50), 0, itensVariados(50)));
  TCaso cancelada = venda("cancelada", "nota cancelada: o evento 110111 vai ao lado", "MG", "2025-09-09T10:10:00-03:00",
                          pontos(18), 0, {item(7)});
  cancelada.cancelada = true;
  casos.push_back(cancelada);
  TCaso zipES = venda("zipadaES", "dentro de um zip: SP para ES, 7 %", "ES", "2025-10-06T11:11:00-03:00", pontos(17), 0,
                      {item(24), item(25)});
  zipES.zip = "notas-2025-10";
  casos.push_back(zipES);
  TCaso zipDF = venda("zipadaDFCancelada", "dentro de um zip, com seu cancelamento: SP para DF, 7 %", "DF",
                      "2025-10-20T15:00:00-03:00", pontos(20), 0, {item(27)});
  zipDF.zip = "notas-2025-10";
  zipDF.cancelada = true;
  casos.push_back(zipDF);

  // One note per rule that breaks it.
  const TCaso base = venda("", "", "MG", "2025-03-11T10:00:00-03:00", pontos(18), 0, {item(0), item(10)});
  const auto falha = [&base](std::string nome, std::string descricao, TFalha f) {
    TCaso c = base;
    c.nome = std::move(nome);
    c.descricao = std::move(descricao);
    return comFalha(c, f);
  };
  casos.push_back(
      falha("falhaSemGrupo", "sem ICMSUFDest numa venda a não contribuinte de outro estado", TFalha::semGrupo));
  TCaso semGrupo2022 =
      falha("falhaSemGrupo2022", "sem ICMSUFDest em 2022, quando a SEFAZ não rejeitava", TFalha::semGrupo);
  semGrupo2022.dhEmi = "2022-11-10T10:00:00-03:00";
  casos.push_back(semGrupo2022);
  casos.push_back(
      falha("falhaGrupoIndevido", "ICMSUFDest numa venda a contribuinte do ICMS (indIEDest 1)", TFalha::grupoIndevido));
  casos.push_back(falha("falhaQuatroPorCentoNacional", "4 % com origem nacional (0)", TFalha::quatroPorCentoNacional));
  casos.push_back(
      falha("falhaImportadoSemQuatro", "origem 1 com os 12 % do par de estados", TFalha::importadoSemQuatro));
  casos.push_back(
      falha("falhaInterestadualTrocada", "7 % de SP para MG, onde o par dá 12 %", TFalha::interestadualTrocada));
  TCaso pelaEntrega = comFalha(entrega, TFalha::interestadualTrocada);
  pelaEntrega.nome = "falhaInterestadualPeloDestinatario";
  pelaEntrega.descricao = "entrega na BA com os 12 % do destinatário em MG";
  casos.push_back(pelaEntrega);
  casos.push_back(falha("falhaPartilhaDeOutroAno", "partilha de 80 % em 2025", TFalha::partilhaDeOutroAno));
  casos.push_back(comFalha(devolucao("falhaPartilhaDevolucao", "devolução de nota de 2018 com a partilha de 2019"),
                           TFalha::partilhaDeOutroAno));
  TCaso fcp = fcpRJ;
  fcp.nome = "falhaFcpDoItem";
  fcp.descricao = "vFCPUFDest do item 1 dez centavos acima da fórmula";
  casos.push_back(comFalha(fcp, TFalha::fcpDoItem));
  casos.push_back(falha("falhaDifalDestino", "vICMSUFDest do item 1 dez centavos abaixo, o remetente com o resto",
                        TFalha::difalDestinoDoItem));
  casos.push_back(
      falha("falhaDifalRemetente", "vICMSUFRemet do item 1 dez centavos acima do resto", TFalha::difalRemetenteDoItem));
  fcp.nome = "falhaTotalFcp";
  fcp.descricao = "ICMSTot/vFCPUFDest um centavo acima da soma dos itens";
  casos.push_back(comFalha(fcp, TFalha::totalFcpUmCentavo));
  casos.push_back(falha("falhaTotalDestino", "ICMSTot/vICMSUFDest um centavo acima da soma dos itens",
                        TFalha::totalDestinoUmCentavo));
  casos.push_back(falha("falhaTotalRemetente", "ICMSTot/vICMSUFRemet um centavo acima da soma dos itens",
                        TFalha::totalRemetenteUmCentavo));
  casos.push_back(falha("falhaBaseSemMetodo", "vBCUFDest do item 1 um real acima de V: nem por fora nem por dentro",
                        TFalha::baseSemMetodo));
  casos.push_back(falha("falhaAliquotaInterna", "pICMSUFDest de 19 % para MG, cuja tabela dá 18 %",
                        TFalha::aliquotaInternaDiferente));
  casos.push_back(
      falha("falhaInfCpl", "infCpl com o DIFAL do destino um real acima do total", TFalha::infCplDivergente));
  casos.push_back(
      falha("falhaForaDoLeiaute", "vICMSUFRemet escrito \"0.0\", fora do 13v2 do leiaute", TFalha::campoForaDoLeiaute));

  std::int64_t numero = 1001;
  for (TCaso& c : casos) {
    c.nNF = numero++;
  }
  return casos;
}

} // namespace

const std::vector<TCaso>& casosNomeados() {
  static const std::vector<TCaso> casos = monta();
  return casos;
}

} // namespace gerador
