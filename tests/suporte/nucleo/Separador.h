// Test names for the two decimal separators (comSeparador is in CasosPedido.h).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "CasosPedido.h"

inline std::string nomeSeparador(const testing::TestParamInfo<char>& info) {
  return info.param == ',' ? "virgula" : "ponto";
}
