// The texts the user pastes into the NF-e issuing module, made from one item's result or from a whole note.
#pragma once

#include <string>

#include "UCalculoDetalhado.h"
#include "UNotaDetalhada.h"

namespace nota {

// The "Copiar campos" text: tag=value lines, LF-separated, a point as decimal separator, in the NF-e group's order
// (vBCUFDest, vBCFCPUFDest, pFCPUFDest, pICMSUFDest, pICMSInter, pICMSInterPart, vFCPUFDest, vICMSUFDest,
// vICMSUFRemet, vBC, pICMS, vICMS, vNF); values with 2 decimals, rates as formataPercentualExato. No LF after the
// last line.
std::string textoCopiaCampos(const TResultadoDetalhado& resultado);
// The text for "Informações Complementares" (comma decimals, no grouping):
// "Valores totais do ICMS Interestadual: DIFAL da UF destino R$48,00 + FCP R$20,00; DIFAL da UF Origem R$12,00."
std::string textoInformacoesComplementares(const TResultadoDetalhado& resultado);

// "Copiar todos os itens": for each item a line "nItem=N" (N from 1) followed by its 13 "Copiar campos" lines; then a
// line "ICMSTot" followed by vFCPUFDest=, vICMSUFDest=, vICMSUFRemet=, vNF= of the totals (the sums). LF between
// lines, a point as decimal separator, no LF after the last line. "" when the note has no totals (a refusal).
std::string textoCopiaTodosItens(const TResultadoNota& resultado);
// "Informações Complementares" from the note's totals (the sums), same wording as textoInformacoesComplementares.
std::string textoInformacoesComplementaresNota(const TTotaisNota& totais);

} // namespace nota
