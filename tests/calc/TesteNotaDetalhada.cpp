#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "UCalculoDetalhado.h"
#include "UDivisaoExata.h"
#include "UEstados.h"
#include "UNotaDetalhada.h"
#include "URateioNota.h"

namespace {

constexpr TPercentual pct(double percentual) {
  return static_cast<TPercentual>(percentual * umPorCento + 0.5);
}

TItemDetalhado item(int origem, TCentavos produtos, TPercentual interna, TPercentual fcp) {
  TItemDetalhado i;
  i.origem = origem;
  i.produtos = produtos;
  i.pICMSUFDest = interna;
  i.pFCPUFDest = fcp;
  return i;
}

TEntradaNota nota(const char* ufRem, const char* ufDest, int partilha, TMetodoBase metodo,
                  std::vector<TItemDetalhado> itens) {
  TEntradaNota e;
  e.cUFRem = ufToCuf(ufRem);
  e.cUFDest = ufToCuf(ufDest);
  e.pICMSInterPart = partilha;
  e.metodo = metodo;
  e.itens = std::move(itens);
  return e;
}

} // namespace

// Spreads: every case's parts, or its refusal.
struct TCasoRateio {
  const char* nome;
  TCentavos total;
  std::vector<TCentavos> pesos;
  std::optional<std::vector<TCentavos>> partes;
};

void PrintTo(const TCasoRateio& c, std::ostream* os) {
  *os << c.nome;
}

class Rateio : public testing::TestWithParam<TCasoRateio> {};

TEST_P(Rateio, partes) {
  EXPECT_EQ(rateiaProporcional(GetParam().total, GetParam().pesos), GetParam().partes);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Rateio,
    testing::Values(
        // 100,00 over 1000 + 300 + 200: 66,666.. -> 66,67 and 20,00; the last takes 13,33.
        TCasoRateio{"freteDeTresItens", 10000, {100000, 30000, 20000}, std::vector<TCentavos>{6667, 2000, 1333}},
        TCasoRateio{"exato", 1000, {100, 200, 700}, std::vector<TCentavos>{100, 200, 700}},
        TCasoRateio{"umItemLevaTudo", 12345, {1}, std::vector<TCentavos>{12345}},
        // 0,10 over 1 + 3: 2,5 cents goes to the even 2; over 3 + 1: 7,5 to the even 8.
        TCasoRateio{"meioCentavoParaBaixo", 10, {1, 3}, std::vector<TCentavos>{2, 8}},
        TCasoRateio{"meioCentavoParaCima", 10, {3, 1}, std::vector<TCentavos>{8, 2}},
        // Half a cent each goes down to 0: the last item takes both cents.
        TCasoRateio{"oUltimoFicaComOsCentavos", 2, {1, 1, 1, 1}, std::vector<TCentavos>{0, 0, 0, 2}},
        TCasoRateio{"itemSemProdutosNaoRecebe", 500, {0, 7, 0, 3}, std::vector<TCentavos>{0, 350, 0, 150}},
        TCasoRateio{"zeroDaZeros", 0, {5, 0, 9}, std::vector<TCentavos>{0, 0, 0}},
        TCasoRateio{"zeroSemProdutos", 0, {0, 0}, std::vector<TCentavos>{0, 0}},
        // 13v2 over 13v2-sized weights: the products pass 64 bits.
        TCasoRateio{"alemDe64Bits",
                    maiorValorNFe,
                    {maiorValorNFe, maiorValorNFe, 2},
                    std::vector<TCentavos>{499'999'999'999'999, 499'999'999'999'999, 1}},
        TCasoRateio{"semProdutos", 100, {0, 0, 0}, std::nullopt}, TCasoRateio{"semItens", 0, {}, std::nullopt},
        // 0,03 over 1 + 1 + 0: 1,5 cents rounds to 2 twice, leaving -0,01 for the last.
        TCasoRateio{"restoNegativo", 3, {1, 1, 0}, std::nullopt},
        TCasoRateio{"totalNegativo", -100, {1, 1}, std::nullopt},
        TCasoRateio{"pesoNegativo", 100, {5, -1, 5}, std::nullopt}),
    [](const testing::TestParamInfo<TCasoRateio>& info) { return std::string(info.param.nome); });

// Over many spreads of assorted sizes: the parts add up exactly, none is negative, and each but the last is its
// exact share rounded to the cent.
TEST(Rateio, somaExataEPartesArredondadas) {
  std::uint64_t estado = 12345;
  const auto sorteia = [&estado](std::uint64_t limite) {
    estado = estado * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<TCentavos>((estado >> 11) % limite);
  };
  int recusados = 0;
  for (int caso = 0; caso < 2000; ++caso) {
    const std::size_t quantos = static_cast<std::size_t>(1 + sorteia(caso % 10 == 0 ? 990 : 12));
    const std::uint64_t escala = caso % 3 == 0 ? 1000 : caso % 3 == 1 ? 10'000'000 : maiorValorNFe;
    std::vector<TCentavos> pesos;
    for (std::size_t i = 0; i < quantos; ++i) {
      pesos.push_back(sorteia(4) == 0 ? 0 : sorteia(escala));
    }
    const TCentavos total = sorteia(escala);
    const auto partes = rateiaProporcional(total, pesos);
    TInteiro128 soma = 0;
    for (const TCentavos peso : pesos) {
      soma += peso;
    }
    if (!partes) {
      // Only a note without products or a last item left short is refused.
      ++recusados;
      // The others' roundings take at most half a cent each from the last one's exact share.
      EXPECT_TRUE(soma == 0 || 2 * TInteiro128{total} * pesos.back() < soma * static_cast<TInteiro128>(quantos - 1))
          << caso;
      continue;
    }
    ASSERT_EQ(partes->size(), quantos);
    TInteiro128 somaPartes = 0;
    for (std::size_t i = 0; i < quantos; ++i) {
      EXPECT_GE((*partes)[i], 0) << caso;
      somaPartes += (*partes)[i];
      if (i + 1 < quantos) {
        EXPECT_TRUE((*partes)[i] == divideArredondandoPar(TInteiro128{total} * pesos[i], soma)) << caso << " " << i;
      }
    }
    EXPECT_TRUE(somaPartes == total) << caso;
  }
  EXPECT_LT(recusados, 200); // the table must test spreads, not refusals
}

namespace {

// SP -> BA in 2018 (80% to the destination): items of 1 000,00 (IPI 50,00; its own freight 9,99, replaced),
// 300,00 imported (its own insurance 5,00) and 200,00 (its own other charges 1,00); note-level freight 100,00 and
// discount 15,00, spread by the products.
TEntradaNota notaDeTresItens() {
  TItemDetalhado primeiro = item(0, 100000, pct(20.5), pct(2));
  primeiro.ipi = 5000;
  primeiro.frete = 999;
  TItemDetalhado segundo = item(1, 30000, pct(20.5), pct(2));
  segundo.seguro = 500;
  segundo.desconto = 777; // replaced by the note-level discount
  TItemDetalhado terceiro = item(0, 20000, pct(20.5), pct(2));
  terceiro.outras = 100;
  TEntradaNota e = nota("SP", "BA", 80, TMetodoBase::porFora, {primeiro, segundo, terceiro});
  e.acrescimos.frete = 10000;
  e.acrescimos.desconto = 1500;
  return e;
}

struct TItemEsperado {
  TCentavos frete, seguro, outras, desconto;
  TPercentual pICMSInter;
  TCentavos vBCUFDest, difal, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vICMS, vNF;
};

} // namespace

TEST(NotaDetalhada, tresItensComFreteEDescontoRateados) {
  const TResultadoNota r = calculaNota(notaDeTresItens());
  for (const TRecusaRateio recusa : r.recusasRateio) {
    EXPECT_EQ(recusa, TRecusaRateio::nenhuma);
  }
  // Freight 66,67 / 20,00 / 13,33 and discount 10,00 / 3,00 / 2,00. DIFAL 13,5% (16,5% imported), FCP 2%.
  const TItemEsperado esperados[] = {
      // V 1 000 + 66,67 + 50 - 10 = 1 106,67: DIFAL 149,40045 -> 149,40; FCP 22,1334; own ICMS 77,4669
      {6667, 0, 0, 1000, pct(7), 110667, 14940, 2213, 11952, 2988, 7747, 110667},
      // V 300 + 20 + 5 - 3 = 322,00: DIFAL 53,13 exactly; 80% is 42,504 -> 42,50
      {2000, 500, 0, 300, pct(4), 32200, 5313, 644, 4250, 1063, 1288, 32200},
      // V 200 + 13,33 + 1 - 2 = 212,33: DIFAL 28,66455 -> 28,66; 80% is 22,928 -> 22,93
      {1333, 0, 100, 200, pct(7), 21233, 2866, 425, 2293, 573, 1486, 21233},
  };
  ASSERT_EQ(r.itens.size(), std::size(esperados));
  for (std::size_t i = 0; i < r.itens.size(); ++i) {
    const TItemCalculado& c = r.itens[i];
    const TItemEsperado& x = esperados[i];
    EXPECT_EQ(c.frete, x.frete) << i;
    EXPECT_EQ(c.seguro, x.seguro) << i;
    EXPECT_EQ(c.outras, x.outras) << i;
    EXPECT_EQ(c.desconto, x.desconto) << i;
    ASSERT_EQ(c.resultado.recusa, TRecusaDetalhada::nenhuma) << i;
    EXPECT_EQ(c.resultado.pICMSInter, x.pICMSInter) << i;
    EXPECT_EQ(c.resultado.pICMSUFDest, pct(20.5)) << i;
    EXPECT_EQ(c.resultado.pICMSInterPart, 80) << i;
    EXPECT_EQ(c.resultado.vBCUFDest, x.vBCUFDest) << i;
    EXPECT_EQ(c.resultado.difal, x.difal) << i;
    EXPECT_EQ(c.resultado.vFCPUFDest, x.vFCPUFDest) << i;
    EXPECT_EQ(c.resultado.vICMSUFDest, x.vICMSUFDest) << i;
    EXPECT_EQ(c.resultado.vICMSUFRemet, x.vICMSUFRemet) << i;
    EXPECT_EQ(c.resultado.vICMS, x.vICMS) << i;
    EXPECT_EQ(c.resultado.vNF, x.vNF) << i;
  }
  // The spread parts add up to what was typed.
  EXPECT_EQ(r.itens[0].frete + r.itens[1].frete + r.itens[2].frete, 10000);
  EXPECT_EQ(r.itens[0].desconto + r.itens[1].desconto + r.itens[2].desconto, 1500);

  ASSERT_TRUE(r.totais);
  const TTotaisNota& t = *r.totais;
  EXPECT_EQ(t.vFCPUFDest, 2213 + 644 + 425);
  EXPECT_EQ(t.vICMSUFDest, 11952 + 4250 + 2293);
  EXPECT_EQ(t.vICMSUFRemet, 2988 + 1063 + 573);
  EXPECT_EQ(t.vNF, 110667 + 32200 + 21233); // 1 500 + 100 + 50 + 5 + 1 - 15
  // The exact DIFAL is 231,195: once rounded 231,20, 80% of it 184,956 -> 184,96, a cent above the items' sum.
  EXPECT_EQ(t.vFCPUFDestNota, 3282);
  EXPECT_EQ(t.vICMSUFDestNota, 18496);
  EXPECT_EQ(t.vICMSUFRemetNota, 4624);
  EXPECT_TRUE(t.arredondamentoDifere());
}

// Untyped note-level amounts leave each item's own figures.
TEST(NotaDetalhada, semAcrescimosDaNotaFicamOsDoItem) {
  TEntradaNota e = notaDeTresItens();
  e.acrescimos = {};
  const TResultadoNota r = calculaNota(e);
  ASSERT_EQ(r.itens.size(), 3u);
  EXPECT_EQ(r.itens[0].frete, 999);
  EXPECT_EQ(r.itens[1].seguro, 500);
  EXPECT_EQ(r.itens[1].desconto, 777);
  EXPECT_EQ(r.itens[2].outras, 100);
  EXPECT_EQ(r.itens[0].resultado.vNF, 100000 + 5000 + 999);
  EXPECT_EQ(r.itens[1].resultado.vNF, 30000 + 500 - 777);
  ASSERT_TRUE(r.totais);
  EXPECT_EQ(r.totais->vNF, 100000 + 5000 + 999 + 30000 + 500 - 777 + 20000 + 100);
  // Typed as zero is typed: it replaces the items' own figure.
  e.acrescimos.frete = 0;
  EXPECT_EQ(calculaNota(e).itens[0].frete, 0);
}

// The sums of the items' rounded values against the whole note rounded once.
struct TCasoArredondamento {
  const char* nome;
  TEntradaNota entrada;
  TCentavos vFCPUFDest, vICMSUFDest, vICMSUFRemet;             // sums
  TCentavos vFCPUFDestNota, vICMSUFDestNota, vICMSUFRemetNota; // once
  bool difere;
};

void PrintTo(const TCasoArredondamento& c, std::ostream* os) {
  *os << c.nome;
}

class ArredondamentoNota : public testing::TestWithParam<TCasoArredondamento> {};

TEST_P(ArredondamentoNota, somaContraNota) {
  const TCasoArredondamento& c = GetParam();
  const TResultadoNota r = calculaNota(c.entrada);
  ASSERT_TRUE(r.totais);
  const TTotaisNota& t = *r.totais;
  EXPECT_EQ(t.vFCPUFDest, c.vFCPUFDest);
  EXPECT_EQ(t.vICMSUFDest, c.vICMSUFDest);
  EXPECT_EQ(t.vICMSUFRemet, c.vICMSUFRemet);
  EXPECT_EQ(t.vFCPUFDestNota, c.vFCPUFDestNota);
  EXPECT_EQ(t.vICMSUFDestNota, c.vICMSUFDestNota);
  EXPECT_EQ(t.vICMSUFRemetNota, c.vICMSUFRemetNota);
  EXPECT_EQ(t.arredondamentoDifere(), c.difere);
}

namespace {

constexpr TMetodoBase fora = TMetodoBase::porFora;
constexpr TMetodoBase dentro = TMetodoBase::porDentro;

TEntradaNota tresVezes(TCentavos produtos) {
  // 7% inside and between: no DIFAL, only the FCP.
  const TItemDetalhado i = item(0, produtos, pct(7), pct(2));
  return nota("SP", "BA", 100, fora, {i, i, i});
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Casos, ArredondamentoNota,
    testing::Values(
        // 2% of 100,25 is 2,005 -> 2,00 each; of the note's 300,75, 6,015 -> 6,02.
        TCasoArredondamento{"fcpAbaixoDaNota", tresVezes(10025), 600, 0, 0, 602, 0, 0, true},
        // 2% of 100,75 is 2,015 -> 2,02 each; of 302,25, 6,045 -> 6,04.
        TCasoArredondamento{"fcpAcimaDaNota", tresVezes(10075), 606, 0, 0, 604, 0, 0, true},
        // Por dentro BA -> SP in 2017 (60%), 17% + 2%: bases 1 234,57 and 618,23 (of 1 000,00 and 500,77).
        // FCP 24,6914 + 12,3646 = 37,056 -> 37,06 against 24,69 + 12,36; DIFAL 5% of 1 852,80 = 92,64, 60% of it
        // 55,584 -> 55,58 and 37,06 to the sender, against 37,04 + 18,55 and 24,69 + 12,36.
        TCasoArredondamento{
            "porDentroOsTresDiferem",
            nota("BA", "SP", 60, dentro, {item(0, 100000, pct(17), pct(2)), item(0, 50077, pct(17), pct(2))}), 3705,
            5559, 3705, 3706, 5558, 3706, true},
        TCasoArredondamento{"umItemNuncaDifere", nota("BA", "SP", 60, dentro, {item(0, 50077, pct(17), pct(2))}), 1236,
                            1855, 1236, 1236, 1855, 1236, false},
        // An item with no DIFAL adds nothing to the note's DIFAL, even where the other's is positive.
        TCasoArredondamento{"itemSemDifalNaoSubtrai",
                            nota("SP", "BA", 100, fora, {item(0, 100000, pct(18), 0), item(0, 100000, pct(4), 0)}), 0,
                            11000, 0, 0, 11000, 0, false}),
    [](const testing::TestParamInfo<TCasoArredondamento>& info) { return std::string(info.param.nome); });

// Refusals: a spread that cannot be made empties the note; a refused item leaves the items but no totals.
struct TCasoRecusaNota {
  const char* nome;
  TEntradaNota entrada;
  std::array<TRecusaRateio, 4> recusas;
  std::vector<TRecusaDetalhada> recusasItens; // empty: no item calculated
};

void PrintTo(const TCasoRecusaNota& c, std::ostream* os) {
  *os << c.nome;
}

class RecusaNota : public testing::TestWithParam<TCasoRecusaNota> {};

TEST_P(RecusaNota, motivos) {
  const TCasoRecusaNota& c = GetParam();
  const TResultadoNota r = calculaNota(c.entrada);
  EXPECT_EQ(r.recusasRateio, c.recusas);
  ASSERT_EQ(r.itens.size(), c.recusasItens.size());
  for (std::size_t i = 0; i < r.itens.size(); ++i) {
    EXPECT_EQ(r.itens[i].resultado.recusa, c.recusasItens[i]) << i;
  }
  EXPECT_FALSE(r.totais);
  EXPECT_EQ(textoCopiaTodosItens(r), "");
}

namespace {

constexpr TRecusaRateio nenhuma = TRecusaRateio::nenhuma;
constexpr TRecusaRateio semProdutos = TRecusaRateio::semProdutos;
constexpr TRecusaRateio restoNegativo = TRecusaRateio::restoNegativo;

TEntradaNota comAcrescimos(std::vector<TItemDetalhado> itens, TAcrescimosNota acrescimos) {
  TEntradaNota e = nota("SP", "BA", 100, fora, std::move(itens));
  e.acrescimos = acrescimos;
  return e;
}

TItemDetalhado comDesconto(TCentavos produtos, TCentavos desconto) {
  TItemDetalhado i = item(0, produtos, pct(18), pct(2));
  i.desconto = desconto;
  return i;
}

const TItemDetalhado semValor = item(0, 0, pct(18), 0);
const TItemDetalhado umCentavo = item(0, 1, pct(18), 0);

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaNota,
    testing::Values(
        // Every typed amount says why; the untyped ones have nothing to say.
        TCasoRecusaNota{"semProdutosParaRatear",
                        comAcrescimos({semValor, semValor}, {5000, std::nullopt, std::nullopt, 100}),
                        {semProdutos, nenhuma, nenhuma, semProdutos},
                        {}},
        // Insurance 0,03 over 0,01 + 0,01 + 0: 0,02 each, -0,01 left. The freight alone would spread.
        TCasoRecusaNota{"restoNegativoNoUltimo",
                        comAcrescimos({umCentavo, umCentavo, semValor}, {300, 3, std::nullopt, std::nullopt}),
                        {nenhuma, restoNegativo, nenhuma, nenhuma},
                        {}},
        TCasoRecusaNota{"notaSemItens",
                        comAcrescimos({}, {std::nullopt, std::nullopt, 100, std::nullopt}),
                        {nenhuma, nenhuma, semProdutos, nenhuma},
                        {}},
        TCasoRecusaNota{"notaSemItensNemAcrescimos", comAcrescimos({}, {}), {}, {}},
        // The item's own discount above its products: that item is refused, the others are calculated.
        TCasoRecusaNota{"itemRecusado",
                        comAcrescimos({comDesconto(10000, 0), comDesconto(5000, 5001)}, {}),
                        {},
                        {TRecusaDetalhada::nenhuma, TRecusaDetalhada::baseNaoPositiva}},
        // A zero typed over items with no products spreads as zeros; the items themselves have no value.
        TCasoRecusaNota{"zeroDigitadoSemProdutos",
                        comAcrescimos({semValor, semValor}, {0, std::nullopt, std::nullopt, std::nullopt}),
                        {},
                        {TRecusaDetalhada::baseNaoPositiva, TRecusaDetalhada::baseNaoPositiva}}),
    [](const testing::TestParamInfo<TCasoRecusaNota>& info) { return std::string(info.param.nome); });

TEST(RecusaRateioMensagem, textos) {
  EXPECT_EQ(mensagemRecusaRateio(TRecusaRateio::nenhuma), "");
  EXPECT_EQ(mensagemRecusaRateio(TRecusaRateio::semProdutos), "Não há valor de produtos para ratear.");
  EXPECT_EQ(mensagemRecusaRateio(TRecusaRateio::restoNegativo),
            "O rateio deixaria valor negativo no último item: informe por item.");
}

// The two items of the por dentro note above, as the NF-e issuing module takes them.
TEST(TextosCopiaNota, todosOsItensEInformacoesComplementares) {
  const TResultadoNota r =
      calculaNota(nota("BA", "SP", 60, dentro, {item(0, 100000, pct(17), pct(2)), item(0, 50077, pct(17), pct(2))}));
  ASSERT_TRUE(r.totais);
  EXPECT_EQ(textoCopiaTodosItens(r), "nItem=1\n"
                                     "vBCUFDest=1234.57\n"
                                     "vBCFCPUFDest=1234.57\n"
                                     "pFCPUFDest=2.00\n"
                                     "pICMSUFDest=17.00\n"
                                     "pICMSInter=12.00\n"
                                     "pICMSInterPart=60.00\n"
                                     "vFCPUFDest=24.69\n"
                                     "vICMSUFDest=37.04\n"
                                     "vICMSUFRemet=24.69\n"
                                     "vBC=1234.57\n"
                                     "pICMS=12.00\n"
                                     "vICMS=148.15\n"
                                     "vNF=1000.00\n"
                                     "nItem=2\n"
                                     "vBCUFDest=618.23\n"
                                     "vBCFCPUFDest=618.23\n"
                                     "pFCPUFDest=2.00\n"
                                     "pICMSUFDest=17.00\n"
                                     "pICMSInter=12.00\n"
                                     "pICMSInterPart=60.00\n"
                                     "vFCPUFDest=12.36\n"
                                     "vICMSUFDest=18.55\n"
                                     "vICMSUFRemet=12.36\n"
                                     "vBC=618.23\n"
                                     "pICMS=12.00\n"
                                     "vICMS=74.19\n"
                                     "vNF=500.77\n"
                                     "ICMSTot\n"
                                     "vFCPUFDest=37.05\n"
                                     "vICMSUFDest=55.59\n"
                                     "vICMSUFRemet=37.05\n"
                                     "vNF=1500.77");
  // The sums, not the note rounded once (37,06; 55,58; 37,06): what ICMSTot carries.
  EXPECT_EQ(textoInformacoesComplementaresNota(*r.totais),
            "Valores totais do ICMS Interestadual: DIFAL da UF destino R$55,59 + FCP R$37,05; DIFAL da UF Origem "
            "R$37,05.");
}

// Past a thousand reais in the totals: no grouping in either text.
TEST(TextosCopiaNota, totaisSemAgrupamento) {
  const TResultadoNota r = calculaNota(notaDeTresItens());
  ASSERT_TRUE(r.totais);
  const std::string texto = textoCopiaTodosItens(r);
  EXPECT_EQ(texto.substr(texto.find("ICMSTot")), "ICMSTot\n"
                                                 "vFCPUFDest=32.82\n"
                                                 "vICMSUFDest=184.95\n"
                                                 "vICMSUFRemet=46.24\n"
                                                 "vNF=1641.00");
  EXPECT_EQ(texto.find("nItem=3\nvBCUFDest=212.33\n"), texto.rfind("nItem="));
  EXPECT_EQ(textoInformacoesComplementaresNota(*r.totais),
            "Valores totais do ICMS Interestadual: DIFAL da UF destino R$184,95 + FCP R$32,82; DIFAL da UF Origem "
            "R$46,24.");
}
