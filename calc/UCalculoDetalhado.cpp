#include "UCalculoDetalhado.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <limits>
#include <string>

#include "UDivisaoExata.h"
#include "UPartilha.h"

namespace {

// 100% in ten-thousandths of a point: a rate divides by this to become a fraction.
constexpr TInteiro128 cemPorCento = 100 * umPorCento;

constexpr std::array<std::string_view, quantidadeOrigens> textosOrigem = {
    "Nacional, exceto as indicadas nos códigos 3, 4, 5 e 8",
    "Estrangeira - Importação direta, exceto a indicada no código 6",
    "Estrangeira - Adquirida no mercado interno, exceto a indicada no código 7",
    "Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40% e inferior ou igual a 70%",
    "Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos de que tratam as "
    "legislações citadas nos Ajustes",
    "Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%",
    "Estrangeira - Importação direta, sem similar nacional, constante em lista da CAMEX e gás natural",
    "Estrangeira - Adquirida no mercado interno, sem similar nacional, constante lista CAMEX e gás natural",
    "Nacional, mercadoria ou bem com Conteúdo de Importação superior a 70%"};

bool cabeNaNFe(TInteiro128 valor) {
  return valor >= -maiorValorNFe && valor <= maiorValorNFe;
}

// An amount times a rate, rounded once to the cent.
TInteiro128 aplicaAliquota(TInteiro128 valor, TInteiro128 aliquota) {
  return divideArredondandoPar(valor * aliquota, cemPorCento);
}

TResultadoDetalhado recusa(TRecusaDetalhada motivo, TInteiro128 valorOperacao) {
  TResultadoDetalhado r;
  r.recusa = motivo;
  r.valorOperacao = cabeNaNFe(valorOperacao) ? static_cast<TCentavos>(valorOperacao) : 0;
  return r;
}

} // namespace

std::string_view textoOrigem(int origem) {
  return origem >= 0 && origem < quantidadeOrigens ? textosOrigem[static_cast<std::size_t>(origem)] : "";
}

bool origemImportada(int origem) {
  return origem == 1 || origem == 2 || origem == 3 || origem == 8;
}

TPercentual aliquotaInterestadualDetalhada(int origem, std::int32_t cUFRem, std::int32_t cUFDest) {
  if (origemImportada(origem)) {
    return 4 * umPorCento;
  }
  // The core's rule answers exactly 7 or 12.
  return calculaAliqInterestadual(cUFRem, cUFDest) == 7 ? 7 * umPorCento : 12 * umPorCento;
}

std::optional<int> percPartilhaDestDoAno(int ano) {
  if (ano < 2016) {
    return std::nullopt;
  }
  // The same year table as the main tool's.
  return static_cast<int>(percPartilhaDoAnoNumerico(ano));
}

std::string_view mensagemRecusa(TRecusaDetalhada motivo) {
  switch (motivo) {
  case TRecusaDetalhada::nenhuma:
    return "";
  case TRecusaDetalhada::baseNaoPositiva:
    return "O valor da operação (produtos + frete + seguro + outras + IPI - desconto) deve ser maior que zero.";
  case TRecusaDetalhada::aliquotasPorDentro:
    return "No cálculo por dentro, a alíquota interna mais o FCP deve ficar abaixo de 100%.";
  case TRecusaDetalhada::baseGrandeDemais:
    return "O resultado passa do maior valor da NF-e (9.999.999.999.999,99).";
  }
  return "";
}

TResultadoDetalhado calculaDetalhado(const TEntradaDetalhada& e) {
  // In 128 bits: six amounts of any size cannot overflow the sum.
  const TInteiro128 valorOperacao = TInteiro128{e.produtos} + e.frete + e.seguro + e.outras + e.ipi - e.desconto;
  if (valorOperacao <= 0) {
    return recusa(TRecusaDetalhada::baseNaoPositiva, valorOperacao);
  }

  TInteiro128 base = valorOperacao;
  if (e.metodo == TMetodoBase::porDentro) {
    const TInteiro128 somaAliquotas = TInteiro128{e.pICMSUFDest} + e.pFCPUFDest;
    if (somaAliquotas >= cemPorCento) {
      return recusa(TRecusaDetalhada::aliquotasPorDentro, valorOperacao);
    }
    // V / (1 - s/100) with s in ten-thousandths is V * 1000000 / (1000000 - s): one division, one rounding.
    base = divideArredondandoPar(valorOperacao * cemPorCento, cemPorCento - somaAliquotas);
  }
  // Checked before the products below, so that they stay far inside 128 bits.
  if (!cabeNaNFe(base)) {
    return recusa(TRecusaDetalhada::baseGrandeDemais, valorOperacao);
  }

  const bool semDifal = e.pICMSUFDest <= e.pICMSInter;
  const TInteiro128 difal = semDifal ? 0 : aplicaAliquota(base, TInteiro128{e.pICMSUFDest} - e.pICMSInter);
  const TInteiro128 fcp = aplicaAliquota(base, e.pFCPUFDest);
  const TInteiro128 partilhaDest = divideArredondandoPar(difal * e.pICMSInterPart, 100);
  const TInteiro128 partilhaRem = difal - partilhaDest;
  const TInteiro128 icmsProprio = aplicaAliquota(base, e.pICMSInter);
  for (const TInteiro128 valor : {valorOperacao, difal, fcp, partilhaDest, partilhaRem, icmsProprio}) {
    if (!cabeNaNFe(valor)) {
      return recusa(TRecusaDetalhada::baseGrandeDemais, valorOperacao);
    }
  }

  TResultadoDetalhado r;
  r.valorOperacao = static_cast<TCentavos>(valorOperacao);
  r.vBCUFDest = static_cast<TCentavos>(base);
  r.vBCFCPUFDest = r.vBCUFDest;
  r.pFCPUFDest = e.pFCPUFDest;
  r.pICMSUFDest = e.pICMSUFDest;
  r.pICMSInter = e.pICMSInter;
  r.pICMSInterPart = e.pICMSInterPart;
  r.difal = static_cast<TCentavos>(difal);
  r.semDifal = semDifal;
  r.vFCPUFDest = static_cast<TCentavos>(fcp);
  r.vICMSUFDest = static_cast<TCentavos>(partilhaDest);
  r.vICMSUFRemet = static_cast<TCentavos>(partilhaRem);
  r.vBC = r.vBCUFDest;
  r.pICMS = e.pICMSInter;
  r.vICMS = static_cast<TCentavos>(icmsProprio);
  // products - discount + freight + insurance + other + IPI: the same whole cents as V.
  r.vNF = r.valorOperacao;
  return r;
}

TPercentual variacaoPercentual(TCentavos valor, TCentavos referencia) {
  if (referencia == 0) {
    return 0;
  }
  const TInteiro128 variacao = divideArredondandoPar((TInteiro128{valor} - referencia) * cemPorCento, referencia);
  // A cent against billions goes past 64 bits: such a variation only needs to read as huge.
  constexpr TInteiro128 maior = std::numeric_limits<TPercentual>::max();
  return static_cast<TPercentual>(std::clamp(variacao, -maior, maior));
}
