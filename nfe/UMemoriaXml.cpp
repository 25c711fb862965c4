#include "UMemoriaXml.h"

#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

namespace nfe::leitura {
namespace {

// The size is kept before each block: pugixml gives a block back without it. 16 bytes keep the block aligned.
constexpr std::size_t cabecalho = 16;
// pugixml's page: 32 KB and its own header; larger blocks (a huge text) are not kept.
constexpr std::size_t menorPagina = 32 * 1024;
constexpr std::size_t maiorPagina = 40 * 1024;
// Enough pages for a note of several hundred items; 2.5 MB at most per thread.
constexpr std::size_t paginasGuardadas = 64;

// Trivially destructible on purpose: MinGW's emulated thread storage may be freed before a thread_local's destructor
// runs, so the pages go back through devolveMemoriaXml, called by each thread that read documents before it ends.
struct TPaginasLivres {
  char* blocos[paginasGuardadas];
  std::size_t quantos;
  std::size_t tamanho; // the one size kept
};

thread_local TPaginasLivres livres{};

void* aloca(std::size_t tamanho) {
  if (tamanho == livres.tamanho && livres.quantos > 0) {
    return livres.blocos[--livres.quantos] + cabecalho;
  }
  auto* bloco = static_cast<char*>(std::malloc(tamanho + cabecalho));
  if (!bloco) {
    return nullptr; // pugixml reports it as status_out_of_memory
  }
  std::memcpy(bloco, &tamanho, sizeof tamanho);
  return bloco + cabecalho;
}

void libera(void* ponteiro) {
  if (!ponteiro) {
    return;
  }
  char* bloco = static_cast<char*>(ponteiro) - cabecalho;
  std::size_t tamanho;
  std::memcpy(&tamanho, bloco, sizeof tamanho);
  if (tamanho >= menorPagina && tamanho < maiorPagina && livres.quantos < paginasGuardadas &&
      (livres.quantos == 0 || tamanho == livres.tamanho)) {
    livres.tamanho = tamanho;
    livres.blocos[livres.quantos++] = bloco;
    return;
  }
  std::free(bloco);
}

} // namespace

void devolveMemoriaXml() {
  while (livres.quantos > 0) {
    std::free(livres.blocos[--livres.quantos]);
  }
}

void usaMemoriaXml() {
  static const bool instalada = (pugi::set_memory_management_functions(aloca, libera), true);
  (void)instalada;
}

} // namespace nfe::leitura
