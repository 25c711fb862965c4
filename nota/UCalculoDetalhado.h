// The detailed DIFAL calculation of an NF-e's ICMSUFDest group, in exact decimals: amounts are whole cents and rates
// carry four decimal places, so every figure is the one the law's rounding gives, never a binary approximation.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "UTiposExatos.h"

namespace nota {

// How vBCUFDest is built from the operation's value V.
enum class TMetodoBase {
  porFora,  // vBCUFDest = V (NT 2015.003)
  porDentro // vBCUFDest = V / (1 - (pICMSUFDest + pFCPUFDest) / 100)
};

// NF-e origin codes 0 to 8; 1, 2, 3 and 8 take 4% between states (Res. SF 13/2012).
inline constexpr int quantidadeOrigens = 9;
// The official text of each origin code, index = code.
std::string_view textoOrigem(int origem);
bool origemImportada(int origem);

// 4% for an imported origin, else 7% or 12% by the states' rule (the ES mend included). Undefined for the same state.
TPercentual aliquotaInterestadualDetalhada(int origem, std::int32_t cUFRem, std::int32_t cUFDest);

// The destination's share (pICMSInterPart) for the issue year: 40 in 2016, 60 in 2017, 80 in 2018, 100 from 2019;
// nothing before 2016 (the sharing began on 01/01/2016).
std::optional<int> percPartilhaDestDoAno(int ano);

struct TEntradaDetalhada {
  TCentavos produtos = 0;
  TCentavos frete = 0;
  TCentavos seguro = 0;
  TCentavos outras = 0;
  TCentavos ipi = 0;
  TCentavos desconto = 0;
  TPercentual pICMSUFDest = 0;
  TPercentual pFCPUFDest = 0;
  TPercentual pICMSInter = 0;
  int pICMSInterPart = 100;
  TMetodoBase metodo = TMetodoBase::porFora;
};

// Why an entry cannot be calculated; the window says it beside the field concerned.
enum class TRecusaDetalhada {
  nenhuma,
  baseNaoPositiva,    // V = products + freight + insurance + other + IPI - discount <= 0
  aliquotasPorDentro, // por dentro with pICMSUFDest + pFCPUFDest >= 100: no base exists
  baseGrandeDemais    // a result beyond the NF-e's 13v2
};

// The Portuguese message of a refusal ("" for nenhuma).
std::string_view mensagemRecusa(TRecusaDetalhada recusa);

struct TResultadoDetalhado {
  TRecusaDetalhada recusa = TRecusaDetalhada::nenhuma;
  TCentavos valorOperacao = 0; // V
  TCentavos vBCUFDest = 0;
  TCentavos vBCFCPUFDest = 0;
  TPercentual pFCPUFDest = 0;
  TPercentual pICMSUFDest = 0;
  TPercentual pICMSInter = 0;
  int pICMSInterPart = 0;
  TCentavos difal = 0;
  bool semDifal = false; // the internal rate is not above the interstate one: DIFAL 0.00
  TCentavos vFCPUFDest = 0;
  TCentavos vICMSUFDest = 0;
  TCentavos vICMSUFRemet = 0;
  TCentavos vBC = 0; // the sender's own ICMS
  TPercentual pICMS = 0;
  TCentavos vICMS = 0;
  TCentavos vNF = 0;
};

// Each value rounded once to the cent, half to even (ABNT NBR 5891), from the rounded values before it:
// vBCUFDest by the method, vBCFCPUFDest = vBCUFDest; DIFAL; vFCPUFDest; vICMSUFDest and vICMSUFRemet = DIFAL - it;
// the own ICMS; vNF = products - discount + freight + insurance + other + IPI.
// The rates are taken as lePercentual gives them (0 to 100) and pICMSInterPart from 0 to 100. Refusals are checked in
// the enum's order; a refused result holds only recusa and valorOperacao (V, or 0 when V is beyond 13v2).
TResultadoDetalhado calculaDetalhado(const TEntradaDetalhada& entrada);

// How far the DIFAL of one method is from the other's, in percent of the other (four decimals, half to even); 0 when
// the other is 0.
TPercentual variacaoPercentual(TCentavos valor, TCentavos referencia);

} // namespace nota
