// The exact figures the detailed calculation works in: whole cents and ten-thousandths of a point, integers that
// every part of the section shares, so that no binary approximation ever enters.
#pragma once

#include <cstdint>

namespace nota {

// Money in whole cents.
using TCentavos = std::int64_t;
// A percentage in ten-thousandths of a point: 18% is 180000, 20.5% is 205000, 0.0001% is 1.
using TPercentual = std::int64_t;

inline constexpr TPercentual umPorCento = 10000;
// The NF-e's 13v2: thirteen integer digits, two decimals.
inline constexpr TCentavos maiorValorNFe = 999'999'999'999'999;

} // namespace nota
