#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "UVigencias.h"

using nota::TPercentual;

using namespace nfe;

namespace {

TVigencia linha(const char* uf, TData inicio, std::optional<TData> fim, TPercentual interna) {
  TVigencia v;
  v.uf = uf;
  v.inicio = inicio;
  v.fim = fim;
  v.interna = interna;
  v.lei = std::string("lei de ") + uf;
  return v;
}

// Out of order on purpose: the table sorts its rows itself.
TTabelaVigencias tabela() {
  return TTabelaVigencias({
      linha("BA", {2024, 2, 7}, std::nullopt, 205000),
      linha("SE", {2023, 4, 1}, std::nullopt, 190000),
      linha("BA", {2023, 3, 22}, TData{2024, 2, 6}, 190000),
      linha("PR", {2023, 3, 13}, std::nullopt, 195000),
      linha("SE", {2023, 3, 20}, TData{2023, 3, 31}, 220000),
      linha("PR", {2016, 1, 1}, TData{2022, 12, 31}, 180000),
  });
}

struct TCasoVigencia {
  const char* nome;
  const char* uf;
  TData data;
  std::optional<TPercentual> interna; // nullopt: no row in force
};

void PrintTo(const TCasoVigencia& c, std::ostream* os) {
  *os << c.nome;
}

class VigenciasEmVigor : public testing::TestWithParam<TCasoVigencia> {};

TEST_P(VigenciasEmVigor, linhaDaData) {
  const TCasoVigencia& c = GetParam();
  const TTabelaVigencias t = tabela();
  const TVigencia* v = t.emVigor(c.uf, c.data);
  if (!c.interna) {
    EXPECT_EQ(v, nullptr);
    return;
  }
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->uf, c.uf);
  EXPECT_EQ(v->interna, *c.interna);
}

INSTANTIATE_TEST_SUITE_P(Vigencias, VigenciasEmVigor,
                         testing::Values(TCasoVigencia{"ultimoDiaDoPeriodo", "BA", {2024, 2, 6}, 190000},
                                         TCasoVigencia{"primeiroDiaDoSeguinte", "BA", {2024, 2, 7}, 205000},
                                         TCasoVigencia{"primeiroDiaDaPrimeiraLinha", "BA", {2023, 3, 22}, 190000},
                                         TCasoVigencia{"antesDaPrimeiraLinha", "BA", {2023, 3, 21}, std::nullopt},
                                         TCasoVigencia{"linhaAbertaAnosDepois", "BA", {2031, 12, 31}, 205000},
                                         TCasoVigencia{"periodoDeDozeDias", "SE", {2023, 3, 31}, 220000},
                                         TCasoVigencia{"depoisDoPeriodoCurto", "SE", {2023, 4, 1}, 190000},
                                         TCasoVigencia{"lacunaEntrePeriodos", "PR", {2023, 1, 15}, std::nullopt},
                                         TCasoVigencia{"depoisDaLacuna", "PR", {2023, 3, 13}, 195000},
                                         TCasoVigencia{"ufDesconhecida", "XX", {2024, 6, 1}, std::nullopt},
                                         TCasoVigencia{"ufVazia", "", {2024, 6, 1}, std::nullopt},
                                         TCasoVigencia{"dataInvalida", "BA", {}, std::nullopt}),
                         [](const testing::TestParamInfo<TCasoVigencia>& info) {
                           return std::string(info.param.nome);
                         });

TEST(VigenciasTabela, ordenadaPorEstadoEInicio) {
  const TTabelaVigencias t = tabela();
  ASSERT_EQ(t.linhas().size(), 6u);
  for (std::size_t i = 1; i < t.linhas().size(); ++i) {
    const TVigencia& a = t.linhas()[i - 1];
    const TVigencia& b = t.linhas()[i];
    EXPECT_TRUE(a.uf < b.uf || (a.uf == b.uf && a.inicio < b.inicio)) << i;
  }
}

TEST(VigenciasTabela, vaziaNaoTemLinha) {
  const TTabelaVigencias t;
  EXPECT_TRUE(t.vazia());
  EXPECT_EQ(t.emVigor("BA", {2026, 1, 1}), nullptr);
}

} // namespace
