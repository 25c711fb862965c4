// The fixed text: two decimals, at most eight significant digits, rounded from the 18-digit expansion.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "UPrecisaoEstendida.h"
#include "UTextoValor.h"

namespace {

constexpr int digitosExpansao = 18;
constexpr int maximoSignificativos = 8;
constexpr int maiorExpoenteFixo = 8;

struct TExpansao {
  char digitos[digitosExpansao]; // d1..d18
  int expoente;                  // the magnitude is 0.d1d2...d18 x 10^expoente
};

// The magnitude with 18 significant digits, correctly rounded; to_chars never reads the C locale.
TExpansao expandeMagnitude(long double magnitude) {
  char texto[64];
  const auto r =
      std::to_chars(texto, texto + sizeof texto, magnitude, std::chars_format::scientific, digitosExpansao - 1);
  // texto is "d.ddddddddddddddddde[+-]x..."
  TExpansao e{};
  e.digitos[0] = texto[0];
  std::copy(texto + 2, texto + 1 + digitosExpansao, e.digitos + 1);
  const char* p = texto + 1 + digitosExpansao + 1; // past the 'e'
  const bool negativo = *p == '-';
  ++p;
  int expoente10 = 0;
  std::from_chars(p, r.ptr, expoente10);
  e.expoente = (negativo ? -expoente10 : expoente10) + 1;
  return e;
}

std::string textoZero(char separadorDecimal) {
  return std::string("0") + separadorDecimal + "00";
}

} // namespace

std::string formataValor(long double valor, char separadorDecimal) {
  if (std::isnan(valor)) {
    return "NAN";
  }
  if (std::isinf(valor)) {
    return valor < 0 ? "-INF" : "INF";
  }
  if (valor == 0) {
    return textoZero(separadorDecimal);
  }
  const bool negativo = std::signbit(valor);
  TExpansao e = expandeMagnitude(std::fabs(valor));

  const int n = std::min(e.expoente + 2, maximoSignificativos);
  if (n < 0) {
    return textoZero(separadorDecimal);
  }
  std::string mantidos(e.digitos, e.digitos + n);
  if (e.digitos[n] >= '5') {
    // A half in the last shown digit goes away from zero.
    int i = n - 1;
    while (i >= 0 && mantidos[i] == '9') {
      mantidos[i] = '0';
      --i;
    }
    if (i < 0) {
      mantidos.assign(1, '1'); // not = "1": g++ 12 at -O3 takes that for an overlapping copy (-Wrestrict)
      ++e.expoente;
    } else {
      ++mantidos[i];
    }
  }
  while (!mantidos.empty() && mantidos.back() == '0') {
    mantidos.pop_back();
  }
  if (mantidos.empty()) {
    return textoZero(separadorDecimal); // no sign: a negative value too small to show
  }

  std::string texto = negativo ? "-" : "";
  const int quantos = static_cast<int>(mantidos.size());
  if (e.expoente > maiorExpoenteFixo) {
    // One hundred million or more: the exponent form, as in 1,1234568E08.
    texto += mantidos[0];
    if (quantos > 1) {
      texto += separadorDecimal;
      texto.append(mantidos, 1);
    }
    const std::string expoente = std::to_string(e.expoente - 1);
    texto += 'E';
    if (expoente.size() < 2) {
      texto += '0';
    }
    texto += expoente;
    return texto;
  }

  std::string decimais;
  if (e.expoente <= 0) {
    texto += '0';
    decimais.assign(static_cast<std::size_t>(-e.expoente), '0');
    decimais += mantidos;
  } else {
    const int inteiros = std::min(e.expoente, quantos);
    texto.append(mantidos, 0, static_cast<std::size_t>(inteiros));
    texto.append(static_cast<std::size_t>(e.expoente - inteiros), '0');
    decimais.assign(mantidos, static_cast<std::size_t>(inteiros));
  }
  // At most n = E + 2 digits are kept, so at most two decimals are left.
  decimais.resize(2, '0');
  texto += separadorDecimal;
  texto += decimais;
  return texto;
}
