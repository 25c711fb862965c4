#include "UApuracao.h"

#include <cstdio>

namespace nfe {

namespace {

std::string textoMes(const TData& data) {
  if (!data.valida()) {
    return "";
  }
  char texto[16];
  std::snprintf(texto, sizeof texto, "%04d-%02d", data.ano % 10000, data.mes % 100);
  return texto;
}

void soma(TSomasDifal& total, const TSomasDifal& parcela) {
  total.vICMSUFDest += parcela.vICMSUFDest;
  total.vFCPUFDest += parcela.vFCPUFDest;
  total.vICMSUFRemet += parcela.vICMSUFRemet;
}

} // namespace

void TApuracao::acrescenta(const TNota& nota, const TConferenciaNota& conferencia) {
  if (!conferencia.entraNaApuracao) {
    return;
  }
  TLinhaApuracao& linha = linhas_[{nota.ufDestino(), textoMes(nota.emissao)}];
  ++linha.notas;
  soma(linha.encontrado, conferencia.encontrado);
  soma(linha.esperado, conferencia.esperado);
}

} // namespace nfe
