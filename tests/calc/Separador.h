// Cases are written with a comma; the point variant swaps the roles of comma and point.
#pragma once

#include <gtest/gtest.h>

#include <string>

inline std::string comSeparador(std::string texto, char separadorDecimal) {
  if (separadorDecimal == '.') {
    for (char& c : texto) {
      c = c == ',' ? '.' : c == '.' ? ',' : c;
    }
  }
  return texto;
}

inline std::string nomeSeparador(const testing::TestParamInfo<char>& info) {
  return info.param == ',' ? "virgula" : "ponto";
}
