// An event of a note: only a cancellation the SEFAZ registered marks its note cancelled; any other event, or a
// request without its registration, is listed with what it is.
#include <array>
#include <utility>

#include "ULeituraXml.h"

namespace nfe::leitura {
namespace {

constexpr std::string_view tipoCancelamento = "110111";

// The events a seller's folder usually holds, by tpEvento.
std::string nomeEvento(std::string_view tipo) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 8> nomes{{
      {"110110", "Carta de Correção"},
      {"110111", "Cancelamento"},
      {"110112", "Cancelamento por substituição"},
      {"110140", "EPEC"},
      {"210200", "Confirmação da Operação"},
      {"210210", "Ciência da Operação"},
      {"210220", "Desconhecimento da Operação"},
      {"210240", "Operação não Realizada"},
  }};
  for (const auto& [codigo, nome] : nomes) {
    if (codigo == tipo) {
      return "Evento " + std::string(tipo) + " (" + std::string(nome) + ")";
    }
  }
  return "Evento " + std::string(tipo);
}

// Registered and linked to a note (135), registered (136), cancellation accepted after its deadline (155).
bool registrado(std::string_view cStat) {
  return cStat == "135" || cStat == "136" || cStat == "155";
}

} // namespace

void leEvento(pugi::xml_node evento, pugi::xml_node retorno, TDocumentoLido& documento) {
  std::string guarda;
  const pugi::xml_node info = filhoUnico(evento, "infEvento", true);
  const pugi::xml_node noChave = filhoUnico(info, "chNFe", true);
  const std::string chave(textoDe(noChave, guarda));
  if (!digitos(chave, 44)) {
    ilegivel("Evento com a chave de acesso fora do formato (chNFe \"" + resumo(chave) + "\").", noChave);
  }
  const pugi::xml_node noTipo = filhoUnico(info, "tpEvento", true);
  const std::string tipo(textoDe(noTipo, guarda));
  if (!digitos(tipo, 6)) {
    ilegivel("Evento com o tipo fora do formato (tpEvento \"" + resumo(tipo) + "\").", noTipo);
  }
  documento.tipo = TTipoDocumento::outroEvento;
  if (!retorno) {
    documento.motivo = tipo == tipoCancelamento
                           ? "Pedido de cancelamento sem o registro da SEFAZ (retEvento): a NF-e " + chave +
                                 " não é dada por cancelada."
                           : nomeEvento(tipo) + " da NF-e " + chave + ", sem o registro da SEFAZ: nada a conferir.";
    return;
  }
  const pugi::xml_node infoRetorno = filhoUnico(retorno, "infEvento", true);
  const std::string cStat(textoDe(filhoUnico(infoRetorno, "cStat", true), guarda));
  const pugi::xml_node chaveRetorno = filhoUnico(infoRetorno, "chNFe", false);
  const bool valeParaANota = !chaveRetorno || textoDe(chaveRetorno, guarda) == chave;
  if (tipo != tipoCancelamento) {
    documento.motivo = nomeEvento(tipo) + " da NF-e " + chave + ": nada a conferir.";
  } else if (registrado(cStat) && valeParaANota) {
    documento.tipo = TTipoDocumento::cancelamento;
    documento.chaveCancelada = chave;
    documento.motivo = "Cancelamento da NF-e " + chave + ", registrado pela SEFAZ (cStat " + cStat + ").";
  } else {
    documento.motivo = "Cancelamento não registrado pela SEFAZ (cStat " + resumo(cStat) + "): a NF-e " + chave +
                       " não é dada por cancelada.";
  }
}

} // namespace nfe::leitura
