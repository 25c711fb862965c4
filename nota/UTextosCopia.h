// The texts the user pastes into the NF-e issuing module, made from one detailed result.
#pragma once

#include <string>

#include "UCalculoDetalhado.h"

namespace nota {

// The "Copiar campos" text: tag=value lines, LF-separated, a point as decimal separator, in the NF-e group's order
// (vBCUFDest, vBCFCPUFDest, pFCPUFDest, pICMSUFDest, pICMSInter, pICMSInterPart, vFCPUFDest, vICMSUFDest,
// vICMSUFRemet, vBC, pICMS, vICMS, vNF); values with 2 decimals, rates as formataPercentualExato. No LF after the
// last line.
std::string textoCopiaCampos(const TResultadoDetalhado& resultado);
// The text for "Informações Complementares" (comma decimals, no grouping):
// "Valores totais do ICMS Interestadual: DIFAL da UF destino R$48,00 + FCP R$20,00; DIFAL da UF Origem R$12,00."
std::string textoInformacoesComplementares(const TResultadoDetalhado& resultado);

} // namespace nota
