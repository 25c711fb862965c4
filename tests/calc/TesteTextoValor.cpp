#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UTextoValor.h"

namespace {

// Types the keys one after the other into an empty field, as the window does; backspace deletes.
std::string digita(std::u32string teclas, std::string texto = "") {
  for (const char32_t tecla : teclas) {
    if (!filtraTeclaValor(tecla, texto)) {
      continue;
    }
    if (tecla == teclaBackspace) {
      if (!texto.empty()) {
        texto.pop_back();
      }
    } else {
      texto.push_back(static_cast<char>(tecla));
    }
  }
  return texto;
}

} // namespace

TEST(FiltraTeclaValor, digitandoNoCampo) {
  EXPECT_EQ(digita(U"12,5"), "12,5");
  EXPECT_EQ(digita(U"12,5,."), "12,5"); // a second separator of either kind is discarded
  EXPECT_EQ(digita(U"1a -2"), "12");    // letters, blanks and signs are discarded
  EXPECT_EQ(digita(U"12,5\b\b"), "12"); // backspace reaches the field
  EXPECT_EQ(digita(U".5,0"), ".50");    // a point first makes the point the separator
  EXPECT_EQ(digita(U"1\r\n\t\x1b"
                   U"2"),
            "12"); // Enter, tab, Esc and other control characters
}

TEST(FiltraTeclaValor, teclasIsoladas) {
  for (const char32_t digito : std::u32string(U"0123456789")) {
    EXPECT_TRUE(filtraTeclaValor(digito, "")) << static_cast<int>(digito);
  }
  EXPECT_TRUE(filtraTeclaValor(teclaBackspace, "12,5"));
  // Digits of other scripts, accented letters and the non-breaking space are not digits here.
  for (const char32_t outra : std::u32string(U"\u0661\uFF11\u00E9\u00A0+-eE$R")) {
    EXPECT_FALSE(filtraTeclaValor(outra, "")) << static_cast<int>(outra);
  }
  // The separator already in the text blocks both separators, wherever it stands.
  EXPECT_FALSE(filtraTeclaValor(U',', ",12"));
  EXPECT_FALSE(filtraTeclaValor(U'.', "1,2"));
  EXPECT_FALSE(filtraTeclaValor(U',', "R$ 1.050"));
  EXPECT_TRUE(filtraTeclaValor(U',', "R$ 1050"));
  EXPECT_TRUE(filtraTeclaValor(U'.', "\u00e9"));
}

struct TCasoTexto {
  std::string entrada;
  std::string saida;
};

class SomenteNumero : public testing::TestWithParam<TCasoTexto> {};

TEST_P(SomenteNumero, extrai) {
  EXPECT_EQ(somenteNumero(GetParam().entrada), GetParam().saida);
}

INSTANTIATE_TEST_SUITE_P(Casos, SomenteNumero,
                         testing::Values(TCasoTexto{"R$ 1050,00", "1050,00"}, TCasoTexto{"-12", "12"},
                                         TCasoTexto{"abc", ""}, TCasoTexto{"", ""}, TCasoTexto{"1.234,56", "1.234,56"},
                                         TCasoTexto{"R$ -3,20", "3,20"}, TCasoTexto{"1e3", "13"},
                                         TCasoTexto{" 12 345 ", "12345"}, TCasoTexto{"\u0661\u0662\uFF13,5", ",5"},
                                         TCasoTexto{"R$ 1E08", "108"}));

class Apara : public testing::TestWithParam<TCasoTexto> {};

TEST_P(Apara, removeBrancosEControlesDasPontas) {
  EXPECT_EQ(apara(GetParam().entrada), GetParam().saida);
}

INSTANTIATE_TEST_SUITE_P(Casos, Apara,
                         testing::Values(TCasoTexto{" \t12\n ", "12"},
                                         TCasoTexto{"\x01"
                                                    "a b\x1f",
                                                    "a b"},
                                         TCasoTexto{"   ", ""}, TCasoTexto{"", ""},
                                         TCasoTexto{"\u00a0"
                                                    "5\u00a0",
                                                    "\u00a0"
                                                    "5\u00a0"},
                                         TCasoTexto{"\u00e9 ", "\u00e9"}));

TEST(EConvertError, mensagemComOTextoComoVeio) {
  const EConvertError erro("12.5");
  EXPECT_STREQ(erro.what(), "'12.5' is not a valid floating point value");
  EXPECT_EQ(erro.texto(), "12.5");
  EXPECT_STREQ(EConvertError("").what(), "'' is not a valid floating point value");
}
