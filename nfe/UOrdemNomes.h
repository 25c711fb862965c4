// A listing handed on in name order while holding at most one batch of names: a folder or a zip of a hundred
// thousand notes costs no more memory than one of a thousand (the listing is scanned again for each next batch).
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace nfe {

inline constexpr std::size_t loteNomes = 8192;

struct TFimListagem {
  bool continuar = true; // false when visita asked to stop
  std::string motivo;    // why the listing broke part way ("" when whole)
};

// TItem has nome (ordered by <) and ordem (its place in the scan, stable between scans: it tells equal names apart).
// escaneia(recebe) gives recebe(TItem&&) every item in any order and returns "" or why the scan broke part way (what
// it gave before still counts). visita(TItem&) returns false to stop.
template <typename TItem, typename FEscaneia, typename FVisita>
TFimListagem emOrdemDeNome(FEscaneia&& escaneia, FVisita&& visita, std::size_t lote = loteNomes) {
  const auto antes = [](const TItem& a, const TItem& b) {
    return std::tie(a.nome, a.ordem) < std::tie(b.nome, b.ordem);
  };
  std::optional<TItem> ultimo; // the last item handed on: the next scan keeps only what comes after it
  std::vector<TItem> itens;
  for (;;) {
    itens.clear();
    // A max-heap of the smallest `lote` items after `ultimo`.
    std::string motivo = escaneia([&](TItem&& item) {
      if (ultimo && !antes(*ultimo, item))
        return;
      if (itens.size() < lote) {
        itens.push_back(std::move(item));
        std::push_heap(itens.begin(), itens.end(), antes);
      } else if (antes(item, itens.front())) {
        std::pop_heap(itens.begin(), itens.end(), antes);
        itens.back() = std::move(item);
        std::push_heap(itens.begin(), itens.end(), antes);
      }
    });
    std::sort_heap(itens.begin(), itens.end(), antes);
    const bool derradeiro = itens.size() < lote;
    if (!derradeiro)
      ultimo = itens.back();
    for (auto& item : itens)
      if (!visita(item))
        return {false, {}};
    if (derradeiro)
      return {true, std::move(motivo)};
  }
}

} // namespace nfe
