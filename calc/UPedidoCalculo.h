// One calculation request, in the two phases of the window's flow: the inputs are read (and refused) first; the
// results come once the rates have been looked up in the tables, which only the caller can do.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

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

// What the user gave: the lists' selected texts ("" for the empty row or none) and the fields' texts as they stand.
struct TPedidoDigitado {
  std::string ufRem;
  std::string ufDest;
  std::string textoFrete;
  std::string textoProdutos;
};

// Why a request is refused before anything is read, in the order the checks run.
enum class TRecusaPedido { nenhuma, semUFRemetente, semUFDestinatario, semFrete, semProdutos, mesmaUF };

// The first check that fails, or nenhuma.
TRecusaPedido recusaPedido(const TPedidoDigitado& pedido);

// First phase: the values read, their total and the states' codes and interstate rate.
struct TEntradasPedido {
  double valorFrete = 0;
  double valorProdutos = 0;
  double valorTotalNFe = 0;
  std::int32_t cUFRem = 0;
  std::int32_t cUFDest = 0;
  double aliqInterestadual = 0;
  std::string textoVlTotalNFe; // shown while the rates are looked up
};

// Freight first, then products; throws EValorInvalido naming the field that does not convert.
TEntradasPedido leEntradasPedido(const TPedidoDigitado& pedido, char separadorDecimal);

// Second phase: the read inputs, and everything the window shows, in its fields' names.
struct TResultadoCalculo {
  TEntradasPedido entradas;
  double percPartilhaDest = 0;
  TResultadoPartilha partilha;
  long double valorFCPCentavos = 0;
  long double valorPartilhaDestCentavos = 0;
  long double valorPartilhaRemCentavos = 0;
  int itemAliqInterEst = 0;
  int itemPercPartilhaUFDest = 0;
  std::string textoVBC;
  std::string textoFCPUFDest;
  std::string textoAliqInternaUFDest;
  std::string textoValorICMSFCPUFDest;
  std::string textoValorICMSPartilhaUFDest;
  std::string textoValorICMSPartilhaUFRemetente;
};

// The rates are percents from the tables; anoAtual is four digits (see textoAno).
TResultadoCalculo calculaResultados(const TEntradasPedido& entradas, double aliquotaFCP, double aliquotaInterna,
                                    std::string_view anoAtual, char separadorDecimal);

// The year as the share rule reads it: four digits, zero-padded.
std::string textoAno(int ano);

// Both phases at once, for a request whose rates are known.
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

// Throws EValorInvalido (freight first) when a value text does not convert.
TResultadoCalculo calculaPedido(const TPedidoCalculo& pedido);
