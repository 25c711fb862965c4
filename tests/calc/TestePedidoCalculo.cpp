#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "CasosPedido.h"
#include "Separador.h"
#include "UEstados.h"
#include "UPedidoCalculo.h"

class CalculaPedido : public testing::TestWithParam<std::tuple<TCasoPedido, char>> {};

TEST_P(CalculaPedido, resultadosETextos) {
  const auto& [caso, s] = GetParam();
  SCOPED_TRACE(caso.nome);
  TPedidoCalculo p = caso.pedido;
  p.textoFrete = comSeparador(p.textoFrete, s);
  p.textoProdutos = comSeparador(p.textoProdutos, s);
  p.separadorDecimal = s;
  const TResultadoCalculo r = calculaPedido(p);
  EXPECT_EQ(r.entradas.aliqInterestadual, caso.aliqInterestadual);
  EXPECT_EQ(r.itemAliqInterEst, caso.itemAliq);
  EXPECT_EQ(r.percPartilhaDest, caso.percPartilha);
  EXPECT_EQ(r.itemPercPartilhaUFDest, caso.itemPerc);
  EXPECT_EQ(r.partilha.difal, caso.difal);
  EXPECT_EQ(r.entradas.textoVlTotalNFe, comSeparador(caso.total, s));
  EXPECT_EQ(r.textoVBC, comSeparador(caso.base, s));
  EXPECT_EQ(r.textoFCPUFDest, comSeparador(caso.fcp, s));
  EXPECT_EQ(r.textoAliqInternaUFDest, comSeparador(caso.interna, s));
  EXPECT_EQ(r.textoValorICMSFCPUFDest, comSeparador(caso.valorFCP, s));
  EXPECT_EQ(r.textoValorICMSPartilhaUFDest, comSeparador(caso.partilhaDest, s));
  EXPECT_EQ(r.textoValorICMSPartilhaUFRemetente, comSeparador(caso.partilhaRem, s));
  EXPECT_EQ(r.entradas.cUFRem, ufToCuf(p.ufRem));
  EXPECT_EQ(r.entradas.cUFDest, ufToCuf(p.ufDest));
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
  EXPECT_EQ(r.entradas.valorProdutos, 6.25);
  EXPECT_EQ(r.entradas.valorTotalNFe, 6.25);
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

struct TCasoRecusa {
  const char* nome;
  TPedidoDigitado pedido;
  TRecusaPedido recusa;
};

class RecusaPedido : public testing::TestWithParam<TCasoRecusa> {};

// The checks run in a fixed order: the first one that fails is the one the user hears of.
TEST_P(RecusaPedido, primeiraFalhaNaOrdem) {
  EXPECT_EQ(recusaPedido(GetParam().pedido), GetParam().recusa);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaPedido,
    testing::Values(TCasoRecusa{"nada", {"", "", "", ""}, TRecusaPedido::semUFRemetente},
                    TCasoRecusa{"semRemetenteComOResto", {"", "BA", "50", "1000"}, TRecusaPedido::semUFRemetente},
                    TCasoRecusa{"siglaQueNaoEUF", {"XX", "BA", "50", "1000"}, TRecusaPedido::semUFRemetente},
                    TCasoRecusa{"semDestino", {"SP", "", "", ""}, TRecusaPedido::semUFDestinatario},
                    TCasoRecusa{"semFreteMesmaUF", {"SP", "SP", "", "1000"}, TRecusaPedido::semFrete},
                    TCasoRecusa{"freteEmBranco", {"SP", "BA", " \t ", ""}, TRecusaPedido::semFrete},
                    TCasoRecusa{"semProdutos", {"SP", "BA", "50", ""}, TRecusaPedido::semProdutos},
                    TCasoRecusa{"mesmaUF", {"SP", "SP", "50", "1000"}, TRecusaPedido::mesmaUF},
                    // a text that does not convert is the next phase's refusal
                    TCasoRecusa{"valorInvalidoPassa", {"SP", "BA", "abc", "1000"}, TRecusaPedido::nenhuma},
                    TCasoRecusa{"completo", {"SP", "BA", "50", "1000"}, TRecusaPedido::nenhuma}),
    [](const auto& info) { return std::string(info.param.nome); });

// The two phases the window runs give what the single call gives, and the first already has the total's text.
TEST(FasesDoPedido, somamOPedidoInteiro) {
  for (const TCasoPedido& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const TPedidoCalculo& p = caso.pedido;
    const TEntradasPedido e = leEntradasPedido({p.ufRem, p.ufDest, p.textoFrete, p.textoProdutos}, ',');
    EXPECT_EQ(e.textoVlTotalNFe, caso.total);
    const TResultadoCalculo r = calculaResultados(e, p.aliquotaFCP, p.aliquotaInterna, p.anoAtual, ',');
    const TResultadoCalculo inteiro = calculaPedido(p);
    EXPECT_EQ(r.entradas.textoVlTotalNFe, inteiro.entradas.textoVlTotalNFe);
    EXPECT_EQ(r.textoValorICMSPartilhaUFRemetente, inteiro.textoValorICMSPartilhaUFRemetente);
    EXPECT_EQ(r.valorPartilhaDestCentavos, inteiro.valorPartilhaDestCentavos);
    EXPECT_EQ(r.entradas.cUFDest, inteiro.entradas.cUFDest);
  }
}

TEST(TextoAno, quatroDigitos) {
  EXPECT_EQ(textoAno(2016), "2016");
  EXPECT_EQ(textoAno(999), "0999");
  EXPECT_EQ(textoAno(12345), "12345");
  EXPECT_EQ(percPartilhaDoAno(textoAno(2018)), 80);
}
