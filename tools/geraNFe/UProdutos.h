// The goods the generated notes sell: a catalogue of ordinary retail products with their NCM, unit and a usual
// price, so that notes read like a shop's and not like test data.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace gerador {

struct TProduto {
  std::string_view codigo; // cProd
  std::string_view descricao;
  std::string_view ncm;
  std::string_view unidade;
  std::int64_t precoCentavos;
};

std::span<const TProduto> catalogoProdutos();

} // namespace gerador
