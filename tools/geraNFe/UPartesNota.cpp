#include "UPartesNota.h"

#include <array>
#include <string>

#include "UChaveAcesso.h"
#include "UEstados.h"
#include "ULocalidades.h"
#include "USorteio.h"

namespace gerador {

namespace {

constexpr std::array<std::string_view, 6> nomesLoja{
    "Vendas Diretas Silva & Souza Ltda",     "Magazine Horizonte Comércio Eletrônico Ltda",
    "Casa & Lar Utilidades Domésticas Ltda", "Loja Virtual Bom Preço Comércio S.A.",
    "Eletro Norte-Sul Distribuidora Ltda",   "Ponto Certo Artigos para o Lar Ltda"};
constexpr std::array<std::string_view, 8> nomesPessoa{
    "Ana Beatriz Moura", "João Pedro Cardoso", "Maria Eduarda Lima", "Carlos Henrique Rocha",
    "Fernanda Oliveira", "Lucas Gabriel Dias", "Patrícia Gonçalves", "Raimundo Nonato Sá"};
constexpr std::array<std::string_view, 6> ruas{"Rua das Acácias",   "Avenida Brasil",  "Rua Sete de Setembro",
                                               "Travessa São José", "Rua do Comércio", "Alameda dos Ipês"};
constexpr std::array<std::string_view, 4> bairros{"Centro", "Jardim América", "Vila Nova", "Boa Vista"};

std::string digitos(TSorteio& sorteio, int quantidade) {
  std::string texto;
  for (int i = 0; i < quantidade; ++i) {
    texto += static_cast<char>('0' + sorteio.entre(0, 9));
  }
  return texto;
}

template <typename TLista> std::string_view sorteia(TSorteio& sorteio, const TLista& lista) {
  return lista[static_cast<std::size_t>(sorteio.entre(0, static_cast<std::int64_t>(lista.size()) - 1))];
}

TParte pessoa(std::uint64_t semente, std::string_view uf) {
  TSorteio sorteio(semente);
  TParte p;
  p.cpf = completaCpf(digitos(sorteio, 9));
  p.xNome = std::string(sorteia(sorteio, nomesPessoa));
  p.xLgr = std::string(sorteia(sorteio, ruas));
  p.nro = std::to_string(sorteio.entre(1, 2999));
  p.xBairro = std::string(sorteia(sorteio, bairros));
  p.uf = std::string(uf);
  p.fone = std::string(localidadeDaUF(uf).ddd) + "9" + digitos(sorteio, 8);
  return p;
}

} // namespace

TParte emitenteDaUF(std::string_view uf) {
  const std::int32_t cUF = ufToCuf(uf);
  TSorteio sorteio(static_cast<std::uint64_t>(cUF) * 7919u);
  TParte p;
  p.cnpj = completaCnpj(digitos(sorteio, 8) + "0001");
  p.xNome = std::string(nomesLoja[static_cast<std::size_t>(cUF) % nomesLoja.size()]);
  p.xFant = p.xNome.substr(0, p.xNome.find(' ', p.xNome.find(' ') + 1));
  p.xLgr = "Rodovia dos Armazéns, km 12";
  p.nro = "S/N";
  p.xBairro = "Distrito Industrial";
  p.uf = std::string(uf);
  p.ie = digitos(sorteio, 12);
  p.fone = std::string(localidadeDaUF(uf).ddd) + "3" + digitos(sorteio, 7);
  p.email = "fiscal@loja-exemplo.com.br";
  return p;
}

TParte consumidor(std::uint64_t semente, std::string_view uf) {
  TParte p = pessoa(semente, uf);
  p.email = "cliente" + p.cpf.substr(0, 4) + "@exemplo.com.br";
  p.xNome = std::string(nomeHomologacao);
  return p;
}

TParte localEntrega(std::uint64_t semente, std::string_view uf) {
  return pessoa(semente ^ 0x5EEDull, uf);
}

} // namespace gerador
