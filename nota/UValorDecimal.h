// Money and rate texts read and written digit by digit, with the decimal separator always a parameter: what the user
// typed becomes the exact number of cents or ten-thousandths, and back.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "UTiposExatos.h"

namespace nota {

// A money text as users type it: "1.234.567,89", "1234567,89", or "1234567.89" when the decimal separator is the
// point; at most 13 integer digits and 2 decimals; blanks around are ignored. The other separator (the one that is not
// decimal) may only group thousands. The error is a short Portuguese reason to show beside the field.
struct TLeituraValor {
  std::optional<TCentavos> valor;
  std::string erro;
};
TLeituraValor leValorMonetario(std::string_view texto, char separadorDecimal);

// A rate text from 0 to 100 with at most four decimals ("18", "20,5", "17.0000" under a point separator).
struct TLeituraPercentual {
  std::optional<TPercentual> valor;
  std::string erro;
};
TLeituraPercentual lePercentual(std::string_view texto, char separadorDecimal);

// "1.234.567,89" (the separators of the regional settings: decimal and the other one for thousands).
std::string formataValorAgrupado(TCentavos valor, char separadorDecimal);
// "1234567,89": what the NF-e module takes, no grouping, no currency.
std::string formataValorCopia(TCentavos valor, char separadorDecimal);
// A percentage with 2 to 4 decimals, as many as needed: "18,00", "20,50", "0,0001".
std::string formataPercentualExato(TPercentual valor, char separadorDecimal);

} // namespace nota
