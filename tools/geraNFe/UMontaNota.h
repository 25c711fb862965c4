// From a case to a note with every value computed: the items' values, the ICMSUFDest groups by the calculator's exact
// core, the totals summed from the items, the key and the authorization, then the case's fault, if any.
#pragma once

#include <cstdint>

#include "UCasoNFe.h"
#include "UNotaGerada.h"

namespace gerador {

// semente fixes what the case leaves open (the consumer, cNF, the protocol, the signature's filler).
// Throws std::invalid_argument when the case cannot be a note (an unknown state, a date out of form, a refused
// calculation).
TNotaGerada montaNota(const TCaso& caso, std::uint64_t semente);

} // namespace gerador
