#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "ULeituraData.h"

struct TCasoData {
  const char* texto;
  std::optional<int> ano, mes, dia; // all three or none
  const char* erro;
};

void PrintTo(const TCasoData& c, std::ostream* os) {
  *os << "\"" << c.texto << "\"";
}

class LeData : public testing::TestWithParam<TCasoData> {};

TEST_P(LeData, texto) {
  const TCasoData& c = GetParam();
  const TLeituraData lida = leData(c.texto);
  EXPECT_EQ(lida.erro, c.erro);
  ASSERT_EQ(lida.data.has_value(), c.ano.has_value());
  if (lida.data) {
    EXPECT_EQ(lida.data->ano, *c.ano);
    EXPECT_EQ(lida.data->mes, *c.mes);
    EXPECT_EQ(lida.data->dia, *c.dia);
  }
}

namespace {

constexpr std::nullopt_t nada = std::nullopt;

const TCasoData casosData[] = {
    // Taken exactly as typed: the start of the sharing and the years it changed, and the last day read.
    {"10/05/2015", 2015, 5, 10, ""},
    {"20/03/2017", 2017, 3, 20, ""},
    {"01/06/2018", 2018, 6, 1, ""},
    {"31/12/2099", 2099, 12, 31, ""},
    {"01/01/2000", 2000, 1, 1, ""},
    {"10052015", 2015, 5, 10, ""},
    {"  20/03/2017\t", 2017, 3, 20, ""},
    {"29/02/2028", 2028, 2, 29, ""},
    {"29/02/2000", 2000, 2, 29, ""}, // a century divisible by 400 leaps
    // With the slashes a one-digit day or month cannot be misread.
    {"1/2/2026", 2026, 2, 1, ""},
    {"01/2/2026", 2026, 2, 1, ""},
    {"9/12/2026", 2026, 12, 9, ""},
    // Days that do not exist are refused, never moved to a day that does.
    {"31/04/2026", nada, nada, nada, "Não existe o dia 31/04/2026."},
    {"29/02/2027", nada, nada, nada, "Não existe o dia 29/02/2027."},
    {"30/2/2028", nada, nada, nada, "Não existe o dia 30/02/2028."},
    {"31042026", nada, nada, nada, "Não existe o dia 31/04/2026."},
    {"32/01/2026", nada, nada, nada, "Dia 32 não existe."},
    {"00/01/2026", nada, nada, nada, "Dia 0 não existe."},
    {"15/13/2026", nada, nada, nada, "Mês 13 não existe."},
    {"15/00/2026", nada, nada, nada, "Mês 0 não existe."},
    {"01/01/1999", nada, nada, nada, "O ano vai de 2000 a 2099."},
    {"01/01/2100", nada, nada, nada, "O ano vai de 2000 a 2099."},
    // The century is never guessed.
    {"10/05/15", nada, nada, nada, "Use o ano com quatro algarismos: dd/mm/aaaa."},
    {"10/05/201", nada, nada, nada, "Use o ano com quatro algarismos: dd/mm/aaaa."},
    {"10/05/20155", nada, nada, nada, "Use a data como dd/mm/aaaa."},
    {"100/05/2015", nada, nada, nada, "Use a data como dd/mm/aaaa."},
    {"10/05/2015/", nada, nada, nada, "Use a data como dd/mm/aaaa."},
    {"100520155", nada, nada, nada, "Use a data como dd/mm/aaaa."},
    // Still being typed.
    {"10/05", nada, nada, nada, "Data incompleta: use dd/mm/aaaa."},
    {"10/05/", nada, nada, nada, "Data incompleta: use dd/mm/aaaa."},
    {"10//2015", nada, nada, nada, "Data incompleta: use dd/mm/aaaa."},
    {"/05/2015", nada, nada, nada, "Data incompleta: use dd/mm/aaaa."},
    {"1005201", nada, nada, nada, "Data incompleta: use dd/mm/aaaa."},
    {"100515", nada, nada, nada, "Data incompleta: use dd/mm/aaaa."},
    {"", nada, nada, nada, "Informe a data."},
    {"  ", nada, nada, nada, "Informe a data."},
    {"10-05-2015", nada, nada, nada, "Use só algarismos e a barra: dd/mm/aaaa."},
    {"10.05.2015", nada, nada, nada, "Use só algarismos e a barra: dd/mm/aaaa."},
    {"10 / 05 / 2015", nada, nada, nada, "Use só algarismos e a barra: dd/mm/aaaa."},
    {"-1/05/2015", nada, nada, nada, "Use só algarismos e a barra: dd/mm/aaaa."},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Casos, LeData, testing::ValuesIn(casosData));

// Every day of the years the table reads, written both ways: the days of each month, the leap years' 29 February.
TEST(LeDataCalendario, todosOsDiasDe2000a2099) {
  int dias = 0;
  for (int ano = 2000; ano <= 2099; ++ano) {
    for (int mes = 1; mes <= 12; ++mes) {
      for (int dia = 1; dia <= 31; ++dia) {
        const std::string dd = (dia < 10 ? "0" : "") + std::to_string(dia);
        const std::string mm = (mes < 10 ? "0" : "") + std::to_string(mes);
        const std::string aaaa = std::to_string(ano);
        const TLeituraData comBarras = leData(dd + "/" + mm + "/" + aaaa);
        const TLeituraData semBarras = leData(dd + mm + aaaa);
        EXPECT_EQ(comBarras.erro, semBarras.erro);
        const bool existe = comBarras.data.has_value();
        if (existe) {
          ++dias;
          EXPECT_EQ(comBarras.data->dia, dia);
          EXPECT_EQ(semBarras.data->mes, mes);
          EXPECT_EQ(semBarras.data->ano, ano);
        } else {
          EXPECT_EQ(comBarras.erro, "Não existe o dia " + dd + "/" + mm + "/" + aaaa + ".");
        }
      }
    }
  }
  EXPECT_EQ(dias, 100 * 365 + 25); // 2000 to 2096, every fourth year
}
