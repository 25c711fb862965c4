// One document asked for by name (a window opening a file), read by the same code as the walk of a check: the same
// limits, the same reasons.
#include <system_error>

#include "UPercursoEntradas.h"

namespace fs = std::filesystem;

namespace nfe {

TLeituraEntrada leEntrada(const TEntrada& entrada) {
  if (entrada.entradaZip.empty()) {
    std::error_code erro;
    if (fs::is_directory(entrada.arquivo, erro)) {
      return {false, {}, "É uma pasta, não um arquivo."};
    }
    return leArquivoInteiro(entrada.arquivo);
  }
  TLeituraEntrada leitura{false, {}, "Não há \"" + textoUtf8Seguro(entrada.entradaZip) + "\" dentro do zip."};
  percorreZip(entrada.arquivo, [&](TEntrada&& achada, TLeitorEntrada& leitor) {
    // The zip's own reason (it does not open, its listing breaks) comes without an entry's name.
    if (achada.entradaZip.empty() || achada.entradaZip == entrada.entradaZip) {
      leitura = leitor.leTudo();
      return false;
    }
    return true;
  });
  return leitura;
}

TEntradasZip listaEntradasZip(const fs::path& arquivo) {
  TEntradasZip lista;
  percorreZip(arquivo, [&](TEntrada&& achada, TLeitorEntrada& leitor) {
    if (achada.entradaZip.empty()) {
      lista.motivo = leitor.leTudo().motivo;
      return false;
    }
    if (terminaEm<char>(achada.entradaZip, ".xml")) {
      lista.nomes.push_back(std::move(achada.entradaZip));
    }
    return true;
  });
  return lista;
}

} // namespace nfe
