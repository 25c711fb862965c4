#include "UCorpusNFe.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "UCasosNomeados.h"
#include "UEscreveNFe.h"
#include "UMontaNota.h"
#include "UProdutos.h"
#include "USorteio.h"

using nota::TCentavos;

namespace gerador {

namespace {

// The faults a real month may hold: every one but the cases' own setting of indicators.
constexpr std::array<TFalha, 14> falhasDoCorpus{TFalha::semGrupo,
                                                TFalha::quatroPorCentoNacional,
                                                TFalha::importadoSemQuatro,
                                                TFalha::interestadualTrocada,
                                                TFalha::partilhaDeOutroAno,
                                                TFalha::fcpDoItem,
                                                TFalha::difalDestinoDoItem,
                                                TFalha::difalRemetenteDoItem,
                                                TFalha::totalFcpUmCentavo,
                                                TFalha::totalDestinoUmCentavo,
                                                TFalha::totalRemetenteUmCentavo,
                                                TFalha::baseSemMetodo,
                                                TFalha::aliquotaInternaDiferente,
                                                TFalha::infCplDivergente};

// Sales that pass every rule: each gives a corpus note its states, date, rates and base method.
std::vector<const TCaso*> modelos() {
  std::vector<const TCaso*> lista;
  for (const TCaso& c : casosNomeados()) {
    if (c.falha == TFalha::nenhuma && c.finNFe == 1 && c.tpNF == 1 && c.dhEmiReferenciada.empty()) {
      lista.push_back(&c);
    }
  }
  return lista;
}

std::string doisDigitos(std::int64_t n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

TItemCaso itemSorteado(TSorteio& s) {
  const auto produtos = catalogoProdutos();
  TItemCaso i;
  i.produto = static_cast<int>(s.entre(0, static_cast<std::int64_t>(produtos.size()) - 1));
  i.qCom = s.entre(1, s.umaEm(4) ? 12 : 3) * 10000;
  const TCentavos preco = produtos[static_cast<std::size_t>(i.produto)].precoCentavos;
  i.vUnCom = preco + s.entre(-preco / 5, preco / 5); // the shop's own price
  i.vFrete = s.umaEm(3) ? s.entre(500, 9900) : 0;
  i.vSeg = s.umaEm(20) ? s.entre(100, 2000) : 0;
  i.vOutro = s.umaEm(25) ? s.entre(100, 3000) : 0;
  i.vDesc = s.umaEm(5) ? s.entre(1, i.vUnCom / 10) : 0;
  i.pIPI = s.umaEm(6) ? (s.umaEm(2) ? 50000 : 100000) : 0;
  i.orig = s.umaEm(8) ? static_cast<int>(s.entre(1, 2)) : 0;
  i.icms = s.umaEm(40) ? TIcms::icms40 : TIcms::icms00;
  return i;
}

TCaso casoSorteado(const TCaso& modelo, std::int64_t indice, int itens, TSorteio& s, const TOpcoesCorpus& o) {
  TCaso c = modelo;
  c.nome = "corpus" + std::to_string(indice);
  c.descricao.clear();
  c.zip.clear();
  c.nNF = indice + 1;
  c.serie = 2;
  // Another time on the model's day: its rates are those of that day.
  c.dhEmi = modelo.dhEmi.substr(0, 11) + doisDigitos(s.entre(8, 21)) + ":" + doisDigitos(s.entre(0, 59)) + ":" +
            doisDigitos(s.entre(0, 59)) + modelo.dhEmi.substr(19);
  c.itens.clear();
  for (int i = 0; i < itens; ++i) {
    c.itens.push_back(itemSorteado(s));
  }
  c.falha = s.umaEm(o.umaFalhaEm) ? falhasDoCorpus[static_cast<std::size_t>(s.entre(0, falhasDoCorpus.size() - 1))]
                                  : TFalha::nenhuma;
  c.cancelada = s.umaEm(o.umCancelamentoEm);
  return c;
}

} // namespace

void geraCorpus(const TOpcoesCorpus& o, const std::function<void(TDocumentoGerado&&)>& grava) {
  if (o.notas < 0 || o.itensMinimo < 1 || o.itensMaximo < o.itensMinimo || o.itensMaximo > 990 || o.porPasta < 0) {
    throw std::invalid_argument("opções do corpus fora da faixa");
  }
  const std::vector<const TCaso*> lista = modelos();
  TSorteio sorteio(o.semente);
  std::int64_t arquivos = 0;
  const auto pasta = [&arquivos, &o]() {
    if (o.porPasta == 0) {
      return std::string();
    }
    std::string numero = std::to_string(arquivos / o.porPasta);
    return std::string(numero.size() < 4 ? 4 - numero.size() : 0, '0') + numero + "/";
  };
  for (std::int64_t n = 0; n < o.notas; ++n) {
    // Each note from a seed of its own: a note's bytes do not depend on how many came before it.
    TSorteio s(sorteio.proximo());
    const TCaso& modelo = *lista[static_cast<std::size_t>(s.entre(0, static_cast<std::int64_t>(lista.size()) - 1))];
    const int itens = static_cast<int>(s.entre(o.itensMinimo, o.itensMaximo));
    const TCaso caso = casoSorteado(modelo, n, itens, s, o);
    const TNotaGerada nota = montaNota(caso, s.proximo());
    grava({pasta() + nota.chave + "-nfe.xml", "", escreveNFe(nota)});
    ++arquivos;
    if (caso.cancelada) {
      grava({pasta() + "110111" + nota.chave + "01-procEventoNFe.xml", "", escreveCancelamento(nota)});
      ++arquivos;
    }
  }
}

} // namespace gerador
