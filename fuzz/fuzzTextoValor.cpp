// libFuzzer target for the value texts: reading, cleaning, the key filter and the fixed text.
// The first byte picks the decimal separator (and a key for the filter); the rest is the text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>
#include <string>
#include <string_view>

#include "UTextoValor.h"

namespace {

void exige(bool condicao, const char* oQue) {
  if (!condicao) {
    std::fprintf(stderr, "invariant broken: %s\n", oQue);
    std::abort(); // libFuzzer keeps the input that broke the invariant
  }
}

bool ehDigito(char c) {
  return c >= '0' && c <= '9';
}

std::regex gramatica(char separador) {
  const std::string s = separador == '.' ? "\\." : ",";
  return std::regex("^ *[+-]?([0-9]+(" + s + "[0-9]*)?|" + s + "[0-9]*)([eE][+-]?[0-9]*)? *$");
}

const std::regex& gramaticaDe(char separador) {
  static const std::regex virgula = gramatica(',');
  static const std::regex ponto = gramatica('.');
  return separador == '.' ? ponto : virgula;
}

// "-"? digits, separator, two digits; or "-"? one digit, optional separator and digits, "E", 2+ digits.
bool textoFixoValido(const std::string& t, char s) {
  std::size_t i = t.empty() || t[0] != '-' ? 0 : 1;
  const std::size_t e = t.find('E');
  if (e == std::string::npos) {
    const std::size_t sep = t.find(s);
    if (sep == std::string::npos || sep == i || t.size() != sep + 3) {
      return false;
    }
    for (std::size_t k = i; k < t.size(); ++k) {
      if (k != sep && !ehDigito(t[k])) {
        return false;
      }
    }
    return ehDigito(t[sep + 1]) && ehDigito(t[sep + 2]);
  }
  if (e + 3 > t.size() || !ehDigito(t[i]) || t[i] == '0') {
    return false;
  }
  for (std::size_t k = e + 1; k < t.size(); ++k) {
    if (!ehDigito(t[k])) {
      return false;
    }
  }
  if (e == i + 1) {
    return true;
  }
  if (t[i + 1] != s || e < i + 3) {
    return false;
  }
  for (std::size_t k = i + 2; k < e; ++k) {
    if (!ehDigito(t[k])) {
      return false;
    }
  }
  return true;
}

void verificaFormato(long double valor, char s) {
  const std::string t = formataValor(valor, s);
  if (std::isnan(valor)) {
    exige(t == "NAN", "nan");
    return;
  }
  if (std::isinf(valor)) {
    exige(t == (valor < 0 ? "-INF" : "INF"), "inf");
    return;
  }
  exige(textoFixoValido(t, s), "fixed text shape");
  // What is shown reads back, and reading it back shows the same text again (extended values beyond
  // the double range are refused on reading, as they must be).
  if (std::fabs(valor) <= std::numeric_limits<double>::max()) {
    const double lido = converteValor(t, s);
    exige(formataValor(lido, s) == t, "shown text is stable");
  }
  exige(formataMoeda(valor, s) == "R$ " + t, "money text");
  exige(formataPercentual(valor, s) == t + "%", "percent text");
}

void verificaConversao(std::string_view texto, char s) {
  const bool naGramatica = texto.size() <= 128 && std::regex_match(texto.begin(), texto.end(), gramaticaDe(s));
  try {
    const double valor = converteValor(texto, s);
    exige(std::isfinite(valor), "finite");
    for (const char c : texto) {
      exige(ehDigito(c) || c == ' ' || c == '+' || c == '-' || c == 'e' || c == 'E' || c == s, "grammar chars");
    }
    exige(texto.size() > 128 || naGramatica, "accepted only by the grammar");
    verificaFormato(valor, s);
  } catch (const EConvertError& erro) {
    exige(erro.texto() == texto, "error keeps the text");
    // what() is a C string: a text with a NUL byte shows up to that byte.
    const std::string mensagem = "'" + std::string(texto) + "' is not a valid floating point value";
    exige(std::string(erro.what()) == mensagem.c_str(), "message");
    // A text of the grammar is refused only for its size, which takes an exponent or hundreds of digits.
    if (naGramatica) {
      exige(texto.find_first_of("eE") != std::string_view::npos || texto.size() > 300, "refused by size only");
    }
  }
}

void verificaLimpeza(std::string_view texto) {
  const std::string numero = somenteNumero(texto);
  std::size_t k = 0;
  for (const char c : texto) {
    if (ehDigito(c) || c == ',' || c == '.') {
      exige(k < numero.size() && numero[k] == c, "kept in order");
      ++k;
    }
  }
  exige(k == numero.size(), "nothing else kept");

  const std::string_view aparado = apara(texto);
  exige(aparado.empty() ||
            (static_cast<unsigned char>(aparado.front()) > 0x20 && static_cast<unsigned char>(aparado.back()) > 0x20),
        "trimmed ends");
  exige(aparado.data() >= texto.data() && aparado.data() + aparado.size() <= texto.data() + texto.size(), "substring");
}

void verificaFiltro(char32_t tecla, std::string_view texto) {
  const bool aceita = filtraTeclaValor(tecla, texto);
  const bool separador = tecla == U',' || tecla == U'.';
  const bool temSeparador = texto.find_first_of(",.") != std::string_view::npos;
  const bool esperado = (tecla >= U'0' && tecla <= U'9') || tecla == teclaBackspace || (separador && !temSeparador);
  exige(aceita == esperado, "key filter");
}

void verificaNumeros(const std::uint8_t* dados, std::size_t tamanho, char s) {
  if (tamanho < 10) {
    return;
  }
  double duplo = 0;
  std::memcpy(&duplo, dados, sizeof duplo);
  verificaFormato(duplo, s);
  if (std::isfinite(duplo) && std::fabs(duplo) < 1e6) {
    const long double centavos = arredondaCentavos(duplo);
    const long long inteiro = std::llround(centavos * 100.0L);
    exige(std::fabs(static_cast<long double>(inteiro) - static_cast<long double>(duplo) * 100) <= 0.5L, "nearest cent");
    const std::string t = formataValor(centavos, s);
    const long long absoluto = std::llabs(inteiro);
    std::string esperado = (inteiro < 0 ? "-" : "") + std::to_string(absoluto / 100) + s;
    esperado += static_cast<char>('0' + absoluto % 100 / 10);
    esperado += static_cast<char>('0' + absoluto % 10);
    exige(t == esperado, "cents text");
  }
  // Any finite extended value: a 64-bit significand with its top bit set, scaled over the whole range.
  std::uint64_t mantissa = 0;
  std::memcpy(&mantissa, dados, sizeof mantissa);
  mantissa |= std::uint64_t{1} << 63;
  const int expoente = static_cast<int>((dados[8] | (dados[9] << 8)) % 32800) - 16445 - 63;
  const long double estendido = std::ldexp(static_cast<long double>(mantissa), expoente);
  verificaFormato(dados[0] & 1 ? -estendido : estendido, s);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  if (tamanho == 0) {
    return 0;
  }
  // A leading comma or point picks itself, so that corpus files read plainly; other bytes by their low bit.
  const char s = dados[0] == ',' || dados[0] == '.' ? static_cast<char>(dados[0]) : dados[0] & 1 ? '.' : ',';
  const char32_t tecla = dados[0] >> 1 < 64 ? static_cast<char32_t>(dados[0] >> 1) : 0x10000 + dados[0];
  const std::string_view texto(reinterpret_cast<const char*>(dados + 1), tamanho - 1);
  verificaConversao(texto, s);
  verificaLimpeza(texto);
  verificaFiltro(tecla, texto);
  verificaNumeros(dados + 1, tamanho - 1, s);
  return 0;
}
