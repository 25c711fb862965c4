/*
 * Checks the state lists UFs and cUFs position by position against a table written out by hand,
 * then the two lookups that go with them. ufToCuf turns an abbreviation into its code and
 * digitoRegiao takes the region digit from a code. A set-based test guards against repeated
 * entries without relying on the table.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "UEstados.h"

namespace {

struct TLinhaEstado {
  std::string_view uf;
  std::int32_t codigo;
  int regiao;
};

// The binding order of the state lists, with the IBGE codes and region digits.
constexpr TLinhaEstado tabela[] = {
    {"AC", 12, 1}, {"AL", 27, 2}, {"AP", 16, 1}, {"AM", 13, 1}, {"BA", 29, 2}, {"CE", 23, 2}, {"DF", 53, 5},
    {"ES", 32, 3}, {"GO", 52, 5}, {"MA", 21, 2}, {"MT", 51, 5}, {"MS", 50, 5}, {"MG", 31, 3}, {"PR", 41, 4},
    {"PB", 25, 2}, {"PA", 15, 1}, {"PE", 26, 2}, {"PI", 22, 2}, {"RJ", 33, 3}, {"RN", 24, 2}, {"RS", 43, 4},
    {"RO", 11, 1}, {"RR", 14, 1}, {"SC", 42, 4}, {"SE", 28, 2}, {"SP", 35, 3}, {"TO", 17, 1}};

} // namespace

// The size check is an ASSERT because the loop indexes the table up to quantidadeUFs; going on
// after a mismatch could read past its end.
TEST(Estados, tabelaNaOrdemDasListas) {
  ASSERT_EQ(std::size(tabela), quantidadeUFs);
  for (std::size_t i = 0; i < quantidadeUFs; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(UFs[i], tabela[i].uf);
    EXPECT_EQ(cUFs[i], tabela[i].codigo);
    EXPECT_EQ(digitoRegiao(cUFs[i]), tabela[i].regiao);
    EXPECT_EQ(ufToCuf(UFs[i]), cUFs[i]);
  }
  // Selector item i (the empty item being 0) is table position i: item 8 is ES, item 26 is SP.
  EXPECT_EQ(UFs[8 - 1], "ES");
  EXPECT_EQ(UFs[26 - 1], "SP");
}

// A set drops repeats, so one duplicated code among the 27 would leave 26 and fail the size check.
TEST(Estados, siglasECodigosDistintosDeDoisDigitos) {
  std::set<std::string_view> siglas(UFs.begin(), UFs.end());
  std::set<std::int32_t> codigos(cUFs.begin(), cUFs.end());
  EXPECT_EQ(siglas.size(), quantidadeUFs);
  EXPECT_EQ(codigos.size(), quantidadeUFs);
  for (const std::int32_t c : cUFs) {
    EXPECT_GE(c, 11);
    EXPECT_LE(c, 53);
  }
}

struct TCasoUfToCuf {
  std::string texto;
  std::int32_t codigo;
};

class UfToCuf : public testing::TestWithParam<TCasoUfToCuf> {};

TEST_P(UfToCuf, codigo) {
  EXPECT_EQ(ufToCuf(GetParam().texto), GetParam().codigo) << "[" << GetParam().texto << "]";
}

// Blanks and control characters around the text are ignored, so the tab, newline and \x01 around
// MG still give 31. The two bytes of U+00A0 are not, so that text gives 0.
INSTANTIATE_TEST_SUITE_P(Casos, UfToCuf,
                         testing::Values(TCasoUfToCuf{"SP", 35}, TCasoUfToCuf{"ES", 32}, TCasoUfToCuf{"TO", 17},
                                         TCasoUfToCuf{"AC", 12}, TCasoUfToCuf{" RJ ", 33},
                                         TCasoUfToCuf{"\t\nMG\r\x01", 31},
                                         // No state: lower case, empty, blanks, inner blank, unknown, longer.
                                         TCasoUfToCuf{"sp", 0}, TCasoUfToCuf{"", 0}, TCasoUfToCuf{"   ", 0},
                                         TCasoUfToCuf{"S P", 0}, TCasoUfToCuf{"XX", 0}, TCasoUfToCuf{"SPX", 0},
                                         TCasoUfToCuf{"S", 0}, TCasoUfToCuf{"\xC2\xA0SP", 0}));

// The result is the first decimal digit with the sign ignored, whether or not the code exists: 530
// gives 5 and -35 gives 3.
TEST(Estados, digitoRegiaoDeCodigosForaDaTabela) {
  EXPECT_EQ(digitoRegiao(0), 0);
  EXPECT_EQ(digitoRegiao(7), 7);
  EXPECT_EQ(digitoRegiao(-35), 3);
  EXPECT_EQ(digitoRegiao(530), 5);
}
