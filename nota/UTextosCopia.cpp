// The texts the user pastes into the NF-e issuing module: the group's fields one per line, and the note for
// "Informações Complementares".
#include <string>

#include "UTextosCopia.h"
#include "UValorDecimal.h"

namespace nota {

std::string textoCopiaCampos(const TResultadoDetalhado& r) {
  const auto valor = [](TCentavos v) { return formataValorCopia(v, '.'); };
  const auto percentual = [](TPercentual p) { return formataPercentualExato(p, '.'); };
  return "vBCUFDest=" + valor(r.vBCUFDest) +                               //
         "\nvBCFCPUFDest=" + valor(r.vBCFCPUFDest) +                       //
         "\npFCPUFDest=" + percentual(r.pFCPUFDest) +                      //
         "\npICMSUFDest=" + percentual(r.pICMSUFDest) +                    //
         "\npICMSInter=" + percentual(r.pICMSInter) +                      //
         "\npICMSInterPart=" + percentual(r.pICMSInterPart * umPorCento) + //
         "\nvFCPUFDest=" + valor(r.vFCPUFDest) +                           //
         "\nvICMSUFDest=" + valor(r.vICMSUFDest) +                         //
         "\nvICMSUFRemet=" + valor(r.vICMSUFRemet) +                       //
         "\nvBC=" + valor(r.vBC) +                                         //
         "\npICMS=" + percentual(r.pICMS) +                                //
         "\nvICMS=" + valor(r.vICMS) +                                     //
         "\nvNF=" + valor(r.vNF);
}

std::string textoInformacoesComplementares(const TResultadoDetalhado& r) {
  return "Valores totais do ICMS Interestadual: DIFAL da UF destino R$" + formataValorCopia(r.vICMSUFDest, ',') +
         " + FCP R$" + formataValorCopia(r.vFCPUFDest, ',') + "; DIFAL da UF Origem R$" +
         formataValorCopia(r.vICMSUFRemet, ',') + ".";
}

} // namespace nota
