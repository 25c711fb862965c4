#include "UVigencias.h"

#include <algorithm>
#include <utility>

namespace nfe {

TTabelaVigencias::TTabelaVigencias(std::vector<TVigencia> linhas) : linhas_(std::move(linhas)) {
  // Stable: two rows of one state starting the same day keep the order they were given in.
  std::stable_sort(linhas_.begin(), linhas_.end(), [](const TVigencia& a, const TVigencia& b) {
    return a.uf != b.uf ? a.uf < b.uf : a.inicio < b.inicio;
  });
}

const TVigencia* TTabelaVigencias::emVigor(std::string_view uf, const TData& data) const {
  const auto primeira = std::lower_bound(linhas_.begin(), linhas_.end(), uf,
                                         [](const TVigencia& linha, std::string_view u) { return linha.uf < u; });
  const auto fimDaUF = std::upper_bound(primeira, linhas_.end(), uf,
                                        [](std::string_view u, const TVigencia& linha) { return u < linha.uf; });
  // The last row of the state that had started by that day; a gap after its end means no row in force.
  const auto depois = std::upper_bound(primeira, fimDaUF, data,
                                       [](const TData& d, const TVigencia& linha) { return d < linha.inicio; });
  if (depois == primeira) {
    return nullptr;
  }
  const TVigencia& linha = *std::prev(depois);
  if (linha.fim && *linha.fim < data) {
    return nullptr;
  }
  return &linha;
}

} // namespace nfe
