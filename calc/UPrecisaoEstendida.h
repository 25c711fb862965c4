// The number rules are written for the x87 extended type (64-bit significand); refuse any other.
#pragma once

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "long double must be the 80-bit extended type (64-bit significand)");
static_assert(std::numeric_limits<long double>::round_style == std::round_to_nearest);
