// The numbers of the NF-e layout read by its own patterns (tiposBasico_v4.00.xsd), digit by digit into whole units of
// the last decimal place: never through binary floating point.
#include "ULeitorNFe.h"

namespace nfe {
namespace {

bool digito(char c) {
  return c >= '0' && c <= '9';
}

// 0 | 0\.[0-9]{min,max} | [1-9][0-9]{0,inteiros-1}(\.[0-9]{min,max})?, scaled to `escala` decimal places.
std::optional<std::int64_t> leDecimal(std::string_view texto, int inteiros, int minDecimais, int maxDecimais,
                                      int escala) {
  const std::size_t ponto = texto.find('.');
  const std::string_view parteInteira = texto.substr(0, ponto);
  const std::string_view decimais = ponto == std::string_view::npos ? std::string_view{} : texto.substr(ponto + 1);
  if (parteInteira.empty() || parteInteira.size() > static_cast<std::size_t>(inteiros) ||
      (parteInteira.size() > 1 && parteInteira.front() == '0')) {
    return std::nullopt;
  }
  if (ponto != std::string_view::npos && (decimais.size() < static_cast<std::size_t>(minDecimais) ||
                                          decimais.size() > static_cast<std::size_t>(maxDecimais))) {
    return std::nullopt;
  }
  std::int64_t valor = 0;
  for (const char c : parteInteira) {
    if (!digito(c)) {
      return std::nullopt;
    }
    valor = valor * 10 + (c - '0');
  }
  for (int casa = 0; casa < escala; ++casa) {
    const std::size_t i = static_cast<std::size_t>(casa);
    if (i < decimais.size() && !digito(decimais[i])) {
      return std::nullopt;
    }
    valor = valor * 10 + (i < decimais.size() ? decimais[i] - '0' : 0);
  }
  return valor;
}

} // namespace

std::optional<std::int64_t> leNumeroLeiaute(std::string_view texto, TTipoNumero tipo) {
  switch (tipo) {
  case TTipoNumero::valor1302:
    return leDecimal(texto, 13, 2, 2, 2);
  case TTipoNumero::valor1302Opc: {
    // TDec_1302Opc: the same digits, but an optional field is left out rather than written as zero.
    const auto valor = leDecimal(texto, 13, 2, 2, 2);
    return valor && *valor != 0 ? valor : std::nullopt;
  }
  case TTipoNumero::percentual0302a04:
    return leDecimal(texto, 3, 2, 4, 4);
  case TTipoNumero::percentualInterestadual:
    // pICMSInter is a list in the layout, not a pattern: 4, 7 or 12 with two decimals.
    if (texto == "4.00" || texto == "7.00" || texto == "12.00") {
      return leDecimal(texto, 3, 2, 4, 4);
    }
    return std::nullopt;
  }
  return std::nullopt;
}

} // namespace nfe
