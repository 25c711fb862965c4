// The XML of a generated note as the SEFAZ hands it back authorized (nfeProc: the NFe with its signature, and
// protNFe), and of its cancellation event (procEventoNFe, tpEvento 110111), in the layout's element order.
// The signatures have the XML-DSig shape and size but not a valid value: nothing in the project verifies them.
#pragma once

#include <string>

#include "UNotaGerada.h"

namespace gerador {

std::string escreveNFe(const TNotaGerada& nota);
std::string escreveCancelamento(const TNotaGerada& nota);

} // namespace gerador
