#include "UTextoValor.h"

#include <cmath>

#include "UPrecisaoEstendida.h"

EConvertError::EConvertError(const std::string& texto)
    : std::runtime_error("'" + texto + "' is not a valid floating point value"), texto_(texto) {}

namespace {

bool ehDigito(char32_t c) {
  return c >= U'0' && c <= U'9';
}

} // namespace

bool filtraTeclaValor(char32_t tecla, std::string_view textoAtual) {
  if (tecla == U',' || tecla == U'.') {
    // One separator per field, whichever the user typed first, selected or not.
    return textoAtual.find_first_of(",.") == std::string_view::npos;
  }
  return ehDigito(tecla) || tecla == teclaBackspace;
}

std::string somenteNumero(std::string_view vNumero) {
  std::string numero;
  numero.reserve(vNumero.size());
  for (const char c : vNumero) {
    if ((c >= '0' && c <= '9') || c == ',' || c == '.') {
      numero.push_back(c);
    }
  }
  return numero;
}

std::string_view apara(std::string_view texto) {
  // Bytes of a multi-byte UTF-8 character are all above 0x7F, so trimming bytes never cuts one.
  const auto brancoOuControle = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!texto.empty() && brancoOuControle(texto.front())) {
    texto.remove_prefix(1);
  }
  while (!texto.empty() && brancoOuControle(texto.back())) {
    texto.remove_suffix(1);
  }
  return texto;
}

std::string formataMoeda(long double valor, char separadorDecimal) {
  return "R$ " + formataValor(valor, separadorDecimal);
}

std::string formataPercentual(long double valor, char separadorDecimal) {
  return formataValor(valor, separadorDecimal) + "%";
}

long double arredondaCentavos(double valor) {
  // The hundredfold of a double is exact in extended precision; nearbyintl rounds a half to the even
  // integer under the default rounding mode, and 0.01L is the extended value nearest to a cent.
  const long double centavos = std::nearbyintl(static_cast<long double>(valor) * 100.0L);
  return centavos * 0.01L;
}
