// An issue date typed by hand, read exactly as typed: never moved to the next valid day, never completed with a
// guessed century, so that the year (and with it the share) is the one the user meant or a reason is shown.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct TDataDigitada {
  int ano = 0, mes = 0, dia = 0;
};

struct TLeituraData {
  std::optional<TDataDigitada> data;
  std::string erro; // a short Portuguese reason, "" when read
};

// dd/mm/aaaa or ddmmaaaa, blanks around ignored; with the slashes the day and the month may have one digit
// (1/2/2026 is 01/02/2026). The year has four digits, from 2000 to 2099; the day must exist in its month.
TLeituraData leData(std::string_view texto);
