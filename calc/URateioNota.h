// A freight, insurance, other charge or discount typed once for the whole note is spread over its items in
// proportion to their products, to the cent, the parts adding up exactly to what was typed.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "UCalculoDetalhado.h"

// Spreads total over the items in proportion to pesos (each item's products value): every item but the last gets
// total * peso / soma(pesos) rounded to the cent half to even, the last takes the remainder, so the parts add up
// exactly to total. nullopt (refused) when the items' products add up to zero or less while total != 0, or when the
// remainder left for the last item would be negative. total 0 gives all zeros. pesos empty gives nullopt.
// No amount typed is negative: a negative total or weight is refused too, so that no part is ever negative.
std::optional<std::vector<TCentavos>> rateiaProporcional(TCentavos total, std::span<const TCentavos> pesos);
