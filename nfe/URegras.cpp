// One note through the rules: item by item (the group's presence, its rates, its values, what the law gives), then
// the note's totals; the sums as carried and as the law gives them.
#include "URegras.h"

#include <algorithm>

#include "URegrasComuns.h"

using namespace nota;

using nota::TResultadoDetalhado;

namespace nfe {

namespace {

void acrescentaCampos(TSomasDifal& somas, const TGrupoDifal& grupo) {
  somas.vICMSUFDest += grupo.vICMSUFDest.ou0();
  somas.vFCPUFDest += grupo.vFCPUFDest.ou0();
  somas.vICMSUFRemet += grupo.vICMSUFRemet.ou0();
}

void acrescentaResultado(TSomasDifal& somas, const TResultadoDetalhado& resultado) {
  somas.vICMSUFDest += resultado.vICMSUFDest;
  somas.vFCPUFDest += resultado.vFCPUFDest;
  somas.vICMSUFRemet += resultado.vICMSUFRemet;
}

bool temAchadoDe(const std::vector<TAchado>& achados, int nItem) {
  return std::any_of(achados.begin(), achados.end(), [&](const TAchado& a) { return a.nItem == nItem; });
}

bool temSeveridade(const std::vector<TAchado>& achados, TSeveridade severidade) {
  return std::any_of(achados.begin(), achados.end(), [&](const TAchado& a) { return a.severidade == severidade; });
}

} // namespace

bool TConferenciaNota::temRejeicao() const {
  return temSeveridade(achados, TSeveridade::rejeicao);
}

bool TConferenciaNota::temDivergencia() const {
  return temSeveridade(achados, TSeveridade::divergencia);
}

TConferenciaNota confereNota(const TNota& nota, const std::vector<TAchado>& achadosLeitura,
                             const TTabelaVigencias& vigencias) {
  using namespace regras;
  TConferenciaNota r;
  r.achados = achadosLeitura;
  for (const TItemNota& item : nota.itens) {
    if (item.difal.presente) {
      acrescentaCampos(r.encontrado, item.difal);
    }
  }
  // Before the sharing began (or without a readable date, which the reader reports) there is no DIFAL to check.
  if (!nota.emissao.valida() || nota.emissao < inicioPartilha) {
    return r;
  }

  TNotaEmConferencia conferencia{nota, achadosLeitura, vigencias};
  conferencia.vigencia = vigencias.emVigor(nota.ufDestino(), nota.emissao);
  bool operacaoDifal = false;
  for (const TItemNota& item : nota.itens) {
    const std::size_t antes = conferencia.achados.size();
    TItemConferido conferido;
    conferido.nItem = item.nItem;
    conferido.situacao = confereGrupo(conferencia, item);
    switch (conferido.situacao) {
    case TSituacaoGrupo::naoSeAplica:
      break;
    case TSituacaoGrupo::presenteIndevido:
      operacaoDifal = true; // the law gives nothing here: the carried figures count as found only
      break;
    case TSituacaoGrupo::exigidoAusente:
      operacaoDifal = true;
      conferido.entradaDaLei = entradaSemGrupo(conferencia, item);
      break;
    case TSituacaoGrupo::presente: {
      operacaoDifal = true;
      TItemEmConferencia emConferencia{item};
      confereAliquotas(conferencia, emConferencia);
      confereValores(conferencia, emConferencia);
      conferido.metodo = emConferencia.metodo;
      conferido.baseCasa = emConferencia.baseCasa;
      conferido.entradaDaLei = entradaDaLei(conferencia, emConferencia);
      break;
    }
    }
    if (conferido.entradaDaLei) {
      conferido.resultado = resultadoDaLei(*conferido.entradaDaLei);
    }
    const std::optional<TResultadoDetalhado>& resultado = conferido.resultado;
    if (resultado) {
      acrescentaResultado(r.esperado, *resultado);
    } else if (conferido.situacao == TSituacaoGrupo::presente) {
      // Without the figures the law's value needs, the item's own is the best there is (its fields have findings).
      acrescentaCampos(r.esperado, item.difal);
    }
    const bool comAchado = conferencia.achados.size() > antes || temAchadoDe(achadosLeitura, item.nItem);
    if (comAchado && resultado) {
      r.itensEsperados.push_back({item.nItem, *resultado});
    }
    r.itens.push_back(std::move(conferido));
  }

  confereTotais(conferencia);
  confereInformacoesComplementares(conferencia);
  if (conferencia.conferiuAliquota && !conferencia.vigencia) {
    conferencia.acrescenta({0, "aliquota", "pICMSUFDest", "", "", "",
                            vigencias.vazia()
                                ? std::string("Sem tabela de alíquotas por data: pICMSUFDest e "
                                              "pFCPUFDest não conferidos.")
                                : "A tabela de alíquotas não tem linha de " + nota.ufDestino() + " em vigor em " +
                                      textoData(nota.emissao) + ": pICMSUFDest e pFCPUFDest não conferidos.",
                            TSeveridade::aviso});
  }
  r.achados.insert(r.achados.end(), std::make_move_iterator(conferencia.achados.begin()),
                   std::make_move_iterator(conferencia.achados.end()));
  // Returns and other incoming notes are left out: a state's own procedure gives back their DIFAL.
  r.entraNaApuracao = operacaoDifal && nota.tpNF == 1;
  return r;
}

} // namespace nfe
