// Where the generated notes' parties live: one fictional address per state, in its capital, with the capital's IBGE
// code (cMun and cMunFG must start with the state's code), a CEP in the state's range and its area code.
#pragma once

#include <string_view>

namespace gerador {

struct TLocalidade {
  std::string_view uf;
  std::string_view municipio;
  std::string_view cMun; // IBGE, seven digits
  std::string_view cep;  // eight digits
  std::string_view ddd;  // the capital's area code
};

// The capital of uf; throws std::invalid_argument for an unknown state.
const TLocalidade& localidadeDaUF(std::string_view uf);

} // namespace gerador
