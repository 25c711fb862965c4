#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <tuple>

#include "Separador.h"
#include "UTextoValor.h"

namespace {

struct TCasoFormato {
  long double valor;
  std::string texto; // written with a comma
};

const TCasoFormato formatos[] = {
    {1000, "1000,00"}, // no grouping
    {18, "18,00"},
    {2.5, "2,50"},
    {0.04, "0,04"},
    {0.125, "0,13"}, // a half goes away from zero in the text
    {0.005, "0,01"},
    {0.004, "0,00"},
    {-0.004, "0,00"}, // shows zero: no sign
    {-0.005, "-0,01"},
    {2.675, "2,67"}, // the double lies just below 2.675
    {1.005, "1,00"}, // and just below 1.005
    {9.995, "9,99"},
    {0.999, "1,00"},
    {0.0999, "0,10"},
    {1234567.891, "1234567,90"}, // eight significant digits
    {999999.995, "999999,99"},
    {9999999.995, "10000000,00"}, // carry through nines
    {12345678, "12345678,00"},
    {99999999, "99999999,00"},
    {99999999.4, "99999999,00"},
    {99999999.5, "1E08"}, // from half a unit below one hundred million
    {100000000, "1E08"},
    {112345678, "1,1234568E08"},
    {199999998, "2E08"},
    {-150000000, "-1,5E08"},
    {123456789012.0, "1,2345679E11"},
    {1e300, "1E300"},
    {1e-300, "0,00"},
    {0, "0,00"},
    {-0.0, "0,00"},
    {-3.2, "-3,20"},
    {1050, "1050,00"},
    {0.01, "0,01"},
    {-0.01, "-0,01"},
    // Extended values: judged on the 18-digit expansion, not on the exact value.
    {0.004999999999999999996L, "0,01"},
    {0.00499999999999999996L, "0,00"},
    {1.004999999999999999996L, "1,01"}, // the expansion's rounding carries into the decision digit
    {1.00499999999999999L, "1,00"},
    {123456.784999999999999L, "123456,79"},
    {1e4000L, "1E4000"},
    {std::numeric_limits<long double>::denorm_min(), "0,00"},
    {std::numeric_limits<long double>::max(), "1,1897315E4932"},
};

} // namespace

class FormataValor : public testing::TestWithParam<std::tuple<TCasoFormato, char>> {};

TEST_P(FormataValor, texto) {
  const auto& [caso, separador] = GetParam();
  EXPECT_EQ(formataValor(caso.valor, separador), comSeparador(caso.texto, separador))
      << static_cast<double>(caso.valor);
}

INSTANTIATE_TEST_SUITE_P(Casos, FormataValor, testing::Combine(testing::ValuesIn(formatos), testing::Values(',', '.')));

TEST(FormataValor, naoNumerosNaoQuebram) {
  EXPECT_EQ(formataValor(std::numeric_limits<long double>::infinity(), ','), "INF");
  EXPECT_EQ(formataValor(-std::numeric_limits<long double>::infinity(), ','), "-INF");
  EXPECT_EQ(formataValor(std::numeric_limits<long double>::quiet_NaN(), ','), "NAN");
}

class FormataMoedaEPercentual : public testing::TestWithParam<char> {};

TEST_P(FormataMoedaEPercentual, textos) {
  const char s = GetParam();
  EXPECT_EQ(formataMoeda(1050, s), comSeparador("R$ 1050,00", s));
  EXPECT_EQ(formataMoeda(-3.2, s), comSeparador("R$ -3,20", s));
  EXPECT_EQ(formataMoeda(199999998, s), "R$ 2E08");
  EXPECT_EQ(formataPercentual(18, s), comSeparador("18,00%", s));
  EXPECT_EQ(formataPercentual(2.5, s), comSeparador("2,50%", s));
  // The text rule and the cent rule part ways on an exact half cent.
  EXPECT_EQ(formataMoeda(0.125, s), comSeparador("R$ 0,13", s));
  EXPECT_EQ(formataMoeda(arredondaCentavos(0.125), s), comSeparador("R$ 0,12", s));
}

INSTANTIATE_TEST_SUITE_P(Separadores, FormataMoedaEPercentual, testing::Values(',', '.'), nomeSeparador);

struct TCasoCentavos {
  double valor;
  long long centavos;
  std::string texto;
};

class ArredondaCentavos : public testing::TestWithParam<TCasoCentavos> {};

TEST_P(ArredondaCentavos, metadeParaOPar) {
  const long double arredondado = arredondaCentavos(GetParam().valor);
  EXPECT_EQ(arredondado, static_cast<long double>(GetParam().centavos) * 0.01L);
  EXPECT_EQ(formataValor(arredondado, ','), GetParam().texto);
}

INSTANTIATE_TEST_SUITE_P(Casos, ArredondaCentavos,
                         testing::Values(TCasoCentavos{37.0368, 3704, "37,04"}, TCasoCentavos{24.6912, 2469, "24,69"},
                                         TCasoCentavos{0.125, 12, "0,12"}, TCasoCentavos{0.375, 38, "0,38"},
                                         TCasoCentavos{0.625, 62, "0,62"}, TCasoCentavos{-0.125, -12, "-0,12"},
                                         TCasoCentavos{0.005, 1, "0,01"},   // stored a little above the half
                                         TCasoCentavos{1.005, 100, "1,00"}, // stored a little below
                                         TCasoCentavos{2.675, 267, "2,67"}, TCasoCentavos{110, 11000, "110,00"},
                                         TCasoCentavos{-0.001, 0, "0,00"},
                                         TCasoCentavos{999999.995, 99999999, "999999,99"}));
