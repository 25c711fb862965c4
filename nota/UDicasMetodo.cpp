// The hint under the method choice: one row per destination state that has a rule of its own, with its source.
#include <array>
#include <string_view>

#include "UDicasMetodo.h"

namespace nota {

namespace {

struct TDicaMetodo {
  std::string_view uf;
  std::string_view dica;
};

constexpr std::array<TDicaMetodo, 2> dicasMetodo{{
    {"MT", "A SEFAZ-MT aplica o cálculo por dentro desde 28/03/2024 (Decreto 649/2023; NT 001/2024)."},
    {"TO", "Lei 1.287/2001, art. 22, XVII, § 9º: base única com a alíquota interna do destino."},
}};

} // namespace

std::string_view dicaMetodoDestino(std::string_view uf) {
  for (const TDicaMetodo& linha : dicasMetodo) {
    if (linha.uf == uf) {
      return linha.dica;
    }
  }
  return "Confirme com a SEFAZ de destino qual método ela exige.";
}

} // namespace nota
