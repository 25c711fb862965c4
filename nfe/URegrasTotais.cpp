// The note's DIFAL totals against the sums of its items (798, 799, 800), and the totals the emitter wrote for the
// DANFE in infCpl against them.
#include <string>

#include "URegrasComuns.h"
#include "UValorDecimal.h"

using nota::leValorMonetario;
using nota::TCentavos;

namespace nfe::regras {

namespace {

struct TTotalConferido {
  const char* regra;
  const char* tag;
  TNumeroLido TTotaisNota::*total;
  TNumeroLido TGrupoDifal::*doItem;
  const char* mensagem;
};

constexpr TTotalConferido totaisConferidos[]{
    {"798", "vFCPUFDest", &TTotaisNota::vFCPUFDest, &TGrupoDifal::vFCPUFDest, // NT 2015.003, W04c-10 (798)
     "Total vFCPUFDest difere da soma dos itens."},
    {"799", "vICMSUFDest", &TTotaisNota::vICMSUFDest, &TGrupoDifal::vICMSUFDest, // NT 2015.003, W04e-10 (799)
     "Total vICMSUFDest difere da soma dos itens."},
    {"800", "vICMSUFRemet", &TTotaisNota::vICMSUFRemet, &TGrupoDifal::vICMSUFRemet, // NT 2015.003, W04g-10 (800)
     "Total vICMSUFRemet difere da soma dos itens."}};

// The items' sum of one field, a missing one as zero ("Considerar o valor Null como sendo zero"); nothing when an
// item's is out of format.
std::optional<TCentavos> somaDosItens(const TNota& nota, TNumeroLido TGrupoDifal::*campo) {
  TCentavos soma = 0;
  for (const TItemNota& item : nota.itens) {
    if (!item.difal.presente) {
      continue;
    }
    const std::optional<TCentavos> valor = valorCampo(item.difal.*campo, false);
    if (!valor) {
      return std::nullopt;
    }
    soma += *valor;
  }
  return soma;
}

// The figure after a label of the infCpl text, with comma decimals ("48,00", "1.234,56"); nothing when not there.
std::optional<TCentavos> figuraApos(const std::string& texto, std::string_view rotulo, std::size_t& posicao) {
  const std::size_t achado = texto.find(rotulo, posicao);
  if (achado == std::string::npos) {
    return std::nullopt;
  }
  std::size_t inicio = achado + rotulo.size();
  while (inicio < texto.size() && texto[inicio] == ' ') {
    ++inicio;
  }
  std::size_t fim = inicio;
  while (fim < texto.size() && ((texto[fim] >= '0' && texto[fim] <= '9') || texto[fim] == '.' || texto[fim] == ',')) {
    ++fim;
  }
  posicao = fim;
  std::string_view numero(texto.data() + inicio, fim - inicio);
  // The sentence's own full stop after the last figure.
  while (!numero.empty() && (numero.back() == '.' || numero.back() == ',')) {
    numero.remove_suffix(1);
  }
  return leValorMonetario(numero, ',').valor;
}

} // namespace

void confereTotais(TNotaEmConferencia& conferencia) {
  const TNota& nota = conferencia.nota;
  if (!nota.totais.presente) {
    return;
  }
  for (const TTotalConferido& t : totaisConferidos) {
    const std::optional<TCentavos> total = valorCampo(nota.totais.*t.total, false);
    const std::optional<TCentavos> soma = somaDosItens(nota, t.doItem);
    if (total && soma && *total != *soma) { // exact: no tolerance on a sum
      conferencia.acrescentaValor(0, t.regra, t.tag, *total, *soma, t.mensagem, TSeveridade::rejeicao);
    }
  }
}

// NT 2015.003, item 70: the DANFE's "Informações Complementares" carry the group's totals in this sentence.
void confereInformacoesComplementares(TNotaEmConferencia& conferencia) {
  const TNota& nota = conferencia.nota;
  constexpr std::string_view prefixo = "Valores totais do ICMS Interestadual:";
  std::size_t posicao = nota.infCpl.find(prefixo);
  if (posicao == std::string::npos) {
    return;
  }
  const std::optional<TCentavos> destino = figuraApos(nota.infCpl, "DIFAL da UF destino R$", posicao);
  const std::optional<TCentavos> fcp = figuraApos(nota.infCpl, "FCP R$", posicao);
  const std::optional<TCentavos> remetente = figuraApos(nota.infCpl, "DIFAL da UF Origem R$", posicao);
  if (!destino || !fcp || !remetente) {
    conferencia.acrescenta({0, "infCpl", "infCpl", "", "", "",
                            "O texto \"Valores totais do ICMS Interestadual\" de infCpl não segue o modelo "
                            "(DIFAL da UF destino R$… + FCP R$…; DIFAL da UF Origem R$…).",
                            TSeveridade::aviso});
    return;
  }
  // Against the note's totals; without ICMSTot, against the items' sums.
  const struct {
    TCentavos figura;
    TNumeroLido TTotaisNota::*total;
    TNumeroLido TGrupoDifal::*doItem;
    const char* mensagem;
  } figuras[]{{*destino, &TTotaisNota::vICMSUFDest, &TGrupoDifal::vICMSUFDest,
               "O DIFAL da UF destino em infCpl difere do total vICMSUFDest."},
              {*fcp, &TTotaisNota::vFCPUFDest, &TGrupoDifal::vFCPUFDest, "O FCP em infCpl difere do total vFCPUFDest."},
              {*remetente, &TTotaisNota::vICMSUFRemet, &TGrupoDifal::vICMSUFRemet,
               "O DIFAL da UF Origem em infCpl difere do total vICMSUFRemet."}};
  for (const auto& f : figuras) {
    const std::optional<TCentavos> total =
        nota.totais.presente ? valorCampo(nota.totais.*f.total, false) : somaDosItens(nota, f.doItem);
    if (total && f.figura != *total) {
      conferencia.acrescentaValor(0, "infCpl", "infCpl", f.figura, *total, f.mensagem, TSeveridade::aviso);
    }
  }
}

} // namespace nfe::regras
