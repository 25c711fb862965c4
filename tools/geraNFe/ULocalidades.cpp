#include "ULocalidades.h"

#include <array>
#include <stdexcept>
#include <string>

namespace gerador {

namespace {

constexpr std::array<TLocalidade, 27> capitais{{
    {"AC", "Rio Branco", "1200401", "69900062", "68"},     {"AL", "Maceió", "2704302", "57020050", "82"},
    {"AP", "Macapá", "1600303", "68900073", "96"},         {"AM", "Manaus", "1302603", "69005070", "92"},
    {"BA", "Salvador", "2927408", "40020000", "71"},       {"CE", "Fortaleza", "2304400", "60060170", "85"},
    {"DF", "Brasília", "5300108", "70040010", "61"},       {"ES", "Vitória", "3205309", "29010002", "27"},
    {"GO", "Goiânia", "5208707", "74003010", "62"},        {"MA", "São Luís", "2111300", "65010070", "98"},
    {"MT", "Cuiabá", "5103403", "78005100", "65"},         {"MS", "Campo Grande", "5002704", "79002071", "67"},
    {"MG", "Belo Horizonte", "3106200", "30110008", "31"}, {"PA", "Belém", "1501402", "66010020", "91"},
    {"PB", "João Pessoa", "2507507", "58010000", "83"},    {"PR", "Curitiba", "4106902", "80010010", "41"},
    {"PE", "Recife", "2611606", "50010000", "81"},         {"PI", "Teresina", "2211001", "64000040", "86"},
    {"RJ", "Rio de Janeiro", "3304557", "20010020", "21"}, {"RN", "Natal", "2408102", "59025000", "84"},
    {"RS", "Porto Alegre", "4314902", "90010150", "51"},   {"RO", "Porto Velho", "1100205", "76801012", "69"},
    {"RR", "Boa Vista", "1400100", "69301030", "95"},      {"SC", "Florianópolis", "4205407", "88010001", "48"},
    {"SE", "Aracaju", "2800308", "49010020", "79"},        {"SP", "São Paulo", "3550308", "01002000", "11"},
    {"TO", "Palmas", "1721000", "77001002", "63"},
}};

} // namespace

const TLocalidade& localidadeDaUF(std::string_view uf) {
  for (const TLocalidade& l : capitais) {
    if (l.uf == uf) {
      return l;
    }
  }
  throw std::invalid_argument("UF desconhecida: " + std::string(uf));
}

} // namespace gerador
