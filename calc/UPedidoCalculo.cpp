#include "UPedidoCalculo.h"

#include <algorithm>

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

// One of the 27 rows of a state list, exactly as the list holds it.
bool ehUF(std::string_view texto) {
  return std::find(UFs.begin(), UFs.end(), texto) != UFs.end();
}

} // namespace

TRecusaPedido recusaPedido(const TPedidoDigitado& pedido) {
  if (!ehUF(pedido.ufRem))
    return TRecusaPedido::semUFRemetente;
  if (!ehUF(pedido.ufDest))
    return TRecusaPedido::semUFDestinatario;
  if (apara(pedido.textoFrete).empty())
    return TRecusaPedido::semFrete;
  if (apara(pedido.textoProdutos).empty())
    return TRecusaPedido::semProdutos;
  if (pedido.ufRem == pedido.ufDest)
    return TRecusaPedido::mesmaUF;
  return TRecusaPedido::nenhuma;
}

TEntradasPedido leEntradasPedido(const TPedidoDigitado& pedido, char separadorDecimal) {
  TEntradasPedido e;
  e.valorFrete = converteCampo(TCampoValor::frete, pedido.textoFrete, separadorDecimal);
  e.valorProdutos = converteCampo(TCampoValor::produtos, pedido.textoProdutos, separadorDecimal);
  e.valorTotalNFe = calculaTotalNFe(e.valorFrete, e.valorProdutos);
  e.cUFRem = ufToCuf(pedido.ufRem);
  e.cUFDest = ufToCuf(pedido.ufDest);
  e.aliqInterestadual = calculaAliqInterestadual(e.cUFRem, e.cUFDest);
  e.textoVlTotalNFe = formataMoeda(e.valorTotalNFe, separadorDecimal);
  return e;
}

TResultadoCalculo calculaResultados(const TEntradasPedido& entradas, double aliquotaFCP, double aliquotaInterna,
                                    std::string_view anoAtual, char separadorDecimal) {
  const char sep = separadorDecimal;
  TResultadoCalculo r;
  r.entradas = entradas;
  r.percPartilhaDest = percPartilhaDoAno(anoAtual);
  // The freight only enters the total; every amount stands on the products value.
  r.partilha = calculaPartilha(entradas.valorProdutos, aliquotaInterna, aliquotaFCP, entradas.aliqInterestadual,
                               r.percPartilhaDest);
  r.valorFCPCentavos = arredondaCentavos(r.partilha.valorFCP);
  r.valorPartilhaDestCentavos = arredondaCentavos(r.partilha.valorPartilhaDest);
  r.valorPartilhaRemCentavos = arredondaCentavos(r.partilha.valorPartilhaRem);
  r.itemAliqInterEst = itemAliqInterEst(entradas.aliqInterestadual);
  r.itemPercPartilhaUFDest = itemPercPartilhaUFDest(r.percPartilhaDest);

  r.textoVBC = formataMoeda(entradas.valorProdutos, sep); // the base is shown as typed, not rounded to cents first
  r.textoFCPUFDest = formataPercentual(aliquotaFCP, sep);
  r.textoAliqInternaUFDest = formataPercentual(aliquotaInterna, sep);
  r.textoValorICMSFCPUFDest = formataMoeda(r.valorFCPCentavos, sep);
  r.textoValorICMSPartilhaUFDest = formataMoeda(r.valorPartilhaDestCentavos, sep);
  r.textoValorICMSPartilhaUFRemetente = formataMoeda(r.valorPartilhaRemCentavos, sep);
  return r;
}

std::string textoAno(int ano) {
  std::string texto = std::to_string(ano);
  if (ano >= 0 && texto.size() < 4)
    texto.insert(0, 4 - texto.size(), '0');
  return texto;
}

TResultadoCalculo calculaPedido(const TPedidoCalculo& pedido) {
  const TPedidoDigitado digitado{pedido.ufRem, pedido.ufDest, pedido.textoFrete, pedido.textoProdutos};
  return calculaResultados(leEntradasPedido(digitado, pedido.separadorDecimal), pedido.aliquotaFCP,
                           pedido.aliquotaInterna, pedido.anoAtual, pedido.separadorDecimal);
}
