#include "URateioNota.h"

#include <algorithm>

#include "UDivisaoExata.h"

std::optional<std::vector<TCentavos>> rateiaProporcional(TCentavos total, std::span<const TCentavos> pesos) {
  if (pesos.empty() || total < 0 || std::ranges::any_of(pesos, [](TCentavos peso) { return peso < 0; })) {
    return std::nullopt;
  }
  std::vector<TCentavos> partes(pesos.size(), 0);
  if (total == 0) {
    return partes;
  }
  // 990 weights of 13v2 each pass 64 bits only in the products below; 128 bits hold them all.
  TInteiro128 soma = 0;
  for (const TCentavos peso : pesos) {
    soma += peso;
  }
  if (soma <= 0) {
    return std::nullopt;
  }
  TInteiro128 distribuido = 0;
  for (std::size_t i = 0; i + 1 < pesos.size(); ++i) {
    const TInteiro128 parte = divideArredondandoPar(TInteiro128{total} * pesos[i], soma);
    partes[i] = static_cast<TCentavos>(parte);
    distribuido += parte;
  }
  // Half cents rounded up on the others can leave less than nothing for a last item of small products.
  const TInteiro128 resto = TInteiro128{total} - distribuido;
  if (resto < 0) {
    return std::nullopt;
  }
  partes.back() = static_cast<TCentavos>(resto);
  return partes;
}
