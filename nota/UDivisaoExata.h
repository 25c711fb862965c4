// Exact integer arithmetic of the detailed calculation: an amount in cents times a rate in ten-thousandths of a point
// goes past 64 bits, so the products are taken in 128 bits and divided once, a half to the even quotient.
#pragma once

#include <cstdint>

namespace nota {

// GCC and clang (MinGW-w64 too) have a 128-bit integer; __extension__ keeps -Wpedantic quiet about it.
__extension__ typedef __int128 TInteiro128;

// numerador / denominador rounded to the nearest integer, a tie to the even one (ABNT NBR 5891). denominador != 0.
inline TInteiro128 divideArredondandoPar(TInteiro128 numerador, TInteiro128 denominador) {
  if (denominador < 0) {
    numerador = -numerador;
    denominador = -denominador;
  }
  const bool negativo = numerador < 0;
  const TInteiro128 magnitude = negativo ? -numerador : numerador;
  TInteiro128 quociente = magnitude / denominador;
  const TInteiro128 resto2 = (magnitude % denominador) * 2;
  if (resto2 > denominador || (resto2 == denominador && quociente % 2 != 0)) {
    ++quociente;
  }
  return negativo ? -quociente : quociente;
}

} // namespace nota
