// Which base method a destination state asks for: a hint with its source, since the calculator never chooses it.
#pragma once

#include <string_view>

namespace nota {

// The one-line hint under the method choice for a destination state, with its source (one table, a row per state
// that has a rule of its own; the others get "Confirme com a SEFAZ de destino qual método ela exige.").
std::string_view dicaMetodoDestino(std::string_view uf);

} // namespace nota
