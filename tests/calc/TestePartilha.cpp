/*
 * Checks the interstate tax rate, the yearly split of the rate difference between two states, the
 * list positions of those percentages, and the amounts worked out from them. Table cases pin known
 * answers, and loops then compare whole ranges against a rule restated here independently. Rates
 * and shares are percentages, so 7 means 7%, not 0.07. Most results are compared for exact
 * equality; a tolerance is used only where a decimal expectation has no exact double.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "UCalculoDetalhado.h"
#include "UEstados.h"
#include "UPartilha.h"

namespace {

double aliquota(std::string_view rem, std::string_view dest) {
  return calculaAliqInterestadual(ufToCuf(rem), ufToCuf(dest));
}

bool contem(std::initializer_list<std::string_view> lista, std::string_view uf) {
  return std::find(lista.begin(), lista.end(), uf) != lista.end();
}

} // namespace

struct TCasoAliquota {
  std::string rem;
  std::string dest;
  double aliquota;
};

class AliqInterestadual : public testing::TestWithParam<TCasoAliquota> {};

TEST_P(AliqInterestadual, par) {
  EXPECT_EQ(aliquota(GetParam().rem, GetParam().dest), GetParam().aliquota)
      << GetParam().rem << "->" << GetParam().dest;
}

INSTANTIATE_TEST_SUITE_P(
    Casos, AliqInterestadual,
    testing::Values(TCasoAliquota{"SP", "BA", 7}, TCasoAliquota{"ES", "BA", 12}, TCasoAliquota{"SP", "GO", 7},
                    TCasoAliquota{"BA", "SP", 12}, TCasoAliquota{"MG", "DF", 7}, TCasoAliquota{"PR", "RS", 12},
                    TCasoAliquota{"RS", "SC", 12},
                    // ES as destination from the South and Southeast takes 7, as the federal rule says.
                    TCasoAliquota{"SP", "ES", 7}, TCasoAliquota{"MG", "ES", 7}, TCasoAliquota{"RJ", "ES", 7},
                    TCasoAliquota{"PR", "ES", 7}, TCasoAliquota{"SC", "ES", 7}, TCasoAliquota{"RS", "ES", 7},
                    // ES as sender takes 12 everywhere; the North, Northeast and Center-West send at 12.
                    TCasoAliquota{"ES", "SP", 12}, TCasoAliquota{"ES", "AM", 12}, TCasoAliquota{"ES", "GO", 12},
                    TCasoAliquota{"BA", "ES", 12}, TCasoAliquota{"GO", "ES", 12}, TCasoAliquota{"AM", "PE", 12}));

// Every ordered pair of the table, against the rule stated by state names rather than by code digits.
TEST(AliqInterestadual, todosOsPares) {
  // ES is missing from these senders but present among the destinations below, which makes the
  // rule asymmetric: SP to ES is 7, ES to SP is 12.
  const std::initializer_list<std::string_view> remetentesDe7 = {"MG", "RJ", "SP", "PR", "SC", "RS"};
  const std::initializer_list<std::string_view> destinosDe7 = {"RO", "AC", "AM", "RR", "PA", "AP", "TO",
                                                               "MA", "PI", "CE", "RN", "PB", "PE", "AL",
                                                               "SE", "BA", "MS", "MT", "GO", "DF", "ES"};
  int quantosSete = 0;
  for (const auto rem : UFs) {
    for (const auto dest : UFs) {
      // No state is in both lists, so a state paired with itself, such as SP to SP, is expected to
      // give 12.
      const double esperada = contem(remetentesDe7, rem) && contem(destinosDe7, dest) ? 7 : 12;
      EXPECT_EQ(aliquota(rem, dest), esperada) << rem << "->" << dest;
      quantosSete += esperada == 7;
    }
  }
  // Six senders times 21 destinations give 126 pairs at 7. The count guards the loop itself: a
  // state absent from UFs or misspelled in a list above would lower it even if each comparison
  // passed.
  EXPECT_EQ(quantosSete, 6 * 21);
}

// One year as text, its percentage, and the 1-based list position of that percentage, with 0 for
// no match.
struct TCasoAno {
  std::string ano;
  double perc;
  int item;
};

class PercPartilhaDoAno : public testing::TestWithParam<TCasoAno> {};

TEST_P(PercPartilhaDoAno, ano) {
  const double perc = percPartilhaDoAno(GetParam().ano);
  EXPECT_EQ(perc, GetParam().perc) << GetParam().ano;
  EXPECT_EQ(itemPercPartilhaUFDest(perc), GetParam().item);
}

// Text that is empty or not a number, like a year before 2016, gives 0 rather than an error, and 0
// in turn maps to item 0.
INSTANTIATE_TEST_SUITE_P(Casos, PercPartilhaDoAno,
                         testing::Values(TCasoAno{"2016", 40, 1}, TCasoAno{"2017", 60, 2}, TCasoAno{"2018", 80, 3},
                                         TCasoAno{"2019", 100, 4},
                                         // After 2019 the destination keeps the whole difference.
                                         TCasoAno{"2020", 100, 4}, TCasoAno{"2026", 100, 4}, TCasoAno{"9999", 100, 4},
                                         TCasoAno{"2015", 0, 0}, TCasoAno{"1999", 0, 0}, TCasoAno{"0000", 0, 0},
                                         TCasoAno{"", 0, 0}, TCasoAno{"20x6", 0, 0}));

// The year as a number reads the same table as the year typed as text, the detailed calculator's answer included.
TEST(PercPartilhaDoAnoNumerico, mesmaTabelaQueOTexto) {
  for (long ano = 0; ano <= 2100; ++ano) {
    const double perc = percPartilhaDoAnoNumerico(ano);
    EXPECT_EQ(perc, percPartilhaDoAno(std::to_string(ano))) << ano;
    // The optional separates "no split yet" from a percentage: 2015 gives 0 above but nullopt
    // here, while 2016 gives 40 in both.
    EXPECT_EQ(percPartilhaDestDoAno(static_cast<int>(ano)),
              ano < 2016 ? std::nullopt : std::optional<int>(static_cast<int>(perc)))
        << ano;
  }
  // A negative year must not be read by its digits: -2019 gives 0, not 100. Years of more than
  // four digits stay at 100.
  for (const long ano : {-2019L, -1L, 100000L, 2147483647L}) {
    EXPECT_EQ(percPartilhaDoAnoNumerico(ano), ano < 0 ? 0 : 100) << ano;
  }
  EXPECT_EQ(percPartilhaDestDoAno(-2019), std::nullopt);
  EXPECT_EQ(percPartilhaDestDoAno(2147483647), 100);
}

TEST(ItensDasListas, aliquotaInterestadual) {
  EXPECT_EQ(itemAliqInterEst(4), 1);
  EXPECT_EQ(itemAliqInterEst(7), 2);
  EXPECT_EQ(itemAliqInterEst(12), 3);
  EXPECT_EQ(itemAliqInterEst(0), 0);
  // The lookup matches exactly, with no tolerance or rounding to the nearest entry.
  EXPECT_EQ(itemAliqInterEst(7.000000001), 0);
  EXPECT_EQ(itemAliqInterEst(18), 0);
}

TEST(ItensDasListas, percentualDaPartilha) {
  EXPECT_EQ(itemPercPartilhaUFDest(40), 1);
  EXPECT_EQ(itemPercPartilhaUFDest(60), 2);
  EXPECT_EQ(itemPercPartilhaUFDest(80), 3);
  EXPECT_EQ(itemPercPartilhaUFDest(100), 4);
  EXPECT_EQ(itemPercPartilhaUFDest(0), 0);
  EXPECT_EQ(itemPercPartilhaUFDest(50), 0);
  EXPECT_EQ(itemPercPartilhaUFDest(39.999999), 0);
}

TEST(CalculaPartilha, exemploSPparaBA) {
  // 18% of 1000 is 180, less 7% (70) leaves 110; 40% of that is 44 and the remaining 66 goes to
  // the sender. The 2% (20) is reported apart and does not enter the 110.
  const TResultadoPartilha r = calculaPartilha(1000, 18, 2, 7, 40);
  EXPECT_EQ(r.difal, 110);
  EXPECT_EQ(r.valorFCP, 20);
  EXPECT_EQ(r.valorPartilhaDest, 44);
  EXPECT_EQ(r.valorPartilhaRem, 66);
}

TEST(CalculaPartilha, emPrecisaoEstendidaNaOrdemDasFormulas) {
  // 17% and 12% of the double nearest 1234.56 (a little below it): the exact difference is
  // 61.727999999999997274..., and one rounding at the end takes the double just below 61.728.
  const TResultadoPartilha r = calculaPartilha(1234.56, 17, 2, 12, 60);
  // The hexadecimal literal fixes every bit of the result, and the next line shows it is exactly
  // one double below 61.728.
  EXPECT_EQ(r.difal, 0x1.edd2f1a9fbe76p+5);
  EXPECT_EQ(std::nextafter(r.difal, 100.0), 61.728);
  EXPECT_DOUBLE_EQ(r.valorPartilhaDest, 37.0368);
  EXPECT_DOUBLE_EQ(r.valorPartilhaRem, 24.6912);
  EXPECT_DOUBLE_EQ(r.valorFCP, 24.6912);
  // In plain double arithmetic the same formula lands elsewhere: the extended path is not a no-op.
  const double emDouble = (17.0 / 100.0) * 1234.56 - (12.0 / 100.0) * 1234.56;
  EXPECT_NE(emDouble, r.difal);
}

TEST(CalculaPartilha, diferencaNegativa) {
  // With 4% against 12% the difference is -8, and it is split with its sign kept, not clamped to
  // zero: 40% is -3.2 and the rest -4.8.
  const TResultadoPartilha r = calculaPartilha(100, 4, 2, 12, 40);
  EXPECT_EQ(r.difal, -8);
  EXPECT_DOUBLE_EQ(r.valorPartilhaDest, -3.2);
  EXPECT_DOUBLE_EQ(r.valorPartilhaRem, -4.8);
}

TEST(CalculaTotalNFe, somaEmPrecisaoEstendida) {
  EXPECT_EQ(calculaTotalNFe(50, 1000), 1050);
  EXPECT_EQ(calculaTotalNFe(0, 1000), 1000);
  // Both operands are widened before the addition, so the expected value is rounded to double only
  // once, at the end.
  EXPECT_EQ(calculaTotalNFe(0.1, 0.2),
            static_cast<double>(static_cast<long double>(0.1) + static_cast<long double>(0.2)));
  EXPECT_EQ(calculaTotalNFe(99999999, 99999999), 199999998);
}
