#include "UGeradorNFe.h"

#include "UCasosNomeados.h"
#include "UEscreveNFe.h"
#include "UMontaNota.h"
#include "USorteio.h"

namespace gerador {

namespace {

// casos.csv: a line per case for people and scripts (UTF-8, ';', the expected rule empty for a clean note).
std::string indiceDosCasos(const std::vector<TCaso>& casos) {
  std::string csv = "caso;arquivo;regra;cancelada;descricao\n";
  for (const TCaso& c : casos) {
    const std::string arquivo = c.zip.empty() ? c.nome + ".xml" : c.zip + ".zip";
    csv += c.nome + ";" + arquivo + ";" + std::string(regraDaFalha(c.falha)) + ";" + (c.cancelada ? "sim" : "não") +
           ";" + c.descricao + "\n";
  }
  return csv;
}

} // namespace

TCasoGerado geraCaso(const TCaso& caso, std::uint64_t semente) {
  TCasoGerado gerado;
  gerado.nota = montaNota(caso, semente);
  gerado.xml = escreveNFe(gerado.nota);
  if (caso.cancelada) {
    gerado.xmlCancelamento = escreveCancelamento(gerado.nota);
  }
  return gerado;
}

TCasoGerado geraCaso(const TCaso& caso) {
  return geraCaso(caso, sementeDoTexto(caso.nome));
}

std::vector<TDocumentoGerado> documentosDosCasos() {
  const std::vector<TCaso>& casos = casosNomeados();
  std::vector<TDocumentoGerado> documentos;
  for (const TCaso& caso : casos) {
    TCasoGerado gerado = geraCaso(caso);
    const std::string pasta = caso.zip.empty() ? "" : caso.dhEmi.substr(0, 7) + "/";
    const std::string zip = caso.zip.empty() ? "" : caso.zip + ".zip";
    documentos.push_back({pasta + caso.nome + ".xml", zip, std::move(gerado.xml)});
    if (caso.cancelada) {
      documentos.push_back({pasta + caso.nome + "-cancelamento.xml", zip, std::move(gerado.xmlCancelamento)});
    }
  }
  documentos.push_back({"casos.csv", "", indiceDosCasos(casos)});
  return documentos;
}

} // namespace gerador
