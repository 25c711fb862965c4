// The detailed DIFAL calculation of an NF-e's ICMSUFDest group, in exact decimals: amounts are whole cents and rates
// carry four decimal places, so every figure is the one the law's rounding gives, never a binary approximation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Money in whole cents.
using TCentavos = std::int64_t;
// A percentage in ten-thousandths of a point: 18% is 180000, 20.5% is 205000, 0.0001% is 1.
using TPercentual = std::int64_t;

inline constexpr TPercentual umPorCento = 10000;
// The NF-e's 13v2: thirteen integer digits, two decimals.
inline constexpr TCentavos maiorValorNFe = 999'999'999'999'999;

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

// A money text as users type it: "1.234.567,89", "1234567,89", or "1234567.89" when the decimal separator is the
// point; at most 13 integer digits and 2 decimals; blanks around are ignored. The other separator (the one that is not
// decimal) may only group thousands. The error is a short Portuguese reason to show beside the field.
struct TLeituraValor {
  std::optional<TCentavos> valor;
  std::string erro;
};
TLeituraValor leValorMonetario(std::string_view texto, char separadorDecimal);

// A rate text from 0 to 100 with at most four decimals ("18", "20,5", "17.0000" under a point separator).
struct TLeituraPercentual {
  std::optional<TPercentual> valor;
  std::string erro;
};
TLeituraPercentual lePercentual(std::string_view texto, char separadorDecimal);

// "1.234.567,89" (the separators of the regional settings: decimal and the other one for thousands).
std::string formataValorAgrupado(TCentavos valor, char separadorDecimal);
// "1234567,89": what the NF-e module takes, no grouping, no currency.
std::string formataValorCopia(TCentavos valor, char separadorDecimal);
// A percentage with 2 to 4 decimals, as many as needed: "18,00", "20,50", "0,0001". Beside UTextoValor.h's
// formataPercentual(long double, char), a plain int argument is ambiguous: pass a TPercentual.
std::string formataPercentual(TPercentual valor, char separadorDecimal);

// The "Copiar campos" text: tag=value lines, LF-separated, a point as decimal separator, in the NF-e group's order
// (vBCUFDest, vBCFCPUFDest, pFCPUFDest, pICMSUFDest, pICMSInter, pICMSInterPart, vFCPUFDest, vICMSUFDest,
// vICMSUFRemet, vBC, pICMS, vICMS, vNF); values with 2 decimals, rates as formataPercentual. No LF after the last line.
std::string textoCopiaCampos(const TResultadoDetalhado& resultado);
// The text for "Informações Complementares" (comma decimals, no grouping):
// "Valores totais do ICMS Interestadual: DIFAL da UF destino R$48,00 + FCP R$20,00; DIFAL da UF Origem R$12,00."
std::string textoInformacoesComplementares(const TResultadoDetalhado& resultado);

// How far the DIFAL of one method is from the other's, in percent of the other (four decimals, half to even); 0 when
// the other is 0.
TPercentual variacaoPercentual(TCentavos valor, TCentavos referencia);

// The one-line hint under the method choice for a destination state, with its source (one table, a row per state
// that has a rule of its own; the others get "Confirme com a SEFAZ de destino qual método ela exige.").
std::string_view dicaMetodoDestino(std::string_view uf);
