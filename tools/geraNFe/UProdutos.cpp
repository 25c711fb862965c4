#include "UProdutos.h"

#include <array>

namespace gerador {

namespace {

constexpr std::array<TProduto, 32> produtos{{
    {"7801", "Smartphone 128 GB tela 6,5 polegadas", "85171300", "UN", 149900},
    {"7802", "Notebook 15,6 polegadas 8 GB RAM", "84713012", "UN", 329900},
    {"7803", "Smart TV LED 50 polegadas 4K", "85287200", "UN", 259900},
    {"7804", "Liquidificador 1200 W 3 litros", "85094050", "UN", 18990},
    {"7805", "Secador de cabelo 2000 W", "85163100", "UN", 13990},
    {"7806", "Tênis de corrida masculino nº 42", "64041100", "PAR", 39990},
    {"7807", "Camiseta de algodão gola careca M", "61091000", "UN", 5990},
    {"7808", "Boneca articulada com acessórios", "95030099", "UN", 8990},
    {"7809", "Rack de madeira para sala 1,80 m", "94036000", "UN", 69990},
    {"7810", "Perfume feminino 100 ml", "33030010", "UN", 32990},
    {"7811", "Fone de ouvido sem fio", "85183000", "UN", 24990},
    {"7812", "Ar-condicionado split 12000 BTU/h", "84151011", "UN", 229900},
    {"7813", "Forno elétrico de bancada 44 litros", "85166000", "UN", 54990},
    {"7814", "Colchão de espuma casal", "94042100", "UN", 89990},
    {"7815", "Óculos de sol com proteção UV", "90041000", "UN", 19990},
    {"7816", "Bolsa feminina de couro sintético", "42022210", "UN", 15990},
    {"7817", "Bicicleta aro 29 21 marchas", "87120010", "UN", 149990},
    {"7818", "Jogo de pratos de porcelana 20 peças", "69111010", "CJ", 27990},
    {"7819", "Faqueiro de aço inox 24 peças", "82152000", "CJ", 17990},
    {"7820", "Panela de pressão de alumínio 4,5 litros", "76151000", "UN", 12990},
    {"7821", "Geladeira frost free 375 litros", "84181000", "UN", 349900},
    {"7822", "Máquina de lavar roupa 12 kg", "84501100", "UN", 249900},
    {"7823", "Cabo USB-C 1 metro", "85444200", "UN", 3990},
    {"7824", "Toalha de banho de algodão", "63026000", "UN", 4990},
    {"7825", "Jogo de lençol casal 150 fios", "63022100", "JG", 12990},
    {"7826", "Cafeteira elétrica 30 xícaras", "85167100", "UN", 15990},
    {"7827", "Aspirador de pó vertical", "85081100", "UN", 39990},
    {"7828", "Furadeira de impacto 650 W", "84672100", "UN", 27990},
    {"7829", "Relógio de pulso analógico", "91021100", "UN", 45990},
    {"7830", "Mochila escolar com rodinhas", "42029200", "UN", 18990},
    {"7831", "Cadeira de escritório giratória", "94013000", "UN", 79990},
    {"7832", "Impressora multifuncional jato de tinta", "84433111", "UN", 89990},
}};

} // namespace

std::span<const TProduto> catalogoProdutos() {
  return produtos;
}

} // namespace gerador
