#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "Separador.h"
#include "UCalculoDetalhado.h"
#include "UDivisaoExata.h"
#include "UEstados.h"
#include "UPartilha.h"

namespace {

// Rates are written here in percent with up to four decimals, as 20.5; amounts in cents.
constexpr TPercentual pct(double percentual) {
  return static_cast<TPercentual>(percentual * umPorCento + (percentual >= 0 ? 0.5 : -0.5));
}

TEntradaDetalhada entrada(TCentavos produtos, TPercentual interestadual, TPercentual interna, TPercentual fcp,
                          TMetodoBase metodo = TMetodoBase::porFora, int partilha = 100) {
  TEntradaDetalhada e;
  e.produtos = produtos;
  e.pICMSInter = interestadual;
  e.pICMSUFDest = interna;
  e.pFCPUFDest = fcp;
  e.metodo = metodo;
  e.pICMSInterPart = partilha;
  return e;
}

} // namespace

// The published examples, with the interstate rate taken from the origin and the pair of states and the share
// from the issue year, as the window does.
struct TCasoExemplo {
  const char* nome;
  int origem;
  const char* ufRem;
  const char* ufDest;
  int ano;
  TEntradaDetalhada entrada; // pICMSInter and pICMSInterPart come from the four fields above
  TPercentual interestadual;
  TCentavos vBCUFDest, difal, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vICMS;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const TCasoExemplo& c, std::ostream* os) {
  *os << c.nome;
}

class ExemploPublicado : public testing::TestWithParam<TCasoExemplo> {};

TEST_P(ExemploPublicado, valores) {
  const TCasoExemplo& c = GetParam();
  TEntradaDetalhada e = c.entrada;
  e.pICMSInter = aliquotaInterestadualDetalhada(c.origem, ufToCuf(c.ufRem), ufToCuf(c.ufDest));
  ASSERT_EQ(e.pICMSInter, c.interestadual);
  e.pICMSInterPart = percPartilhaDestDoAno(c.ano).value();

  const TResultadoDetalhado r = calculaDetalhado(e);
  ASSERT_EQ(r.recusa, TRecusaDetalhada::nenhuma);
  const TCentavos valorOperacao = e.produtos + e.frete + e.seguro + e.outras + e.ipi - e.desconto;
  EXPECT_EQ(r.valorOperacao, valorOperacao);
  EXPECT_EQ(r.vBCUFDest, c.vBCUFDest);
  EXPECT_EQ(r.vBCFCPUFDest, c.vBCUFDest);
  EXPECT_EQ(r.difal, c.difal);
  EXPECT_FALSE(r.semDifal);
  EXPECT_EQ(r.vFCPUFDest, c.vFCPUFDest);
  EXPECT_EQ(r.vICMSUFDest, c.vICMSUFDest);
  EXPECT_EQ(r.vICMSUFRemet, c.vICMSUFRemet);
  EXPECT_EQ(r.vBC, c.vBCUFDest);
  EXPECT_EQ(r.pICMS, c.interestadual);
  EXPECT_EQ(r.vICMS, c.vICMS);
  EXPECT_EQ(r.vNF, valorOperacao);
  EXPECT_EQ(r.pICMSUFDest, e.pICMSUFDest);
  EXPECT_EQ(r.pFCPUFDest, e.pFCPUFDest);
  EXPECT_EQ(r.pICMSInter, c.interestadual);
  EXPECT_EQ(r.pICMSInterPart, e.pICMSInterPart);
}

namespace {

TEntradaDetalhada comPartes() {
  TEntradaDetalhada e = entrada(84500, 0, pct(18), pct(2));
  e.frete = 3500;
  e.outras = 8000;
  e.ipi = 5000;
  e.desconto = 1000;
  return e;
}

constexpr TMetodoBase dentro = TMetodoBase::porDentro;

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Casos, ExemploPublicado,
    testing::Values(TCasoExemplo{"porForaImportado4", 1, "SP", "BA", 2026, entrada(100000, 0, pct(18), 0), pct(4),
                                 100000, 14000, 0, 14000, 0, 4000},
                    TCasoExemplo{"porFora7ComFCP", 0, "SP", "BA", 2026, entrada(100000, 0, pct(25), pct(2)), pct(7),
                                 100000, 18000, 2000, 18000, 0, 7000},
                    TCasoExemplo{"porFora12", 0, "BA", "SP", 2026, entrada(100000, 0, pct(18), 0), pct(12), 100000,
                                 6000, 0, 6000, 0, 12000},
                    TCasoExemplo{"todasAsParcelas2018", 0, "BA", "SP", 2018, comPartes(), pct(12), 100000, 6000, 2000,
                                 4800, 1200, 12000},
                    TCasoExemplo{"porDentro12", 0, "BA", "SP", 2026, entrada(12136566, 0, pct(17), 0, dentro), pct(12),
                                 14622369, 731118, 0, 731118, 0, 1754684},
                    TCasoExemplo{"porDentroImportado", 8, "RS", "PE", 2026,
                                 entrada(2222615, 0, pct(20.5), pct(1), dentro), pct(4), 2831357, 467174, 28314, 467174,
                                 0, 113254},
                    TCasoExemplo{"porDentroCem", 0, "SP", "PE", 2026, entrada(10000, 0, pct(20.5), 0, dentro), pct(7),
                                 12579, 1698, 0, 1698, 0, 881},
                    TCasoExemplo{"porDentroMilComFCP", 5, "SP", "PE", 2026,
                                 entrada(100000, 0, pct(20.5), pct(2), dentro), pct(7), 129032, 17419, 2581, 17419, 0,
                                 9032}),
    [](const testing::TestParamInfo<TCasoExemplo>& info) { return std::string(info.param.nome); });

struct TCasoRecusaDetalhada {
  const char* nome;
  TEntradaDetalhada entrada;
  TRecusaDetalhada recusa;
  TCentavos valorOperacao;
};

void PrintTo(const TCasoRecusaDetalhada& c, std::ostream* os) {
  *os << c.nome;
}

class RecusaDetalhada : public testing::TestWithParam<TCasoRecusaDetalhada> {};

TEST_P(RecusaDetalhada, motivo) {
  const TResultadoDetalhado r = calculaDetalhado(GetParam().entrada);
  EXPECT_EQ(r.recusa, GetParam().recusa);
  EXPECT_EQ(r.valorOperacao, GetParam().valorOperacao);
  // Nothing of a refused calculation may be taken for a result.
  EXPECT_EQ(r.vBCUFDest, 0);
  EXPECT_EQ(r.difal, 0);
  EXPECT_EQ(r.vICMSUFDest, 0);
  EXPECT_EQ(r.vNF, 0);
  EXPECT_FALSE(mensagemRecusa(r.recusa).empty());
}

namespace {

TEntradaDetalhada descontoMaior() {
  TEntradaDetalhada e = entrada(10000, pct(12), pct(18), 0);
  e.frete = 500;
  e.desconto = 10600;
  return e;
}

TEntradaDetalhada umCentavoAlem() {
  TEntradaDetalhada e = entrada(maiorValorNFe, pct(12), pct(18), 0);
  e.seguro = 1;
  return e;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaDetalhada,
    testing::Values(
        TCasoRecusaDetalhada{"valorZero", entrada(0, pct(12), pct(18), 0), TRecusaDetalhada::baseNaoPositiva, 0},
        TCasoRecusaDetalhada{"descontoMaiorQueOResto", descontoMaior(), TRecusaDetalhada::baseNaoPositiva, -100},
        // The first refusal wins: V <= 0 before the rates.
        TCasoRecusaDetalhada{"valorZeroPorDentroCem", entrada(0, pct(12), pct(100), 0, dentro),
                             TRecusaDetalhada::baseNaoPositiva, 0},
        TCasoRecusaDetalhada{"porDentroCem", entrada(100000, pct(12), pct(98), pct(2), dentro),
                             TRecusaDetalhada::aliquotasPorDentro, 100000},
        TCasoRecusaDetalhada{"porDentroAcimaDeCem", entrada(100000, pct(12), pct(100), pct(0.0001), dentro),
                             TRecusaDetalhada::aliquotasPorDentro, 100000},
        TCasoRecusaDetalhada{"valorAlemDe13v2", umCentavoAlem(), TRecusaDetalhada::baseGrandeDemais, 0},
        TCasoRecusaDetalhada{"porDentroAlemDe13v2", entrada(maiorValorNFe, pct(12), pct(17), 0, dentro),
                             TRecusaDetalhada::baseGrandeDemais, maiorValorNFe},
        // 99.9999% leaves a base of a million times V: ten million reais become too much.
        TCasoRecusaDetalhada{"porDentroQuaseCem", entrada(1'000'000'000, pct(12), pct(97.9999), pct(2), dentro),
                             TRecusaDetalhada::baseGrandeDemais, 1'000'000'000}),
    [](const testing::TestParamInfo<TCasoRecusaDetalhada>& info) { return std::string(info.param.nome); });

TEST(RecusaDetalhadaMensagem, textos) {
  EXPECT_EQ(mensagemRecusa(TRecusaDetalhada::nenhuma), "");
  EXPECT_EQ(mensagemRecusa(TRecusaDetalhada::aliquotasPorDentro),
            "No cálculo por dentro, a alíquota interna mais o FCP deve ficar abaixo de 100%.");
}

// The edges that are still calculated.
TEST(CalculoDetalhado, limitesAceitos) {
  TResultadoDetalhado r = calculaDetalhado(entrada(maiorValorNFe, pct(12), pct(18), pct(2)));
  ASSERT_EQ(r.recusa, TRecusaDetalhada::nenhuma);
  EXPECT_EQ(r.vBCUFDest, maiorValorNFe);
  EXPECT_EQ(r.difal, 60'000'000'000'000);      // 6% of 9 999 999 999 999,99 is 599 999 999 999,9994
  EXPECT_EQ(r.vFCPUFDest, 20'000'000'000'000); // 2% of it is ...,9998
  EXPECT_EQ(r.vICMS, 120'000'000'000'000);     // 12% of it is ...,9988
  EXPECT_EQ(r.vNF, maiorValorNFe);

  r = calculaDetalhado(entrada(1, pct(12), pct(97.9999), pct(2), dentro));
  ASSERT_EQ(r.recusa, TRecusaDetalhada::nenhuma);
  EXPECT_EQ(r.vBCUFDest, 1'000'000); // one cent over 1 - 99,9999%

  r = calculaDetalhado(entrada(100000, pct(12), pct(100), pct(2))); // por fora has no limit on the rates
  ASSERT_EQ(r.recusa, TRecusaDetalhada::nenhuma);
  EXPECT_EQ(r.difal, 88000);
}

struct TCasoSemDifal {
  const char* nome;
  TPercentual interna;
  bool semDifal;
  TCentavos difal;
};

void PrintTo(const TCasoSemDifal& c, std::ostream* os) {
  *os << c.nome;
}

class SemDifal : public testing::TestWithParam<TCasoSemDifal> {};

TEST_P(SemDifal, internaContraInterestadual) {
  const TResultadoDetalhado r = calculaDetalhado(entrada(1'000'000, pct(12), GetParam().interna, pct(2), dentro, 80));
  ASSERT_EQ(r.recusa, TRecusaDetalhada::nenhuma);
  EXPECT_EQ(r.semDifal, GetParam().semDifal);
  EXPECT_EQ(r.difal, GetParam().difal);
  EXPECT_EQ(r.vICMSUFDest + r.vICMSUFRemet, r.difal);
  EXPECT_GT(r.vFCPUFDest, 0); // the FCP is owed all the same
  EXPECT_GT(r.vICMS, 0);
}

INSTANTIATE_TEST_SUITE_P(Casos, SemDifal,
                         testing::Values(
                             // Base 10 000 / 0,86 = 11 627,91
                             TCasoSemDifal{"internaIgual", pct(12), true, 0},
                             TCasoSemDifal{"internaMenor", pct(7), true, 0},
                             // Base 10 000 / 0,859999 = 11 627,92; 0,0001% of it is 0,0116...
                             TCasoSemDifal{"internaUmDecimoMilesimoAcima", pct(12.0001), false, 1}),
                         [](const testing::TestParamInfo<TCasoSemDifal>& info) {
                           return std::string(info.param.nome);
                         });

// A product that lands exactly on half a cent goes to the even cent, down from an even one and up from an odd one.
struct TCasoMeioCentavo {
  const char* nome;
  TEntradaDetalhada entrada;
  TCentavos vBCUFDest, difal, vFCPUFDest, vICMS;
};

void PrintTo(const TCasoMeioCentavo& c, std::ostream* os) {
  *os << c.nome;
}

class MeioCentavo : public testing::TestWithParam<TCasoMeioCentavo> {};

TEST_P(MeioCentavo, paraOPar) {
  const TResultadoDetalhado r = calculaDetalhado(GetParam().entrada);
  ASSERT_EQ(r.recusa, TRecusaDetalhada::nenhuma);
  EXPECT_EQ(r.vBCUFDest, GetParam().vBCUFDest);
  EXPECT_EQ(r.difal, GetParam().difal);
  EXPECT_EQ(r.vFCPUFDest, GetParam().vFCPUFDest);
  EXPECT_EQ(r.vICMS, GetParam().vICMS);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MeioCentavo,
    testing::Values(
        // 100,50 x 1% = 1,005 -> 1,00; x 7% = 7,035 -> 7,04 (odd 3 goes up)
        TCasoMeioCentavo{"paraBaixo", entrada(10050, pct(7), pct(8), pct(1)), 10050, 100, 100, 704},
        // 101,50 x 1% = 1,015 -> 1,02; x 7% = 7,105 -> 7,10 (even 0 stays)
        TCasoMeioCentavo{"paraCima", entrada(10150, pct(7), pct(8), pct(1)), 10150, 102, 102, 710},
        // Por dentro at 20%: 0,02 / 0,8 = 0,025 -> 0,02 and 0,06 / 0,8 = 0,075 -> 0,08
        TCasoMeioCentavo{"porDentroParaBaixo", entrada(2, 0, pct(20), 0, dentro), 2, 0, 0, 0},
        TCasoMeioCentavo{"porDentroParaCima", entrada(6, 0, pct(20), 0, dentro), 8, 2, 0, 0}),
    [](const testing::TestParamInfo<TCasoMeioCentavo>& info) { return std::string(info.param.nome); });

struct TCasoDivisao {
  long long numerador, denominador, quociente;
};

void PrintTo(const TCasoDivisao& c, std::ostream* os) {
  *os << c.numerador << "/" << c.denominador;
}

class DivisaoPar : public testing::TestWithParam<TCasoDivisao> {};

TEST_P(DivisaoPar, quociente) {
  const TCasoDivisao& c = GetParam();
  EXPECT_EQ(static_cast<long long>(divideArredondandoPar(c.numerador, c.denominador)), c.quociente)
      << c.numerador << "/" << c.denominador;
}

INSTANTIATE_TEST_SUITE_P(Casos, DivisaoPar,
                         testing::Values(TCasoDivisao{5, 2, 2}, TCasoDivisao{7, 2, 4}, TCasoDivisao{-5, 2, -2},
                                         TCasoDivisao{-7, 2, -4}, TCasoDivisao{5, -2, -2}, TCasoDivisao{-7, -2, 4},
                                         TCasoDivisao{1, 3, 0}, TCasoDivisao{2, 3, 1}, TCasoDivisao{-2, 3, -1},
                                         TCasoDivisao{0, 7, 0}, TCasoDivisao{49, 7, 7}, TCasoDivisao{15, 10, 2},
                                         TCasoDivisao{25, 10, 2}, TCasoDivisao{26, 10, 3}));

// Far beyond 64 bits: 10^15 cents times a million, plus half of the divisor.
TEST(DivisaoParGrande, alemDe64Bits) {
  const TInteiro128 grande = TInteiro128{maiorValorNFe} * 1'000'000;
  EXPECT_TRUE(divideArredondandoPar(grande * 2 + 1, 2) == grande);     // ...,5 from an even quotient
  EXPECT_TRUE(divideArredondandoPar(grande * 2 + 3, 2) == grande + 2); // ...,5 from an odd one
  EXPECT_TRUE(divideArredondandoPar(-(grande * 2 + 3), 2) == -(grande + 2));
}

struct TCasoVariacao {
  TCentavos valor, referencia;
  TPercentual variacao;
};

void PrintTo(const TCasoVariacao& c, std::ostream* os) {
  *os << c.valor << " contra " << c.referencia;
}

class VariacaoPercentual : public testing::TestWithParam<TCasoVariacao> {};

TEST_P(VariacaoPercentual, quatroCasas) {
  EXPECT_EQ(variacaoPercentual(GetParam().valor, GetParam().referencia), GetParam().variacao);
}

INSTANTIATE_TEST_SUITE_P(Casos, VariacaoPercentual,
                         testing::Values(TCasoVariacao{17419, 13500, 290296},  // 29,029629...%
                                         TCasoVariacao{13500, 17419, -224984}, // -22,49842...%
                                         TCasoVariacao{129, 128, 7812},        // 0,78125%: the even side
                                         TCasoVariacao{131, 128, 23438},       // 2,34375%: up to the even side
                                         TCasoVariacao{127, 128, -7812}, TCasoVariacao{100, 100, 0},
                                         TCasoVariacao{500, 0, 0}));

// Money texts: every case is written with a comma and also read with the roles of comma and point swapped.
struct TCasoLeituraValor {
  const char* texto;
  std::optional<TCentavos> valor;
  const char* erro;
};

void PrintTo(const TCasoLeituraValor& c, std::ostream* os) {
  *os << "\"" << c.texto << "\"";
}

class LeValorMonetario : public testing::TestWithParam<std::tuple<TCasoLeituraValor, char>> {};

TEST_P(LeValorMonetario, texto) {
  const auto& [c, separador] = GetParam();
  const std::string texto = comSeparador(c.texto, separador);
  const TLeituraValor lido = leValorMonetario(texto, separador);
  EXPECT_EQ(lido.valor, c.valor) << texto;
  EXPECT_EQ(lido.erro, c.erro) << texto;
}

namespace {

const TCasoLeituraValor casosLeituraValor[] = {
    {"1.234.567,89", 123456789, ""},
    {"1234567,89", 123456789, ""},
    {"  12,5 ", 1250, ""},
    {"0", 0, ""},
    {"0,00", 0, ""},
    {",5", 50, ""},
    {"5,", 500, ""},
    {"1.234", 123400, ""},
    {"000.001,00", 100, ""},
    {"00000000000000001", 100, ""}, // leading zeros are no digits of the value
    {"999.999.999.999,99", 99'999'999'999'999, ""},
    {"9.999.999.999.999,99", maiorValorNFe, ""},
    {"9999999999999,99", maiorValorNFe, ""},
    {"10.000.000.000.000,00", std::nullopt, "No máximo 13 algarismos antes das casas decimais."},
    {"10000000000000", std::nullopt, "No máximo 13 algarismos antes das casas decimais."},
    {"1,234", std::nullopt, "No máximo 2 casas decimais."},
    {"1.23,00", std::nullopt, "Separador de milhares fora do lugar."},
    {"1234.567,00", std::nullopt, "Separador de milhares fora do lugar."},
    {".123,00", std::nullopt, "Separador de milhares fora do lugar."},
    {"1..234", std::nullopt, "Separador de milhares fora do lugar."},
    {"1.234.", std::nullopt, "Separador de milhares fora do lugar."},
    {"1,234.56", std::nullopt, "Separador de milhares fora do lugar."}, // both separators, the wrong way round
    {"1,2,3", std::nullopt, "Há mais de um separador decimal."},
    {"12a", std::nullopt, "Use só algarismos, ponto e vírgula."},
    {"-12", std::nullopt, "O valor não pode ser negativo."},
    {"1 234", std::nullopt, "Use só algarismos, ponto e vírgula."},
    {"", std::nullopt, "Informe o valor."},
    {" \t ", std::nullopt, "Informe o valor."},
    {",", std::nullopt, "Faltam os algarismos."},
    // As people write money: the currency, and the other convention's decimal point where nothing else fits.
    {"R$ 12,00", 1200, ""},
    {"R$ 1.234,56", 123456, ""},
    {"R$1.234,56", 123456, ""},
    {"  R$   12,50 ", 1250, ""},
    {"  12,50 ", 1250, ""},
    {"1234.56", 123456, ""},
    {"1145.00", 114500, ""},
    {"12.34", 1234, ""},
    {"1.5", 150, ""},
    {".5", 50, ""},
    {"R$ 1234.5", 123450, ""},
    {"9999999999999.99", maiorValorNFe, ""},
    {"12.345", 1234500, ""},      // three digits after the point still group thousands
    {"1.234.567", 123456700, ""}, // and so do several groups
    {"12.34a", std::nullopt, "Use só algarismos, ponto e vírgula."},
    {"10000000000000.00", std::nullopt, "No máximo 13 algarismos antes das casas decimais."},
    {"R$", std::nullopt, "Informe o valor."},
    {"R$ R$ 12", std::nullopt, "Use só algarismos, ponto e vírgula."},
    {"12,00 R$", std::nullopt, "Use só algarismos, ponto e vírgula."},
    {"-100", std::nullopt, "O valor não pode ser negativo."},
    {"- 100", std::nullopt, "O valor não pode ser negativo."},
    {"-R$ 1.234,56", std::nullopt, "O valor não pode ser negativo."},
    {"R$ -1234.56", std::nullopt, "O valor não pode ser negativo."},
    {"-0,01", std::nullopt, "O valor não pode ser negativo."},
    {"-", std::nullopt, "Use só algarismos, ponto e vírgula."},
    {"--100", std::nullopt, "Use só algarismos, ponto e vírgula."},
    {"-12a", std::nullopt, "Use só algarismos, ponto e vírgula."},
    {"100-", std::nullopt, "Use só algarismos, ponto e vírgula."},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Casos, LeValorMonetario,
                         testing::Combine(testing::ValuesIn(casosLeituraValor), testing::Values(',', '.')));

// "1234567.89" is what a user of the point types; under the comma a point with two digits after it can be nothing
// but the decimal point, so it is read as one there too.
TEST(LeValorMonetarioSeparador, pontoDecimalSobOsDoisSeparadores) {
  EXPECT_EQ(leValorMonetario("1234567.89", '.').valor, 123456789);
  EXPECT_EQ(leValorMonetario("1234567.89", ',').valor, 123456789);
  EXPECT_EQ(leValorMonetario("1234567.89", ',').erro, "");
}

// One character for both thousands and cents cannot be told apart: refused, saying which to use for the cents.
TEST(LeValorMonetarioSeparador, milharEDecimalComOMesmoCaractere) {
  const struct {
    const char* texto;
    char separador;
    const char* erro;
  } casos[] = {
      {"1.234.56", ',', "Use a vírgula antes dos centavos: 1.234,56."},
      {"R$ 1.234.5", ',', "Use a vírgula antes dos centavos: 1.234,56."},
      {"1..23", ',', "Use a vírgula antes dos centavos: 1.234,56."},
      {"1,234,56", '.', "Use o ponto antes dos centavos: 1,234.56."},
  };
  for (const auto& c : casos) {
    const TLeituraValor lido = leValorMonetario(c.texto, c.separador);
    EXPECT_FALSE(lido.valor) << c.texto;
    EXPECT_EQ(lido.erro, c.erro) << c.texto;
  }
}

struct TCasoLeituraPercentual {
  const char* texto;
  std::optional<TPercentual> valor;
  const char* erro;
};

void PrintTo(const TCasoLeituraPercentual& c, std::ostream* os) {
  *os << "\"" << c.texto << "\"";
}

class LePercentual : public testing::TestWithParam<std::tuple<TCasoLeituraPercentual, char>> {};

TEST_P(LePercentual, texto) {
  const auto& [c, separador] = GetParam();
  const std::string texto = comSeparador(c.texto, separador);
  const TLeituraPercentual lido = lePercentual(texto, separador);
  EXPECT_EQ(lido.valor, c.valor) << texto;
  EXPECT_EQ(lido.erro, c.erro) << texto;
}

namespace {

const TCasoLeituraPercentual casosLeituraPercentual[] = {
    {"0", 0, ""},
    {"100", 100 * umPorCento, ""},
    {"100,0000", 100 * umPorCento, ""},
    {"18", 180000, ""},
    {"20,5", 205000, ""},
    {" 17,0000 ", 170000, ""},
    {"0,0001", 1, ""},
    {",25", 2500, ""},
    {"007", 70000, ""},
    {"100,0001", std::nullopt, "O percentual vai de 0 a 100."},
    {"101", std::nullopt, "O percentual vai de 0 a 100."},
    {"1000", std::nullopt, "O percentual vai de 0 a 100."},
    {"17,12345", std::nullopt, "No máximo 4 casas decimais."},
    {"1,2,3", std::nullopt, "Há mais de um separador decimal."},
    {"18%", std::nullopt, "Use só algarismos e o separador decimal."},
    {"-1", std::nullopt, "Use só algarismos e o separador decimal."},
    {"", std::nullopt, "Informe o percentual."},
    {",", std::nullopt, "Faltam os algarismos."},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Casos, LePercentual,
                         testing::Combine(testing::ValuesIn(casosLeituraPercentual), testing::Values(',', '.')));

// A rate never groups thousands: the other separator means the user took the wrong one.
TEST(LePercentualSeparador, outroSeparador) {
  EXPECT_EQ(lePercentual("20.5", ',').erro, "Use a vírgula como separador decimal.");
  EXPECT_EQ(lePercentual("20,5", '.').erro, "Use o ponto como separador decimal.");
  EXPECT_FALSE(lePercentual("1.000", ',').valor);
}

struct TCasoFormataValor {
  TCentavos valor;
  const char* agrupado;
  const char* copia;
};

void PrintTo(const TCasoFormataValor& c, std::ostream* os) {
  *os << c.valor;
}

class FormataValorDetalhado : public testing::TestWithParam<std::tuple<TCasoFormataValor, char>> {};

TEST_P(FormataValorDetalhado, agrupadoECopia) {
  const auto& [c, separador] = GetParam();
  EXPECT_EQ(formataValorAgrupado(c.valor, separador), comSeparador(c.agrupado, separador));
  EXPECT_EQ(formataValorCopia(c.valor, separador), comSeparador(c.copia, separador));
  // What is shown is read back to the same cents (a negative value is never typed).
  if (c.valor >= 0) {
    EXPECT_EQ(leValorMonetario(formataValorAgrupado(c.valor, separador), separador).valor, c.valor);
    EXPECT_EQ(leValorMonetario(formataValorCopia(c.valor, separador), separador).valor, c.valor);
  }
}

namespace {

const TCasoFormataValor casosFormataValor[] = {
    {0, "0,00", "0,00"},
    {5, "0,05", "0,05"},
    {99999, "999,99", "999,99"},
    {100000, "1.000,00", "1000,00"},
    {123456, "1.234,56", "1234,56"},
    {123456789, "1.234.567,89", "1234567,89"},
    {99'999'999'999'999, "999.999.999.999,99", "999999999999,99"},
    {maiorValorNFe, "9.999.999.999.999,99", "9999999999999,99"},
    {-123456, "-1.234,56", "-1234,56"},
    {-5, "-0,05", "-0,05"},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Casos, FormataValorDetalhado,
                         testing::Combine(testing::ValuesIn(casosFormataValor), testing::Values(',', '.')));

struct TCasoFormataPercentual {
  TPercentual valor;
  const char* texto;
};

void PrintTo(const TCasoFormataPercentual& c, std::ostream* os) {
  *os << c.valor;
}

class FormataPercentualDetalhado : public testing::TestWithParam<std::tuple<TCasoFormataPercentual, char>> {};

TEST_P(FormataPercentualDetalhado, duasAQuatroCasas) {
  const auto& [c, separador] = GetParam();
  const std::string texto = formataPercentual(c.valor, separador);
  EXPECT_EQ(texto, comSeparador(c.texto, separador));
  EXPECT_EQ(lePercentual(texto, separador).valor, c.valor);
}

namespace {

const TCasoFormataPercentual casosFormataPercentual[] = {
    {pct(18), "18,00"},   {pct(20.5), "20,50"},    {1, "0,0001"},     {0, "0,00"},
    {pct(100), "100,00"}, {pct(17.123), "17,123"}, {12345, "1,2345"}, {pct(4), "4,00"},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Casos, FormataPercentualDetalhado,
                         testing::Combine(testing::ValuesIn(casosFormataPercentual), testing::Values(',', '.')));

// The example with every part of V, issued in 2018, as the NF-e issuing module takes it.
TEST(TextosCopia, exemploDe2018) {
  TEntradaDetalhada e = comPartes();
  e.pICMSInter = pct(12);
  e.pICMSInterPart = 80;
  const TResultadoDetalhado r = calculaDetalhado(e);
  ASSERT_EQ(r.recusa, TRecusaDetalhada::nenhuma);
  EXPECT_EQ(textoCopiaCampos(r), "vBCUFDest=1000.00\n"
                                 "vBCFCPUFDest=1000.00\n"
                                 "pFCPUFDest=2.00\n"
                                 "pICMSUFDest=18.00\n"
                                 "pICMSInter=12.00\n"
                                 "pICMSInterPart=80.00\n"
                                 "vFCPUFDest=20.00\n"
                                 "vICMSUFDest=48.00\n"
                                 "vICMSUFRemet=12.00\n"
                                 "vBC=1000.00\n"
                                 "pICMS=12.00\n"
                                 "vICMS=120.00\n"
                                 "vNF=1000.00");
  EXPECT_EQ(textoInformacoesComplementares(r), "Valores totais do ICMS Interestadual: DIFAL da UF destino R$48,00 + "
                                               "FCP R$20,00; DIFAL da UF Origem R$12,00.");
}

// Por dentro, with a rate of more decimals and amounts past a thousand: no grouping in either text.
TEST(TextosCopia, porDentroSemAgrupamento) {
  const TResultadoDetalhado r = calculaDetalhado(entrada(2222615, pct(4), pct(20.5), pct(1.2345), dentro, 60));
  ASSERT_EQ(r.recusa, TRecusaDetalhada::nenhuma);
  // Base 22 226,15 / (1 - 0,217345) = 28 398,40; DIFAL 16,5% of it 4 685,74; 60% of that 2 811,44.
  EXPECT_EQ(textoCopiaCampos(r), "vBCUFDest=28398.40\n"
                                 "vBCFCPUFDest=28398.40\n"
                                 "pFCPUFDest=1.2345\n"
                                 "pICMSUFDest=20.50\n"
                                 "pICMSInter=4.00\n"
                                 "pICMSInterPart=60.00\n"
                                 "vFCPUFDest=350.58\n"
                                 "vICMSUFDest=2811.44\n"
                                 "vICMSUFRemet=1874.30\n"
                                 "vBC=28398.40\n"
                                 "pICMS=4.00\n"
                                 "vICMS=1135.94\n"
                                 "vNF=22226.15");
  EXPECT_EQ(textoInformacoesComplementares(r), "Valores totais do ICMS Interestadual: DIFAL da UF destino R$2811,44 + "
                                               "FCP R$350,58; DIFAL da UF Origem R$1874,30.");
}

struct TCasoAnoDetalhado {
  int ano;
  std::optional<int> percentual;
};

void PrintTo(const TCasoAnoDetalhado& c, std::ostream* os) {
  *os << c.ano;
}

class PartilhaDoAno : public testing::TestWithParam<TCasoAnoDetalhado> {};

TEST_P(PartilhaDoAno, percentual) {
  EXPECT_EQ(percPartilhaDestDoAno(GetParam().ano), GetParam().percentual) << GetParam().ano;
}

INSTANTIATE_TEST_SUITE_P(Casos, PartilhaDoAno,
                         testing::Values(TCasoAnoDetalhado{0, std::nullopt}, TCasoAnoDetalhado{2015, std::nullopt},
                                         TCasoAnoDetalhado{2016, 40}, TCasoAnoDetalhado{2017, 60},
                                         TCasoAnoDetalhado{2018, 80}, TCasoAnoDetalhado{2019, 100},
                                         TCasoAnoDetalhado{2026, 100}, TCasoAnoDetalhado{9999, 100}));

TEST(Origem, textosOficiais) {
  const std::vector<std::string_view> textos = {
      "Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8",
      "Estrangeira - Importação direta, exceto a indicada no código 6",
      "Estrangeira - Adquirida no mercado interno, exceto a indicada no código 7",
      "Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40% e inferior ou igual a 70%",
      "Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos de que tratam "
      "as legislações citadas nos Ajustes",
      "Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%",
      "Estrangeira - Importação direta, sem similar nacional, constante em lista da CAMEX e gás natural",
      "Estrangeira - Adquirida no mercado interno, sem similar nacional, constante lista CAMEX e gás natural",
      "Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70%"};
  ASSERT_EQ(textos.size(), static_cast<std::size_t>(quantidadeOrigens));
  for (int origem = 0; origem < quantidadeOrigens; ++origem) {
    EXPECT_EQ(textoOrigem(origem), textos[static_cast<std::size_t>(origem)]) << origem;
  }
  EXPECT_EQ(textoOrigem(-1), "");
  EXPECT_EQ(textoOrigem(quantidadeOrigens), "");
}

// Every origin on every ordered pair of distinct states: 4% for 1, 2, 3 and 8, the core's 7 or 12 for the others.
TEST(Origem, aliquotaDeCadaParDeUFs) {
  for (int origem = 0; origem < quantidadeOrigens; ++origem) {
    const bool importada = origem == 1 || origem == 2 || origem == 3 || origem == 8;
    EXPECT_EQ(origemImportada(origem), importada) << origem;
    for (const std::int32_t rem : cUFs) {
      for (const std::int32_t dest : cUFs) {
        if (rem == dest) {
          continue;
        }
        const TPercentual esperada =
            importada ? pct(4) : static_cast<TPercentual>(calculaAliqInterestadual(rem, dest)) * umPorCento;
        EXPECT_EQ(aliquotaInterestadualDetalhada(origem, rem, dest), esperada) << origem << " " << rem << "->" << dest;
      }
    }
  }
  // The ES mend: from SP to ES, 7.
  EXPECT_EQ(aliquotaInterestadualDetalhada(0, ufToCuf("SP"), ufToCuf("ES")), pct(7));
}

TEST(DicaMetodo, porUF) {
  EXPECT_EQ(dicaMetodoDestino("MT"),
            "A SEFAZ-MT aplica o cálculo por dentro desde 28/03/2024 (Decreto 649/2023; NT 001/2024).");
  EXPECT_EQ(dicaMetodoDestino("TO"),
            "Lei 1.287/2001, art. 22, XVII, § 9º: base única com a alíquota interna do destino.");
  for (const std::string_view uf : UFs) {
    if (uf != "MT" && uf != "TO") {
      EXPECT_EQ(dicaMetodoDestino(uf), "Confirme com a SEFAZ de destino qual método ela exige.") << uf;
    }
  }
  EXPECT_EQ(dicaMetodoDestino(""), "Confirme com a SEFAZ de destino qual método ela exige.");
}
