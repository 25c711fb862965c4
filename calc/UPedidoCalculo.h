// One calculation request, from the window's texts to every text the window shows.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "UPartilha.h"
#include "UTextoValor.h"

enum class TCampoValor { frete, produtos };

// A value text that does not convert, naming the field; what() is the conversion message.
class EValorInvalido : public EConvertError {
public:
  EValorInvalido(TCampoValor campo, const EConvertError& erro) : EConvertError(erro), campo(campo) {}
  TCampoValor campo;
};

// converteValor(somenteNumero(apara(texto))): how the calculation reads a value field.
double converteCampoValor(std::string_view textoCampo, char separadorDecimal);

struct TPedidoCalculo {
  std::string ufRem; // selected abbreviations, e.g. "SP"
  std::string ufDest;
  std::string textoFrete; // the fields' texts as they stand
  std::string textoProdutos;
  std::string anoAtual;   // four digits
  double aliquotaFCP = 0; // percent, from the rate tables
  double aliquotaInterna = 0;
  char separadorDecimal = ',';
};

struct TResultadoCalculo {
  double valorFrete = 0;
  double valorProdutos = 0;
  double valorTotalNFe = 0;
  std::int32_t cUFRem = 0;
  std::int32_t cUFDest = 0;
  double aliqInterestadual = 0;
  double percPartilhaDest = 0;
  TResultadoPartilha partilha;
  long double valorFCPCentavos = 0;
  long double valorPartilhaDestCentavos = 0;
  long double valorPartilhaRemCentavos = 0;
  int itemAliqInterEst = 0;
  int itemPercPartilhaUFDest = 0;
  // Texts for the fields, in the window's names.
  std::string textoVlTotalNFe;
  std::string textoVBC;
  std::string textoFCPUFDest;
  std::string textoAliqInternaUFDest;
  std::string textoValorICMSFCPUFDest;
  std::string textoValorICMSPartilhaUFDest;
  std::string textoValorICMSPartilhaUFRemetente;
};

// Throws EValorInvalido (freight first) when a value text does not convert.
TResultadoCalculo calculaPedido(const TPedidoCalculo& pedido);
