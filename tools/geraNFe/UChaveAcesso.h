// The numbers of a note that carry check digits: the 44-digit access key (cUF, AAMM, CNPJ, mod, serie, nNF, tpEmis,
// cNF and a modulo-11 digit) and the CNPJ and CPF of its parties.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gerador {

struct TCamposChave {
  int cUF = 0;
  int ano = 0; // four digits; the key keeps two
  int mes = 0;
  std::string cnpj; // 14 digits
  int modelo = 55;
  int serie = 0;
  std::int64_t nNF = 0;
  int tpEmis = 1;
  int cNF = 0; // eight digits
};

// The 43 digits of campos followed by their check digit.
std::string montaChave(const TCamposChave& campos);

// The modulo-11 digit of the access key: weights 2 to 9 from the right, 0 when the rest is 0 or 1.
int digitoChave(std::string_view digitos43);

// cnpjBase: 12 digits (root and branch); cpfBase: 9 digits. Each returns the number with its two check digits.
std::string completaCnpj(std::string_view cnpjBase);
std::string completaCpf(std::string_view cpfBase);

} // namespace gerador
