#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "Separador.h"
#include "UEstados.h"
#include "UPedidoCalculo.h"

namespace {

struct TCasoPedido {
  const char* nome;
  TPedidoCalculo pedido; // texts written with a comma
  double aliqInterestadual;
  int itemAliq;
  double percPartilha;
  int itemPerc;
  double difal;
  // Texts, written with a comma: total, base, FCP %, internal %, FCP amount, destination, sender.
  std::string total, base, fcp, interna, valorFCP, partilhaDest, partilhaRem;
};

TPedidoCalculo pedido(std::string rem, std::string dest, std::string frete, std::string produtos, std::string ano,
                      double fcp, double interna) {
  return TPedidoCalculo{rem, dest, frete, produtos, ano, fcp, interna, ','};
}

const TCasoPedido casos[] = {
    {"SPparaBA2016", pedido("SP", "BA", "50", "1000", "2016", 2, 18), 7, 2, 40, 1, 110, "R$ 1050,00", "R$ 1000,00",
     "2,00%", "18,00%", "R$ 20,00", "R$ 44,00", "R$ 66,00"},
    {"semFrete", pedido("SP", "BA", "0", "1000", "2016", 2, 18), 7, 2, 40, 1, 110, "R$ 1000,00", "R$ 1000,00", "2,00%",
     "18,00%", "R$ 20,00", "R$ 44,00", "R$ 66,00"},
    {"ano2019", pedido("SP", "BA", "50", "1000", "2019", 2, 18), 7, 2, 100, 4, 110, "R$ 1050,00", "R$ 1000,00", "2,00%",
     "18,00%", "R$ 20,00", "R$ 110,00", "R$ 0,00"},
    {"depoisDe2019", pedido("SP", "BA", "50", "1000", "2026", 2, 18), 7, 2, 100, 4, 110, "R$ 1050,00", "R$ 1000,00",
     "2,00%", "18,00%", "R$ 20,00", "R$ 110,00", "R$ 0,00"},
    {"antesDe2016", pedido("SP", "BA", "50", "1000", "2015", 2, 18), 7, 2, 0, 0, 110, "R$ 1050,00", "R$ 1000,00",
     "2,00%", "18,00%", "R$ 20,00", "R$ 0,00", "R$ 110,00"},
    // 1234.56 is stored a little below itself, so the difference lies nearer the double below 61.728.
    {"RSparaSC2017", pedido("RS", "SC", "0", "1234,56", "2017", 2, 17), 12, 3, 60, 2, 0x1.edd2f1a9fbe76p+5,
     "R$ 1234,56", "R$ 1234,56", "2,00%", "17,00%", "R$ 24,69", "R$ 37,04", "R$ 24,69"},
    // Half cents go to the even cent; the base keeps the text rule.
    {"meioCentavo", pedido("SP", "MG", "0", "6,25", "2015", 2, 18), 12, 3, 0, 0, 0.375, "R$ 6,25", "R$ 6,25", "2,00%",
     "18,00%", "R$ 0,12", "R$ 0,00", "R$ 0,38"},
    {"baseNaRegraDoTexto", pedido("SP", "MG", "0", "0,125", "2016", 2, 18), 12, 3, 40, 1, 0.0075, "R$ 0,13", "R$ 0,13",
     "2,00%", "18,00%", "R$ 0,00", "R$ 0,00", "R$ 0,00"},
    {"diferencaNegativa", pedido("BA", "SP", "0", "100", "2016", 2, 4), 12, 3, 40, 1, -8, "R$ 100,00", "R$ 100,00",
     "2,00%", "4,00%", "R$ 2,00", "R$ -3,20", "R$ -4,80"},
    {"SPparaES", pedido("SP", "ES", "0", "1000", "2016", 2, 17), 7, 2, 40, 1, 100, "R$ 1000,00", "R$ 1000,00", "2,00%",
     "17,00%", "R$ 20,00", "R$ 40,00", "R$ 60,00"},
    {"ESparaBA", pedido("ES", "BA", "0", "1000", "2016", 2, 18), 12, 3, 40, 1, 60, "R$ 1000,00", "R$ 1000,00", "2,00%",
     "18,00%", "R$ 20,00", "R$ 24,00", "R$ 36,00"},
    // The total of two largest eight-digit values takes the exponent form; eight significant digits leave
    // amounts of millions with one decimal at most.
    {"totalEmExpoente", pedido("SP", "BA", "99999999", "99999999", "2016", 2, 18), 7, 2, 40, 1, 10999999.89, "R$ 2E08",
     "R$ 99999999,00", "2,00%", "18,00%", "R$ 2000000,00", "R$ 4400000,00", "R$ 6599999,90"},
    // Texts as the fields hold them after leaving: trimmed, cleaned of "R$", converted.
    {"textoDeMoeda", pedido("SP", "BA", " R$ 50,00 ", "R$ 1000,00", "2016", 2, 18), 7, 2, 40, 1, 110, "R$ 1050,00",
     "R$ 1000,00", "2,00%", "18,00%", "R$ 20,00", "R$ 44,00", "R$ 66,00"},
};

} // namespace

class CalculaPedido : public testing::TestWithParam<std::tuple<TCasoPedido, char>> {};

TEST_P(CalculaPedido, resultadosETextos) {
  const auto& [caso, s] = GetParam();
  SCOPED_TRACE(caso.nome);
  TPedidoCalculo p = caso.pedido;
  p.textoFrete = comSeparador(p.textoFrete, s);
  p.textoProdutos = comSeparador(p.textoProdutos, s);
  p.separadorDecimal = s;
  const TResultadoCalculo r = calculaPedido(p);
  EXPECT_EQ(r.aliqInterestadual, caso.aliqInterestadual);
  EXPECT_EQ(r.itemAliqInterEst, caso.itemAliq);
  EXPECT_EQ(r.percPartilhaDest, caso.percPartilha);
  EXPECT_EQ(r.itemPercPartilhaUFDest, caso.itemPerc);
  EXPECT_EQ(r.partilha.difal, caso.difal);
  EXPECT_EQ(r.textoVlTotalNFe, comSeparador(caso.total, s));
  EXPECT_EQ(r.textoVBC, comSeparador(caso.base, s));
  EXPECT_EQ(r.textoFCPUFDest, comSeparador(caso.fcp, s));
  EXPECT_EQ(r.textoAliqInternaUFDest, comSeparador(caso.interna, s));
  EXPECT_EQ(r.textoValorICMSFCPUFDest, comSeparador(caso.valorFCP, s));
  EXPECT_EQ(r.textoValorICMSPartilhaUFDest, comSeparador(caso.partilhaDest, s));
  EXPECT_EQ(r.textoValorICMSPartilhaUFRemetente, comSeparador(caso.partilhaRem, s));
  EXPECT_EQ(r.cUFRem, ufToCuf(p.ufRem));
  EXPECT_EQ(r.cUFDest, ufToCuf(p.ufDest));
}

INSTANTIATE_TEST_SUITE_P(Casos, CalculaPedido, testing::Combine(testing::ValuesIn(casos), testing::Values(',', '.')),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).nome) +
                                  (std::get<1>(info.param) == ',' ? "_virgula" : "_ponto");
                         });

TEST(CalculaPedido, meioCentavoGuardaOsValores) {
  const TResultadoCalculo r = calculaPedido(pedido("SP", "MG", "0", "6,25", "2015", 2, 18));
  EXPECT_EQ(r.partilha.valorFCP, 0.125);
  EXPECT_EQ(r.partilha.valorPartilhaRem, 0.375);
  EXPECT_EQ(r.valorFCPCentavos, 12 * 0.01L);
  EXPECT_EQ(r.valorPartilhaRemCentavos, 38 * 0.01L);
  EXPECT_EQ(r.valorProdutos, 6.25);
  EXPECT_EQ(r.valorTotalNFe, 6.25);
}

struct TCasoInvalido {
  std::string frete;
  std::string produtos;
  TCampoValor campo;
  std::string textoConvertido; // what reached the conversion, after trimming and cleaning
};

class CalculaPedidoInvalido : public testing::TestWithParam<TCasoInvalido> {};

TEST_P(CalculaPedidoInvalido, recusaNomeandoOCampo) {
  const TCasoInvalido& caso = GetParam();
  try {
    calculaPedido(pedido("SP", "BA", caso.frete, caso.produtos, "2016", 2, 18));
    ADD_FAILURE() << "accepted";
  } catch (const EValorInvalido& erro) {
    EXPECT_EQ(erro.campo, caso.campo);
    EXPECT_EQ(erro.texto(), caso.textoConvertido);
    EXPECT_EQ(std::string(erro.what()), "'" + caso.textoConvertido + "' is not a valid floating point value");
  }
}

INSTANTIATE_TEST_SUITE_P(Casos, CalculaPedidoInvalido,
                         testing::Values(TCasoInvalido{"abc", "1000", TCampoValor::frete, ""},
                                         TCasoInvalido{"50", "1.000,50", TCampoValor::produtos, "1.000,50"},
                                         TCasoInvalido{"12.5", "x", TCampoValor::frete,
                                                       "12.5"}, // the freight is converted first
                                         TCasoInvalido{"50", "1,2,3", TCampoValor::produtos, "1,2,3"},
                                         TCasoInvalido{"50", "R$", TCampoValor::produtos, ""}));

TEST(ConverteCampoValor, limpaEConverte) {
  EXPECT_EQ(converteCampoValor("R$ 1050,00", ','), 1050);
  EXPECT_EQ(converteCampoValor(" \t50\n", ','), 50);
  EXPECT_EQ(converteCampoValor("R$ -3,20", ','), 3.2); // the sign is dropped with the other characters
  EXPECT_EQ(converteCampoValor("1e3", ','), 13);
  EXPECT_EQ(converteCampoValor("R$ 1E08", ','), 108);
  EXPECT_EQ(converteCampoValor(",", ','), 0);
  EXPECT_THROW(converteCampoValor("1.234,56", ','), EConvertError);
  EXPECT_THROW(converteCampoValor("", ','), EConvertError);
}
