#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <tuple>

#include "Separador.h"
#include "UTextoValor.h"

namespace {

struct TCasoAceito {
  std::string texto; // written with a comma
  double valor;
};

const TCasoAceito aceitos[] = {
    {"12,5", 12.5},
    {"1e3", 1000},
    {" 12", 12},
    {",", 0},
    {"1050,00", 1050},
    {"-12,5", -12.5},
    {"+7", 7},
    {"12   ", 12},
    {"  1,5E2  ", 150},
    {"1E", 1}, // the exponent's digits may be missing
    {"1e+", 1},
    {"1e-", 1},
    {",e", 0},
    {",5", 0.5},
    {"5,", 5},
    {"0012,50", 12.5},
    {"1,5e-2", 0.015},
    {"-,25E+1", -2.5},
    {"99999999", 99999999},
    {"0,1", 0.1},
    {"2,675", 2.675},
    {"1e308", 1e308},
    {"1,79769313486231e308", 1.79769313486231e308},
    {"4,9406564584124654e-324", 4.9406564584124654e-324},
    {"1e-400", 0}, // too small for a double: zero
    {"1e-99999999999999999999999", 0},
    // More digits than the exact path holds, and exponents beyond its table.
    {"0,1000000000000000000000000000001", 0.1},
    {"123456789012345678901234567890", 123456789012345678901234567890.0},
    {"1234567,8912345678901234567e-30", 1.2345678912345678901234567e-24},
    {"000000000000000000000000000000012,5", 12.5},
    {"12,50000000000000000000000000000000", 12.5},
    {"1e0000000000000000000000000000002", 100},
    // Rounded once to extended precision, then to double: read straight to double it is one unit lower.
    {"3662644648936835614805449446,17187777601", 0x1.7ab56588abeb6p+91},
};

const std::string recusados[] = {
    // Read straight to double it is the largest double; rounded first to extended precision it is beyond the range.
    "1,7976931348623158079e308",
    "12.5",     // the other separator
    "1.234,56", // thousands separator
    "",         // empty
    "   ",      // blanks only
    "-",        // a lone sign
    "+",
    "+-1",
    "--1",
    "1,2,3", // a second separator
    "R$ 5",  // currency sign
    "1 000", // inner blank
    "\t12",  // only U+0020 counts as a blank
    "12\t",
    "12\n",
    "\u00a0"
    "12",
    "e5", // an exponent needs a digit or a separator before it
    "-e5",
    "1e5e5",
    "1e5,",
    "1e,5",
    "1E+-5",
    "0x10",
    "inf",
    "nan",
    "12a",
    "12,5 x",
    "1e400", // beyond the finite double range
    "-1e400",
    "1,8e308",
    "1e99999999999999999999999",
    "1e5000",       // beyond extended precision too
    "\u0661\u0662", // digits of another script
};

} // namespace

class ConverteValorAceito : public testing::TestWithParam<std::tuple<TCasoAceito, char>> {};

TEST_P(ConverteValorAceito, valor) {
  const auto& [caso, separador] = GetParam();
  const std::string texto = comSeparador(caso.texto, separador);
  double valor = 0;
  ASSERT_NO_THROW(valor = converteValor(texto, separador)) << "[" << texto << "]";
  EXPECT_EQ(valor, caso.valor) << "[" << texto << "]";
  EXPECT_EQ(std::signbit(valor), std::signbit(caso.valor)) << "[" << texto << "]";
}

INSTANTIATE_TEST_SUITE_P(Casos, ConverteValorAceito,
                         testing::Combine(testing::ValuesIn(aceitos), testing::Values(',', '.')));

class ConverteValorRecusado : public testing::TestWithParam<std::tuple<std::string, char>> {};

TEST_P(ConverteValorRecusado, erroComOTexto) {
  const auto& [original, separador] = GetParam();
  const std::string texto = comSeparador(original, separador);
  try {
    const double valor = converteValor(texto, separador);
    ADD_FAILURE() << "[" << texto << "] gave " << valor;
  } catch (const EConvertError& erro) {
    EXPECT_EQ(std::string(erro.what()), "'" + texto + "' is not a valid floating point value");
    EXPECT_EQ(erro.texto(), texto);
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, ConverteValorRecusado,
                         testing::Combine(testing::ValuesIn(recusados), testing::Values(',', '.')));

TEST(ConverteValor, zeroNegativoEMensagemComBytesNulos) {
  EXPECT_TRUE(std::signbit(converteValor("-0", ',')));
  EXPECT_TRUE(std::signbit(converteValor("-,", ',')));
  const std::string comNulo("1\0"
                            "2",
                            3);
  try {
    converteValor(comNulo, ',');
    ADD_FAILURE();
  } catch (const EConvertError& erro) {
    EXPECT_EQ(erro.texto(), comNulo);
  }
}

TEST(ConverteValor, separadorEhParametro) {
  EXPECT_EQ(converteValor("12,5", ','), 12.5);
  EXPECT_EQ(converteValor("12.5", '.'), 12.5);
  EXPECT_THROW(converteValor("12.5", ','), EConvertError);
  EXPECT_THROW(converteValor("12,5", '.'), EConvertError);
}
