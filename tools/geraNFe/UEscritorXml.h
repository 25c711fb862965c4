// A small writer of XML text as the SEFAZ keeps notes: one line, no indentation, the five predefined entities
// escaped, numbers with a point and the layout's decimals.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace gerador {

class TEscritorXml {
public:
  using TAtributos = std::initializer_list<std::pair<std::string_view, std::string_view>>;

  void declaracao();
  void abre(std::string_view tag, TAtributos atributos = {});
  void fecha(std::string_view tag);
  // <tag>texto</tag>, the text escaped.
  void campo(std::string_view tag, std::string_view texto);
  void campo(std::string_view tag, std::int64_t numero);
  const std::string& texto() const { return texto_; }
  std::string tiraTexto() { return std::move(texto_); }

private:
  void escapa(std::string_view texto);
  std::string texto_;
};

// Money of the layout's 13v2 from whole cents: "1234.56", "0.00".
std::string textoValor(std::int64_t centavos);
// A fixed-point number with `casas` decimals from its integer scaled by 10^casas: textoDecimal(125, 4, 2) is
// "1.2500" for a value of 1.25 held in hundredths.
std::string textoDecimal(std::int64_t valor, int casasDoValor, int casasEscritas);
// A rate of the layout's 3v2-4 from ten-thousandths of a point: two decimals when they say it all ("18.00",
// "20.50"), else four ("0.6525").
std::string textoPercentual(std::int64_t decimosMilesimos);

} // namespace gerador
