// The sharing of the ICMS difference between sender and destination states.
// Every formula runs in x87 extended precision; only each formula's result is stored as double.
#pragma once

#include <cstdint>
#include <string_view>

// valorFrete + valorProdutos, added in extended precision.
double calculaTotalNFe(double valorFrete, double valorProdutos);

// 7 or 12.
double calculaAliqInterestadual(std::int32_t cUFRem, std::int32_t cUFDest);

// Destination's share of the year given as four digits ("2016" -> 40); 0 before 2016, 100 from 2019 on.
double percPartilhaDoAno(std::string_view anoAtual);
// The same year table for a year already a number: 0 before 2016, 40, 60, 80, then 100 from 2019 on.
double percPartilhaDoAnoNumerico(long ano);

struct TResultadoPartilha {
  double difal = 0;
  double valorFCP = 0;
  double valorPartilhaDest = 0;
  double valorPartilhaRem = 0;
};

TResultadoPartilha calculaPartilha(double valorProdutos, double aliquotaInterna, double aliquotaFCP,
                                   double aliqInterestadual, double percPartilhaDest);

// Row of the interstate-rate list: 1, 2, 3 for exactly 4, 7, 12; otherwise 0.
int itemAliqInterEst(double aliqInterestadual);
// Row of the share list: 1..4 for exactly 40, 60, 80, 100; otherwise 0.
int itemPercPartilhaUFDest(double percPartilhaDest);
