// Reading a typed number: a fixed grammar, the separator as a parameter, never the C locale.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "UPrecisaoEstendida.h"
#include "UTextoValor.h"

namespace {

bool ehDigito(char c) {
  return c >= '0' && c <= '9';
}

// The parts of an accepted text; each view holds only digits.
struct TNumeroLido {
  bool negativo = false;
  std::string_view inteiros;
  std::string_view decimais;
  bool expoenteNegativo = false;
  std::string_view expoente;
};

// Blanks (U+0020 only), a sign, digits with one optional separator (a digit or the separator must
// stand), an optional exponent whose digits may be missing, blanks, the end.
bool leNumero(std::string_view texto, char separadorDecimal, TNumeroLido& numero) {
  std::size_t i = 0;
  const std::size_t fim = texto.size();
  const auto leDigitos = [&]() {
    const std::size_t inicio = i;
    while (i < fim && ehDigito(texto[i])) {
      ++i;
    }
    return texto.substr(inicio, i - inicio);
  };
  while (i < fim && texto[i] == ' ') {
    ++i;
  }
  if (i < fim && (texto[i] == '+' || texto[i] == '-')) {
    numero.negativo = texto[i] == '-';
    ++i;
  }
  numero.inteiros = leDigitos();
  bool temSeparador = false;
  if (i < fim && texto[i] == separadorDecimal) {
    temSeparador = true;
    ++i;
    numero.decimais = leDigitos();
  }
  if (numero.inteiros.empty() && !temSeparador) {
    return false;
  }
  if (i < fim && (texto[i] == 'E' || texto[i] == 'e')) {
    ++i;
    if (i < fim && (texto[i] == '+' || texto[i] == '-')) {
      numero.expoenteNegativo = texto[i] == '-';
      ++i;
    }
    numero.expoente = leDigitos();
  }
  while (i < fim && texto[i] == ' ') {
    ++i;
  }
  return i == fim;
}

constexpr long double potenciasDez[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                        1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                        1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
// 10^27 = 2^27 x 5^27 and 5^27 < 2^64: every power in the table is exact in extended precision.
constexpr long maiorPotenciaExata = 27;
// Fewer than 20 digits stay below 10^19 < 2^64: exact in the 64-bit significand.
constexpr std::size_t maximoDigitosExatos = 19;
// Saturates far beyond any text length, so that exponent and digit count still add up correctly.
constexpr long long limiteExpoente = 1'000'000'000'000'000LL;

long long valorExpoente(const TNumeroLido& numero) {
  long long expoente = 0;
  for (const char c : numero.expoente) {
    expoente = std::min(expoente * 10 + (c - '0'), limiteExpoente);
  }
  return numero.expoenteNegativo ? -expoente : expoente;
}

// The magnitude rounded once to extended precision; false when it lies beyond extended precision.
bool magnitudeEstendida(const TNumeroLido& numero, long double& magnitude) {
  // The significant digits D, without leading and trailing zeros; the value is D x 10^escala.
  std::string digitos;
  digitos.reserve(numero.inteiros.size() + numero.decimais.size());
  for (const std::string_view parte : {numero.inteiros, numero.decimais}) {
    for (const char c : parte) {
      if (!digitos.empty() || c != '0') {
        digitos.push_back(c);
      }
    }
  }
  long long escala = valorExpoente(numero) - static_cast<long long>(numero.decimais.size());
  while (!digitos.empty() && digitos.back() == '0') {
    digitos.pop_back();
    ++escala;
  }
  if (digitos.empty()) {
    magnitude = 0;
    return true;
  }

  if (digitos.size() <= maximoDigitosExatos && escala >= -maiorPotenciaExata && escala <= maiorPotenciaExata) {
    // An exact integer times or over an exact power of ten: a single, correctly rounded operation.
    std::uint64_t inteiro = 0;
    for (const char c : digitos) {
      inteiro = inteiro * 10 + static_cast<std::uint64_t>(c - '0');
    }
    const long double mantissa = static_cast<long double>(inteiro);
    magnitude = escala >= 0 ? mantissa * potenciasDez[escala] : mantissa / potenciasDez[-escala];
    return true;
  }

  // Any other text: the library's correctly rounded reading of a plain "DDDe-NNN". With no sign and no separator the
  // C locale plays no part. Not from_chars: MinGW's reads long double to double precision only, which rounds some
  // texts differently and refuses magnitudes beyond the double range.
  std::string canonico = digitos;
  canonico += 'e';
  canonico += std::to_string(escala);
  char* fim = nullptr;
  const long double lido = std::strtold(canonico.c_str(), &fim);
  // Beyond extended precision the reading is infinite; too small for it, zero or subnormal.
  if (fim != canonico.c_str() + canonico.size() || std::isinf(lido)) {
    return false;
  }
  magnitude = lido;
  return true;
}

} // namespace

double converteValor(std::string_view texto, char separadorDecimal) {
  TNumeroLido numero;
  if (!leNumero(texto, separadorDecimal, numero)) {
    throw EConvertError(std::string(texto));
  }
  long double magnitude = 0;
  if (!magnitudeEstendida(numero, magnitude)) {
    throw EConvertError(std::string(texto));
  }
  const double valor = static_cast<double>(numero.negativo ? -magnitude : magnitude);
  if (std::isinf(valor)) {
    throw EConvertError(std::string(texto)); // beyond the finite double range
  }
  return valor;
}
