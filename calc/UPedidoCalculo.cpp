#include "UPedidoCalculo.h"

#include "UEstados.h"

double converteCampoValor(std::string_view textoCampo, char separadorDecimal) {
  return converteValor(somenteNumero(apara(textoCampo)), separadorDecimal);
}

namespace {

double converteCampo(TCampoValor campo, std::string_view texto, char separadorDecimal) {
  try {
    return converteCampoValor(texto, separadorDecimal);
  } catch (const EConvertError& erro) {
    throw EValorInvalido(campo, erro);
  }
}

} // namespace

TResultadoCalculo calculaPedido(const TPedidoCalculo& pedido) {
  const char sep = pedido.separadorDecimal;
  TResultadoCalculo r;
  r.valorFrete = converteCampo(TCampoValor::frete, pedido.textoFrete, sep);
  r.valorProdutos = converteCampo(TCampoValor::produtos, pedido.textoProdutos, sep);
  r.valorTotalNFe = calculaTotalNFe(r.valorFrete, r.valorProdutos);

  r.cUFRem = ufToCuf(pedido.ufRem);
  r.cUFDest = ufToCuf(pedido.ufDest);
  r.aliqInterestadual = calculaAliqInterestadual(r.cUFRem, r.cUFDest);
  r.percPartilhaDest = percPartilhaDoAno(pedido.anoAtual);
  // The freight only enters the total; every amount stands on the products value.
  r.partilha = calculaPartilha(r.valorProdutos, pedido.aliquotaInterna, pedido.aliquotaFCP, r.aliqInterestadual,
                               r.percPartilhaDest);
  r.valorFCPCentavos = arredondaCentavos(r.partilha.valorFCP);
  r.valorPartilhaDestCentavos = arredondaCentavos(r.partilha.valorPartilhaDest);
  r.valorPartilhaRemCentavos = arredondaCentavos(r.partilha.valorPartilhaRem);
  r.itemAliqInterEst = itemAliqInterEst(r.aliqInterestadual);
  r.itemPercPartilhaUFDest = itemPercPartilhaUFDest(r.percPartilhaDest);

  r.textoVlTotalNFe = formataMoeda(r.valorTotalNFe, sep);
  r.textoVBC = formataMoeda(r.valorProdutos, sep); // the base is shown as typed, not rounded to cents first
  r.textoFCPUFDest = formataPercentual(pedido.aliquotaFCP, sep);
  r.textoAliqInternaUFDest = formataPercentual(pedido.aliquotaInterna, sep);
  r.textoValorICMSFCPUFDest = formataMoeda(r.valorFCPCentavos, sep);
  r.textoValorICMSPartilhaUFDest = formataMoeda(r.valorPartilhaDestCentavos, sep);
  r.textoValorICMSPartilhaUFRemetente = formataMoeda(r.valorPartilhaRemCentavos, sep);
  return r;
}
