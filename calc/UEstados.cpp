#include "UEstados.h"

#include "UTextoValor.h"

const std::array<std::string_view, quantidadeUFs> UFs = {"AC", "AL", "AP", "AM", "BA", "CE", "DF", "ES", "GO",
                                                         "MA", "MT", "MS", "MG", "PR", "PB", "PA", "PE", "PI",
                                                         "RJ", "RN", "RS", "RO", "RR", "SC", "SE", "SP", "TO"};

const std::array<std::int32_t, quantidadeUFs> cUFs = {12, 27, 16, 13, 29, 23, 53, 32, 52, 21, 51, 50, 31, 41,
                                                      25, 15, 26, 22, 33, 24, 43, 11, 14, 42, 28, 35, 17};

std::int32_t ufToCuf(std::string_view pUF) {
  const std::string_view uf = apara(pUF);
  for (std::size_t i = 0; i < quantidadeUFs; ++i) {
    if (UFs[i] == uf) {
      return cUFs[i];
    }
  }
  return 0;
}

int digitoRegiao(std::int32_t cUF) {
  // The first digit of the code written in decimal; the sign of a stray negative code is ignored.
  long long resto = cUF < 0 ? -static_cast<long long>(cUF) : cUF;
  while (resto >= 10) {
    resto /= 10;
  }
  return static_cast<int>(resto);
}
