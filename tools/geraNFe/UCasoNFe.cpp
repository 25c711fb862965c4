#include "UCasoNFe.h"

namespace gerador {

std::string_view regraDaFalha(TFalha falha) {
  switch (falha) {
  case TFalha::nenhuma:
    return "";
  case TFalha::semGrupo:
    return "694";
  case TFalha::grupoIndevido:
    return "695";
  case TFalha::quatroPorCentoNacional:
  case TFalha::importadoSemQuatro:
    return "697";
  case TFalha::interestadualTrocada:
    return "698";
  case TFalha::partilhaDeOutroAno:
    return "699";
  case TFalha::fcpDoItem:
    return "793";
  case TFalha::difalDestinoDoItem:
    return "815";
  case TFalha::difalRemetenteDoItem:
    return "816";
  case TFalha::totalFcpUmCentavo:
    return "798";
  case TFalha::totalDestinoUmCentavo:
    return "799";
  case TFalha::totalRemetenteUmCentavo:
    return "800";
  case TFalha::baseSemMetodo:
    return "base";
  case TFalha::aliquotaInternaDiferente:
    return "aliquota";
  case TFalha::infCplDivergente:
    return "infCpl";
  case TFalha::campoForaDoLeiaute:
    return "leiaute";
  }
  return "";
}

} // namespace gerador
