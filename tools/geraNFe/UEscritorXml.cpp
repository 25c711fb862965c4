#include "UEscritorXml.h"

#include <stdexcept>

namespace gerador {

void TEscritorXml::declaracao() {
  texto_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
}

void TEscritorXml::abre(std::string_view tag, TAtributos atributos) {
  texto_ += '<';
  texto_ += tag;
  for (const auto& [nome, valor] : atributos) {
    texto_ += ' ';
    texto_ += nome;
    texto_ += "=\"";
    escapa(valor);
    texto_ += '"';
  }
  texto_ += '>';
}

void TEscritorXml::fecha(std::string_view tag) {
  texto_ += "</";
  texto_ += tag;
  texto_ += '>';
}

void TEscritorXml::campo(std::string_view tag, std::string_view texto) {
  abre(tag);
  escapa(texto);
  fecha(tag);
}

void TEscritorXml::campo(std::string_view tag, std::int64_t numero) {
  campo(tag, std::to_string(numero));
}

void TEscritorXml::escapa(std::string_view texto) {
  for (const char c : texto) {
    switch (c) {
    case '&':
      texto_ += "&amp;";
      break;
    case '<':
      texto_ += "&lt;";
      break;
    case '>':
      texto_ += "&gt;";
      break;
    case '"':
      texto_ += "&quot;";
      break;
    case '\'':
      texto_ += "&apos;";
      break;
    default:
      texto_ += c;
    }
  }
}

std::string textoDecimal(std::int64_t valor, int casasDoValor, int casasEscritas) {
  if (valor < 0) {
    return "-" + textoDecimal(-valor, casasDoValor, casasEscritas);
  }
  if (casasEscritas < casasDoValor) {
    throw std::invalid_argument("textoDecimal: casas escritas abaixo das do valor");
  }
  std::string digitos = std::to_string(valor);
  if (digitos.size() <= static_cast<std::size_t>(casasDoValor)) {
    digitos.insert(0, static_cast<std::size_t>(casasDoValor) + 1 - digitos.size(), '0');
  }
  std::string texto = digitos.substr(0, digitos.size() - static_cast<std::size_t>(casasDoValor));
  if (casasEscritas > 0) {
    texto += '.';
    texto += digitos.substr(digitos.size() - static_cast<std::size_t>(casasDoValor));
    texto.append(static_cast<std::size_t>(casasEscritas - casasDoValor), '0');
  }
  return texto;
}

std::string textoValor(std::int64_t centavos) {
  return textoDecimal(centavos, 2, 2);
}

std::string textoPercentual(std::int64_t decimosMilesimos) {
  return decimosMilesimos % 100 == 0 ? textoDecimal(decimosMilesimos / 100, 2, 2)
                                     : textoDecimal(decimosMilesimos, 4, 4);
}

} // namespace gerador
