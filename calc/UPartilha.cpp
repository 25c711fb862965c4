#include "UPartilha.h"

#include <algorithm>

#include "UEstados.h"
#include "UPrecisaoEstendida.h"
#include "UTextoValor.h"

namespace {

constexpr std::int32_t cUFES = 32;
constexpr long double cem = 100.0L;

long double estendido(double valor) {
  return static_cast<long double>(valor);
}

} // namespace

double calculaTotalNFe(double valorFrete, double valorProdutos) {
  return static_cast<double>(estendido(valorFrete) + estendido(valorProdutos));
}

double calculaAliqInterestadual(std::int32_t cUFRem, std::int32_t cUFDest) {
  const int digitoRem = digitoRegiao(cUFRem);
  const int digitoDest = digitoRegiao(cUFDest);
  const bool remetenteSulSudeste = cUFRem != cUFES && (digitoRem == 3 || digitoRem == 4);
  // The federal rule gives 7% from the South and Southeast (ES as sender excepted) to the North, the
  // Northeast, the Center-West and to ES.
  const bool destinoNorteNordesteCentroOesteES =
      digitoDest == 1 || digitoDest == 2 || digitoDest == 5 || cUFDest == cUFES;
  return remetenteSulSudeste && destinoNorteNordesteCentroOesteES ? 7.0 : 12.0;
}

double percPartilhaDoAno(std::string_view anoAtual) {
  const std::string_view texto = apara(anoAtual);
  if (texto.empty()) {
    return 0;
  }
  long ano = 0;
  for (const char c : texto) {
    if (c < '0' || c > '9') {
      return 0;
    }
    ano = std::min(ano * 10 + (c - '0'), 100000L); // any longer year is simply after 2019
  }
  return percPartilhaDoAnoNumerico(ano);
}

double percPartilhaDoAnoNumerico(long ano) {
  if (ano < 2016) {
    return 0;
  }
  switch (ano) {
  case 2016:
    return 40;
  case 2017:
    return 60;
  case 2018:
    return 80;
  default:
    // The destination has had the whole difference since 2019.
    return 100;
  }
}

TResultadoPartilha calculaPartilha(double valorProdutos, double aliquotaInterna, double aliquotaFCP,
                                   double aliqInterestadual, double percPartilhaDest) {
  const long double produtos = estendido(valorProdutos);
  TResultadoPartilha r;
  // Each percentage is divided by 100 first, then multiplied by the amount; only each formula's result
  // becomes a double, and the next formulas use that double.
  const long double icmsInterno = (estendido(aliquotaInterna) / cem) * produtos;
  const long double icmsInterestadual = (estendido(aliqInterestadual) / cem) * produtos;
  r.difal = static_cast<double>(icmsInterno - icmsInterestadual);
  r.valorPartilhaDest = static_cast<double>((estendido(percPartilhaDest) / cem) * estendido(r.difal));
  r.valorPartilhaRem = static_cast<double>(((cem - estendido(percPartilhaDest)) / cem) * estendido(r.difal));
  r.valorFCP = static_cast<double>((estendido(aliquotaFCP) / cem) * produtos);
  return r;
}

int itemAliqInterEst(double aliqInterestadual) {
  if (aliqInterestadual == 4) {
    return 1;
  }
  if (aliqInterestadual == 7) {
    return 2;
  }
  if (aliqInterestadual == 12) {
    return 3;
  }
  return 0;
}

int itemPercPartilhaUFDest(double percPartilhaDest) {
  if (percPartilhaDest == 40) {
    return 1;
  }
  if (percPartilhaDest == 60) {
    return 2;
  }
  if (percPartilhaDest == 80) {
    return 3;
  }
  if (percPartilhaDest == 100) {
    return 4;
  }
  return 0;
}
