// The table of calculation requests: one row per behaviour, with every result the window shows. The core's test
// checks each row; the window test types every row that can be typed and compares its fields with the core.
#pragma once

#include <string>

#include "UPedidoCalculo.h"

// Cases are written with a comma; the point variant swaps the roles of comma and point.
inline std::string comSeparador(std::string texto, char separadorDecimal) {
  if (separadorDecimal == '.') {
    for (char& c : texto) {
      c = c == ',' ? '.' : c == '.' ? ',' : c;
    }
  }
  return texto;
}

struct TCasoPedido {
  const char* nome;
  TPedidoCalculo pedido; // texts written with a comma
  double aliqInterestadual;
  int itemAliq;
  double percPartilha;
  int itemPerc;
  double difal;
  // Texts, written with a comma: total, base, FCP %, internal %, FCP amount, destination, sender.
  std::string total, base, fcp, interna, valorFCP, partilhaDest, partilhaRem;
};

inline TPedidoCalculo pedido(std::string rem, std::string dest, std::string frete, std::string produtos,
                             std::string ano, double fcp, double interna) {
  return TPedidoCalculo{rem, dest, frete, produtos, ano, fcp, interna, ','};
}

inline const TCasoPedido casos[] = {
    {"SPparaBA2016", pedido("SP", "BA", "50", "1000", "2016", 2, 18), 7, 2, 40, 1, 110, "R$ 1050,00", "R$ 1000,00",
     "2,00%", "18,00%", "R$ 20,00", "R$ 44,00", "R$ 66,00"},
    {"semFrete", pedido("SP", "BA", "0", "1000", "2016", 2, 18), 7, 2, 40, 1, 110, "R$ 1000,00", "R$ 1000,00", "2,00%",
     "18,00%", "R$ 20,00", "R$ 44,00", "R$ 66,00"},
    {"ano2019", pedido("SP", "BA", "50", "1000", "2019", 2, 18), 7, 2, 100, 4, 110, "R$ 1050,00", "R$ 1000,00", "2,00%",
     "18,00%", "R$ 20,00", "R$ 110,00", "R$ 0,00"},
    {"depoisDe2019", pedido("SP", "BA", "50", "1000", "2026", 2, 18), 7, 2, 100, 4, 110, "R$ 1050,00", "R$ 1000,00",
     "2,00%", "18,00%", "R$ 20,00", "R$ 110,00", "R$ 0,00"},
    {"antesDe2016", pedido("SP", "BA", "50", "1000", "2015", 2, 18), 7, 2, 0, 0, 110, "R$ 1050,00", "R$ 1000,00",
     "2,00%", "18,00%", "R$ 20,00", "R$ 0,00", "R$ 110,00"},
    // 1234.56 is stored a little below itself, so the difference lies nearer the double below 61.728.
    {"RSparaSC2017", pedido("RS", "SC", "0", "1234,56", "2017", 2, 17), 12, 3, 60, 2, 0x1.edd2f1a9fbe76p+5,
     "R$ 1234,56", "R$ 1234,56", "2,00%", "17,00%", "R$ 24,69", "R$ 37,04", "R$ 24,69"},
    // Half cents go to the even cent; the base keeps the text rule.
    {"meioCentavo", pedido("SP", "MG", "0", "6,25", "2015", 2, 18), 12, 3, 0, 0, 0.375, "R$ 6,25", "R$ 6,25", "2,00%",
     "18,00%", "R$ 0,12", "R$ 0,00", "R$ 0,38"},
    {"baseNaRegraDoTexto", pedido("SP", "MG", "0", "0,125", "2016", 2, 18), 12, 3, 40, 1, 0.0075, "R$ 0,13", "R$ 0,13",
     "2,00%", "18,00%", "R$ 0,00", "R$ 0,00", "R$ 0,00"},
    {"diferencaNegativa", pedido("BA", "SP", "0", "100", "2016", 2, 4), 12, 3, 40, 1, -8, "R$ 100,00", "R$ 100,00",
     "2,00%", "4,00%", "R$ 2,00", "R$ -3,20", "R$ -4,80"},
    {"SPparaES", pedido("SP", "ES", "0", "1000", "2016", 2, 17), 7, 2, 40, 1, 100, "R$ 1000,00", "R$ 1000,00", "2,00%",
     "17,00%", "R$ 20,00", "R$ 40,00", "R$ 60,00"},
    {"ESparaBA", pedido("ES", "BA", "0", "1000", "2016", 2, 18), 12, 3, 40, 1, 60, "R$ 1000,00", "R$ 1000,00", "2,00%",
     "18,00%", "R$ 20,00", "R$ 24,00", "R$ 36,00"},
    // The total of two largest eight-digit values takes the exponent form; eight significant digits leave
    // amounts of millions with one decimal at most.
    {"totalEmExpoente", pedido("SP", "BA", "99999999", "99999999", "2016", 2, 18), 7, 2, 40, 1, 10999999.89, "R$ 2E08",
     "R$ 99999999,00", "2,00%", "18,00%", "R$ 2000000,00", "R$ 4400000,00", "R$ 6599999,90"},
    // Texts as the fields hold them after leaving: trimmed, cleaned of "R$", converted.
    {"textoDeMoeda", pedido("SP", "BA", " R$ 50,00 ", "R$ 1000,00", "2016", 2, 18), 7, 2, 40, 1, 110, "R$ 1050,00",
     "R$ 1000,00", "2,00%", "18,00%", "R$ 20,00", "R$ 44,00", "R$ 66,00"},
};
