// Typed values in, money and percent texts out. The decimal separator is always a parameter:
// this code never reads the regional settings or the C locale.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// The conversion error; what() is "'<text>' is not a valid floating point value".
class EConvertError : public std::runtime_error {
public:
  explicit EConvertError(const std::string& texto);
  const std::string& texto() const { return texto_; }

private:
  std::string texto_;
};

inline constexpr char32_t teclaBackspace = 8;

// True when the typed character may reach the field whose current text is textoAtual (UTF-8).
bool filtraTeclaValor(char32_t tecla, std::string_view textoAtual);

// Digits, commas and points of vNumero, in their order.
std::string somenteNumero(std::string_view vNumero);

// Removes every character <= U+0020 from both ends.
std::string_view apara(std::string_view texto);

// The number written in texto, or EConvertError. Beyond the finite double range is an error too.
double converteValor(std::string_view texto, char separadorDecimal);

// Fixed text with two decimals and at most eight significant digits ("1050,00", "1E08"), rounded from
// the value's 18-significant-digit expansion, a half away from zero. Infinities and NaN write as INF, -INF, NAN.
std::string formataValor(long double valor, char separadorDecimal);
// "R$ " + formataValor.
std::string formataMoeda(long double valor, char separadorDecimal);
// formataValor + "%".
std::string formataPercentual(long double valor, char separadorDecimal);

// The amount rounded to cents, a half cent to the even cent; stays in extended precision.
long double arredondaCentavos(double valor);
