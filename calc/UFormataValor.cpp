// The fixed text: two decimals, at most eight significant digits, rounded from the 18-digit expansion.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

__extension__ using TNatural128 = unsigned __int128;

// From 0.001 up to below a million the text always ends at the cents (n = E + 2 <= 8) and the decision digit is the
// thousandths digit of the 18-digit expansion. The value times 1000 is taken exactly in integers; its integer part
// holds the cents and the decision digit unless the 18-digit rounding carries into it, which needs the fraction
// within 5e-10 of one: such values, and every other magnitude, go the general way. False when not taken.
bool formataCentavos(long double magnitude, bool negativo, char separadorDecimal, std::string& texto) {
  if (!(magnitude >= 0.001L && magnitude < 999999.5L)) {
    return false;
  }
  // The x87 layout (UPrecisaoEstendida.h): the 64-bit significand, then sign and biased exponent. Read directly:
  // frexp and ldexp on long double are library calls that cost more than the rest.
  std::uint64_t mantissa = 0;
  std::uint16_t sinalExpoente = 0;
  std::memcpy(&mantissa, &magnitude, sizeof mantissa);
  std::memcpy(&sinalExpoente, reinterpret_cast<const unsigned char*>(&magnitude) + sizeof mantissa,
              sizeof sinalExpoente);
  const int expoente2 = (sinalExpoente & 0x7FFF) - 16382; // magnitude = mantissa x 2^(expoente2 - 64)
  const int deslocamento = 64 - expoente2;                // from 44 to 73 in this range
  const TNatural128 milesimos = TNatural128(mantissa) * 1000;
  const TNatural128 parteFracionaria = milesimos & ((TNatural128(1) << deslocamento) - 1);
  // Fraction >= 1 - 2^-27 (about 1 - 7.5e-9): the 18-digit rounding might reach the thousandths.
  constexpr int bitsProximos = 27;
  if ((parteFracionaria >> (deslocamento - bitsProximos)) == (TNatural128(1) << bitsProximos) - 1) {
    return false;
  }
  const std::uint64_t inteiro = static_cast<std::uint64_t>(milesimos >> deslocamento);
  const std::uint64_t centavos = inteiro / 10 + (inteiro % 10 >= 5 ? 1 : 0); // a half away from zero
  if (centavos == 0) {
    texto = textoZero(separadorDecimal); // no sign: a negative value too small to show
    return true;
  }
  // Written from the end: at most "-999999,99" plus the carry's digit, inside the string's own small buffer.
  char buffer[24];
  char* p = buffer + sizeof buffer;
  *--p = char('0' + centavos % 10);
  *--p = char('0' + centavos / 10 % 10);
  *--p = separadorDecimal;
  std::uint64_t reais = centavos / 100;
  do {
    *--p = char('0' + reais % 10);
    reais /= 10;
  } while (reais != 0);
  if (negativo) {
    *--p = '-';
  }
  texto.assign(p, buffer + sizeof buffer);
  return true;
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
  std::string rapido;
  if (formataCentavos(std::fabs(valor), negativo, separadorDecimal, rapido)) {
    return rapido;
  }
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
