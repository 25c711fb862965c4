// A note opened from disk: the file (or the zip's entry) read by the checker's own input code, then abreNota.
#include <utility>

#include "UNotaAberta.h"
#include "UPercursoEntradas.h"

using namespace nota;

namespace fs = std::filesystem;

namespace nfe {

namespace {

// The entry to open of a zip named without one: its only .xml. The reason when there is none to take.
std::string escolheEntrada(TEntrada& entrada) {
  TEntradasZip lista = listaEntradasZip(entrada.arquivo);
  if (!lista.motivo.empty()) {
    return std::move(lista.motivo);
  }
  if (lista.nomes.empty()) {
    return "O zip não tem nenhum arquivo .xml.";
  }
  if (lista.nomes.size() > 1) {
    return "O zip tem " + std::to_string(lista.nomes.size()) + " arquivos .xml: escolha qual abrir.";
  }
  entrada.entradaZip = std::move(lista.nomes.front());
  return {};
}

} // namespace

TNotaAberta abreArquivoNota(const fs::path& caminho, const std::string& entradaZip, const TTabelaVigencias& vigencias) {
  TEntrada entrada{caminho, entradaZip};
  std::string motivo;
  if (entradaZip.empty() && terminaEm<fs::path::value_type>(caminho.filename().native(), ".zip")) {
    motivo = escolheEntrada(entrada);
  }
  TNotaAberta aberta;
  if (motivo.empty()) {
    TLeituraEntrada leitura = leEntrada(entrada);
    if (leitura.lida) {
      aberta = abreNota(leitura.bytes, vigencias);
    } else {
      motivo = std::move(leitura.motivo);
    }
  }
  if (!motivo.empty()) {
    aberta.motivo = std::move(motivo);
  }
  aberta.descricao = entrada.descricao();
  return aberta;
}

} // namespace nfe
