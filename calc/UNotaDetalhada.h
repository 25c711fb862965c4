// A note of several items: each item's ICMSUFDest group calculated on its own, the note-level freight, insurance,
// other charges and discount spread over the items, and the note's totals as the sums of the items' rounded values,
// beside what rounding the whole note at once would have given.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "UCalculoDetalhado.h"

struct TItemDetalhado { // one item, as the window hands it over (already parsed)
  int origem = 0;       // 0 to 8
  TCentavos produtos = 0, ipi = 0, frete = 0, seguro = 0, outras = 0, desconto = 0; // the item's own figures
  TPercentual pICMSUFDest = 0, pFCPUFDest = 0;
};

struct TAcrescimosNota { // typed once for the whole note; nullopt = not typed: the items' own figures stand
  std::optional<TCentavos> frete, seguro, outras, desconto;
};

struct TEntradaNota {
  std::int32_t cUFRem = 0, cUFDest = 0;
  int pICMSInterPart = 100;
  TMetodoBase metodo = TMetodoBase::porFora;
  TAcrescimosNota acrescimos;
  std::vector<TItemDetalhado> itens; // 1 to 990
};

enum class TRecusaRateio { nenhuma, semProdutos, restoNegativo };

struct TItemCalculado {
  TCentavos frete = 0, seguro = 0, outras = 0, desconto = 0; // what goes into vFrete, vSeg, vOutro, vDesc
  TResultadoDetalhado resultado;                             // calculaDetalhado of the item (recusa per item)
};

struct TTotaisNota {
  // ICMSTot: the sums of the items' rounded values (only when no item is refused).
  TCentavos vFCPUFDest = 0, vICMSUFDest = 0, vICMSUFRemet = 0, vNF = 0;
  // What rounding the whole note at once would have given: each total rounded once from the exact sum of the
  // items' unrounded products (vBCFCPUFDest*pFCPUFDest/100; DIFAL = vBCUFDest*(pICMSUFDest-pICMSInter)/100 where
  // positive, its destination share, the rest for the sender).
  TCentavos vFCPUFDestNota = 0, vICMSUFDestNota = 0, vICMSUFRemetNota = 0;
  bool arredondamentoDifere() const; // any of the three differs from its sum
};

struct TResultadoNota {
  // The spread of each note-level amount that was typed, refused when it cannot be spread (the window says why beside
  // that note-level field): index 0 frete, 1 seguro, 2 outras, 3 desconto.
  std::array<TRecusaRateio, 4> recusasRateio{};
  std::vector<TItemCalculado> itens; // empty when a spread was refused
  std::optional<TTotaisNota> totais; // nullopt when a spread or an item was refused (or there is no item)
};

// Each item gets the interstate rate of its origin, aliquotaInterestadualDetalhada(origem, cUFRem, cUFDest), and the
// note's share and method.
TResultadoNota calculaNota(const TEntradaNota& entrada);
// Portuguese, one sentence ("" for nenhuma).
std::string_view mensagemRecusaRateio(TRecusaRateio recusa);

// "Copiar todos os itens": for each item a line "nItem=N" (N from 1) followed by its 13 "Copiar campos" lines; then a
// line "ICMSTot" followed by vFCPUFDest=, vICMSUFDest=, vICMSUFRemet=, vNF= of the totals (the sums). LF between
// lines, a point as decimal separator, no LF after the last line. "" when the note has no totals (a refusal).
std::string textoCopiaTodosItens(const TResultadoNota& nota);
// "Informações Complementares" from the note's totals (the sums), same wording as textoInformacoesComplementares.
std::string textoInformacoesComplementaresNota(const TTotaisNota& totais);
