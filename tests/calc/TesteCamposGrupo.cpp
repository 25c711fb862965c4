/*
 * Checks the table of result fields behind the panel against a hand-written list: order, tag,
 * caption, kind and copy flag. One calculated example, exemploDe2018, feeds both the row test and
 * the raw-value test, so the expected texts and integers all come from the same input. Rows are
 * read by position through camposGrupo and by tag through campoGrupo, and both ways must reach the
 * same element. Unknown tags must give a null pointer.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "UCalculoDetalhado.h"
#include "UCamposGrupo.h"

namespace {

struct TLinhaEsperada {
  std::string_view tag;
  std::string_view legenda;
  TTipoCampoGrupo tipo;
  // False only for DIFAL, which is also the one row missing from the text that
  // TesteNotaDetalhada.cpp expects of textoCopiaTodosItens.
  bool copiaCampos;
  const char* comVirgula; // the field of the 2018 example below, as textoCampo writes it with a comma
};

constexpr TTipoCampoGrupo valor = TTipoCampoGrupo::valor;
constexpr TTipoCampoGrupo percentual = TTipoCampoGrupo::percentual;

// The result panel's rows, with the captions of the calculator's window.
constexpr TLinhaEsperada linhasEsperadas[] = {
    {"vBCUFDest", "Valor da BC do ICMS na UF de destino", valor, true, "1000,00"},
    {"vBCFCPUFDest", "Valor da BC do FCP na UF de destino", valor, true, "1000,00"},
    {"pFCPUFDest", "Percentual do FCP na UF de destino", percentual, true, "2,00"},
    {"pICMSUFDest", "Alíquota interna da UF de destino", percentual, true, "18,00"},
    {"pICMSInter", "Alíquota interestadual", percentual, true, "12,00"},
    {"pICMSInterPart", "Percentual de partilha do ICMS interestadual", percentual, true, "80,00"},
    {"vFCPUFDest", "Valor do FCP da UF de destino", valor, true, "20,00"},
    {"vICMSUFDest", "ICMS interestadual para a UF de destino", valor, true, "48,00"},
    {"vICMSUFRemet", "ICMS interestadual para a UF do remetente", valor, true, "12,00"},
    {"DIFAL", "DIFAL (UF de destino + UF do remetente)", valor, false, "60,00"},
    {"vBC", "Base de cálculo do ICMS próprio", valor, true, "1000,00"},
    {"pICMS", "Alíquota do ICMS próprio", percentual, true, "12,00"},
    {"vICMS", "Valor do ICMS próprio", valor, true, "120,00"},
    {"vNF", "Valor total da NF-e", valor, true, "1000,00"},
};

// Products 845,00 + freight 35,00 + other 80,00 + IPI 50,00 - discount 10,00, 18% inside, 12% between, 2% FCP, 80%.
TResultadoDetalhado exemploDe2018() {
  TEntradaDetalhada e;
  e.produtos = 84500;
  e.frete = 3500;
  e.outras = 8000;
  e.ipi = 5000;
  e.desconto = 1000;
  e.pICMSUFDest = 18 * umPorCento;
  e.pFCPUFDest = 2 * umPorCento;
  e.pICMSInter = 12 * umPorCento;
  // Whole points here, unlike the rates above, which are scaled by umPorCento; valorDe gives it
  // back scaled.
  e.pICMSInterPart = 80;
  // The base is 1000,00. DIFAL is 18% - 12% = 6% of it, 60,00, split 48,00 and 12,00 by the 80%;
  // FCP is 20,00 and the own ICMS 120,00.
  return calculaDetalhado(e);
}

} // namespace

TEST(CamposGrupo, linhasDoPainelEmOrdem) {
  const auto campos = camposGrupo();
  // Must stop the test on a mismatch, because the loop indexes both lists with the same i.
  ASSERT_EQ(campos.size(), std::size(linhasEsperadas));
  const TResultadoDetalhado r = exemploDe2018();
  ASSERT_EQ(r.recusa, TRecusaDetalhada::nenhuma);
  for (std::size_t i = 0; i < campos.size(); ++i) {
    const TLinhaEsperada& esperada = linhasEsperadas[i];
    EXPECT_EQ(campos[i].tag, esperada.tag) << i;
    EXPECT_EQ(campos[i].legenda, esperada.legenda) << esperada.tag;
    EXPECT_EQ(campos[i].tipo, esperada.tipo) << esperada.tag;
    EXPECT_EQ(campos[i].copiaCampos, esperada.copiaCampos) << esperada.tag;
    EXPECT_EQ(textoCampo(campos[i], r, ','), esperada.comVirgula) << esperada.tag;
    // Compares addresses, not contents: an equal copy would fail, and so would a tag used by two
    // rows.
    EXPECT_EQ(campoGrupo(esperada.tag), &campos[i]) << esperada.tag;
  }
}

// What valorDe gives: cents for a value, ten-thousandths of a point for a rate, the share included.
TEST(CamposGrupo, valorDeCadaCampo) {
  const TResultadoDetalhado r = exemploDe2018();
  EXPECT_EQ(campoGrupo("vICMSUFDest")->valorDe(r), 4800);
  EXPECT_EQ(campoGrupo("pICMSInterPart")->valorDe(r), 80 * umPorCento);
  EXPECT_EQ(campoGrupo("DIFAL")->valorDe(r), 6000);
  EXPECT_EQ(campoGrupo("pFCPUFDest")->valorDe(r), 2 * umPorCento);
  // The point separator, and a rate of four decimals.
  EXPECT_EQ(textoCampo(*campoGrupo("vNF"), r, '.'), "1000.00");
  TResultadoDetalhado fino = r;
  // 12345 ten-thousandths are 1.2345 points. Rates show at least two decimals, as in 2,00, but
  // further ones must not be rounded away.
  fino.pFCPUFDest = 12345;
  EXPECT_EQ(textoCampo(*campoGrupo("pFCPUFDest"), fino, '.'), "1.2345");
}

TEST(CamposGrupo, tagDesconhecida) {
  // The match is exact: letter case and a trailing blank both count. nItem heads each item in the
  // copied text but is no field.
  for (const std::string_view tag : {"", "vbcufdest", "Difal", "vBCUFDest ", "nItem"}) {
    EXPECT_EQ(campoGrupo(tag), nullptr) << tag;
  }
}
