#include "UChaveAcesso.h"

#include <stdexcept>

namespace gerador {

namespace {

// Zero-padded decimal of a non-negative number with exactly `digitos` digits.
std::string comZeros(std::int64_t valor, int digitos) {
  std::string texto(static_cast<std::size_t>(digitos), '0');
  for (int i = digitos - 1; i >= 0 && valor > 0; --i) {
    texto[static_cast<std::size_t>(i)] = static_cast<char>('0' + valor % 10);
    valor /= 10;
  }
  if (valor > 0) {
    throw std::invalid_argument("número grande demais para o campo da chave");
  }
  return texto;
}

void exigeDigitos(std::string_view texto, std::size_t tamanho) {
  if (texto.size() != tamanho) {
    throw std::invalid_argument("quantidade de dígitos errada: " + std::string(texto));
  }
  for (const char c : texto) {
    if (c < '0' || c > '9') {
      throw std::invalid_argument("não é um número: " + std::string(texto));
    }
  }
}

// The CNPJ/CPF digit: weights run from `pesoInicial` down to 2 (restarting at 9 for the CNPJ), rest below 2 gives 0.
int digitoDocumento(std::string_view digitos, int pesoInicial, bool reiniciaEmNove) {
  int soma = 0;
  int peso = pesoInicial;
  for (const char c : digitos) {
    soma += (c - '0') * peso;
    --peso;
    if (peso < 2 && reiniciaEmNove) {
      peso = 9;
    }
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

} // namespace

int digitoChave(std::string_view digitos43) {
  exigeDigitos(digitos43, 43);
  int soma = 0;
  int peso = 2;
  for (auto c = digitos43.rbegin(); c != digitos43.rend(); ++c) {
    soma += (*c - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return resto < 2 ? 0 : 11 - resto;
}

std::string montaChave(const TCamposChave& c) {
  exigeDigitos(c.cnpj, 14);
  std::string chave = comZeros(c.cUF, 2) + comZeros(c.ano % 100, 2) + comZeros(c.mes, 2) + c.cnpj +
                      comZeros(c.modelo, 2) + comZeros(c.serie, 3) + comZeros(c.nNF, 9) + comZeros(c.tpEmis, 1) +
                      comZeros(c.cNF, 8);
  chave += static_cast<char>('0' + digitoChave(chave));
  return chave;
}

std::string completaCnpj(std::string_view cnpjBase) {
  exigeDigitos(cnpjBase, 12);
  std::string cnpj(cnpjBase);
  cnpj += static_cast<char>('0' + digitoDocumento(cnpj, 5, true));
  cnpj += static_cast<char>('0' + digitoDocumento(cnpj, 6, true));
  return cnpj;
}

std::string completaCpf(std::string_view cpfBase) {
  exigeDigitos(cpfBase, 9);
  std::string cpf(cpfBase);
  cpf += static_cast<char>('0' + digitoDocumento(cpf, 10, false));
  cpf += static_cast<char>('0' + digitoDocumento(cpf, 11, false));
  return cpf;
}

} // namespace gerador
