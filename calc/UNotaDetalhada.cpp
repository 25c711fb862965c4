/*
 * Calculates a note item by item and then totals it. calculaNota first spreads each typed
 * note-level amount over the items in proportion to their products, then runs calculaDetalhado on
 * each item with its shares, and last calls somaTotais. A refused spread ends the work before any
 * item is calculated; a refused item stays in the list but leaves the note without totals.
 */
#include "UNotaDetalhada.h"

#include <cstddef>

#include "UDivisaoExata.h"
#include "URateioNota.h"

namespace {

// A rate in ten-thousandths of a point over 100%.
constexpr TInteiro128 cemPorCento = 100 * umPorCento;

// The four note-level amounts in the order of recusasRateio, with the item's own figure each replaces.
constexpr std::array<std::optional<TCentavos> TAcrescimosNota::*, 4> acrescimos{
    &TAcrescimosNota::frete, &TAcrescimosNota::seguro, &TAcrescimosNota::outras, &TAcrescimosNota::desconto};
// This list and the next are read with the same index as acrescimos. The members share one type,
// so a swapped entry would compile and put one amount in another's place.
constexpr std::array<TCentavos TItemDetalhado::*, 4> figurasDoItem{&TItemDetalhado::frete, &TItemDetalhado::seguro,
                                                                   &TItemDetalhado::outras, &TItemDetalhado::desconto};
constexpr std::array<TCentavos TItemCalculado::*, 4> partesDoItem{&TItemCalculado::frete, &TItemCalculado::seguro,
                                                                  &TItemCalculado::outras, &TItemCalculado::desconto};

// Adds the items' rounded values and, separately, their unrounded products. With a share of 100,
// three items of 6.48 cents of difference give 18 as a sum of rounded values but 19 from the exact
// 19.44.
TTotaisNota somaTotais(const std::vector<TItemCalculado>& itens, int pICMSInterPart) {
  TTotaisNota t;
  TInteiro128 fcp = 0, destino = 0, remetente = 0, vNF = 0;
  // The exact products in cents times ten-thousandths of a point: 990 items of 13v2 stay far inside 128 bits.
  TInteiro128 fcpExato = 0;
  TInteiro128 difalExato = 0;
  for (const TItemCalculado& item : itens) {
    const TResultadoDetalhado& r = item.resultado;
    fcp += r.vFCPUFDest;
    destino += r.vICMSUFDest;
    remetente += r.vICMSUFRemet;
    vNF += r.vNF;
    fcpExato += TInteiro128{r.vBCFCPUFDest} * r.pFCPUFDest;
    if (!r.semDifal) {
      difalExato += TInteiro128{r.vBCUFDest} * (TInteiro128{r.pICMSUFDest} - r.pICMSInter);
    }
  }
  t.vFCPUFDest = static_cast<TCentavos>(fcp);
  t.vICMSUFDest = static_cast<TCentavos>(destino);
  t.vICMSUFRemet = static_cast<TCentavos>(remetente);
  t.vNF = static_cast<TCentavos>(vNF);
  t.vFCPUFDestNota = static_cast<TCentavos>(divideArredondandoPar(fcpExato, cemPorCento));
  const TInteiro128 difalNota = divideArredondandoPar(difalExato, cemPorCento);
  // The share enters before the division, so the destination part is rounded once from the exact
  // sum and not from difalNota.
  const TInteiro128 destinoNota = divideArredondandoPar(difalExato * pICMSInterPart, cemPorCento * 100);
  t.vICMSUFDestNota = static_cast<TCentavos>(destinoNota);
  // Taken as the remainder so that both parts add up to difalNota: with 19.44 cents and a share of
  // 40, 19 - 8 leaves 11, while rounding 11.664 by itself would give 12 and a total of 20.
  t.vICMSUFRemetNota = static_cast<TCentavos>(difalNota - destinoNota);
  return t;
}

} // namespace

bool TTotaisNota::arredondamentoDifere() const {
  return vFCPUFDestNota != vFCPUFDest || vICMSUFDestNota != vICMSUFDest || vICMSUFRemetNota != vICMSUFRemet;
}

TResultadoNota calculaNota(const TEntradaNota& entrada) {
  TResultadoNota resultado;
  // Kept in item order, so entry n of each spread belongs to item n.
  std::vector<TCentavos> pesos;
  pesos.reserve(entrada.itens.size());
  TInteiro128 somaProdutos = 0;
  for (const TItemDetalhado& item : entrada.itens) {
    pesos.push_back(item.produtos);
    somaProdutos += item.produtos;
  }

  // Every typed amount is tried, so that each note-level field can say what is wrong with it at once.
  std::array<std::optional<std::vector<TCentavos>>, 4> partes;
  bool recusado = false;
  for (std::size_t i = 0; i < acrescimos.size(); ++i) {
    const std::optional<TCentavos>& total = entrada.acrescimos.*acrescimos[i];
    // An amount not typed leaves partes[i] empty, which later selects the items' own figures. A
    // typed zero is still spread and replaces them with zeros.
    if (!total) {
      continue;
    }
    partes[i] = rateiaProporcional(*total, pesos);
    if (!partes[i]) {
      // The spread returns no reason, so it is inferred from the sum of products. For
      // restoNegativo: 2 cents over products of 100, 100, 100 and 0 give 1 + 1 + 1, leaving -1 for
      // the last item.
      resultado.recusasRateio[i] = somaProdutos <= 0 ? TRecusaRateio::semProdutos : TRecusaRateio::restoNegativo;
      recusado = true;
    }
  }
  if (recusado) {
    return resultado;
  }

  bool itemRecusado = false;
  resultado.itens.reserve(entrada.itens.size());
  for (std::size_t n = 0; n < entrada.itens.size(); ++n) {
    const TItemDetalhado& item = entrada.itens[n];
    TItemCalculado calculado;
    for (std::size_t i = 0; i < acrescimos.size(); ++i) {
      calculado.*partesDoItem[i] = partes[i] ? (*partes[i])[n] : item.*figurasDoItem[i];
    }
    TEntradaDetalhada e;
    e.produtos = item.produtos;
    e.frete = calculado.frete;
    e.seguro = calculado.seguro;
    e.outras = calculado.outras;
    e.ipi = item.ipi;
    e.desconto = calculado.desconto;
    e.pICMSUFDest = item.pICMSUFDest;
    e.pFCPUFDest = item.pFCPUFDest;
    e.pICMSInter = aliquotaInterestadualDetalhada(item.origem, entrada.cUFRem, entrada.cUFDest);
    e.pICMSInterPart = entrada.pICMSInterPart;
    e.metodo = entrada.metodo;
    calculado.resultado = calculaDetalhado(e);
    // The loop goes on after a refusal, so every item keeps its own result and its position.
    itemRecusado = itemRecusado || calculado.resultado.recusa != TRecusaDetalhada::nenhuma;
    resultado.itens.push_back(calculado);
  }
  if (!itemRecusado && !resultado.itens.empty()) {
    resultado.totais = somaTotais(resultado.itens, entrada.pICMSInterPart);
  }
  return resultado;
}

std::string_view mensagemRecusaRateio(TRecusaRateio recusa) {
  switch (recusa) {
  case TRecusaRateio::nenhuma:
    return "";
  case TRecusaRateio::semProdutos:
    return "Não há valor de produtos para ratear.";
  case TRecusaRateio::restoNegativo:
    return "O rateio deixaria valor negativo no último item: informe por item.";
  }
  return "";
}
