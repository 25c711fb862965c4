#include "UMontaNota.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "UChaveAcesso.h"
#include "UDivisaoExata.h"
#include "UEstados.h"
#include "UPartesNota.h"
#include "UProdutos.h"
#include "USorteio.h"
#include "UTextosCopia.h"

using nota::aliquotaInterestadualDetalhada;
using nota::calculaDetalhado;
using nota::divideArredondandoPar;
using nota::mensagemRecusa;
using nota::percPartilhaDestDoAno;
using nota::TCentavos;
using nota::TEntradaDetalhada;
using nota::textoInformacoesComplementares;
using nota::TInteiro128;
using nota::TPercentual;
using nota::TRecusaDetalhada;
using nota::TResultadoDetalhado;
using nota::umPorCento;

namespace gerador {

namespace {

constexpr TPercentual pPISNaoCumulativo = 16500;    // 1.65 %
constexpr TPercentual pCOFINSNaoCumulativo = 76000; // 7.60 %
// Money with one decimal: out of the 13v2 type, which takes none or two.
constexpr std::string_view textoForaDoLeiaute = "0.0";

struct TAnoMes {
  int ano = 0;
  int mes = 0;
};

// dhEmi as the layout writes it: AAAA-MM-DDThh:mm:ss followed by the zone (-03:00).
TAnoMes anoMes(const std::string& dh) {
  if (dh.size() != 25 || dh[4] != '-' || dh[7] != '-' || dh[10] != 'T' || (dh[19] != '-' && dh[19] != '+')) {
    throw std::invalid_argument("data e hora fora do formato AAAA-MM-DDThh:mm:ss-03:00: " + dh);
  }
  return {std::stoi(dh.substr(0, 4)), std::stoi(dh.substr(5, 2))};
}

std::int32_t codigoUF(const std::string& uf) {
  const std::int32_t cUF = ufToCuf(uf);
  if (cUF == 0) {
    throw std::invalid_argument("UF desconhecida: " + uf);
  }
  return cUF;
}

TCentavos aplica(TCentavos valor, TPercentual aliquota) {
  return static_cast<TCentavos>(divideArredondandoPar(TInteiro128{valor} * aliquota, 100 * umPorCento));
}

// An eight-digit cNF that is not a run of one digit (the SEFAZ refuses those).
int sorteiaCNF(TSorteio& sorteio) {
  for (;;) {
    const auto cNF = static_cast<int>(sorteio.entre(10000000, 99999999));
    if (cNF % 11111111 != 0) {
      return cNF;
    }
  }
}

std::string cfopDoCaso(const TCaso& caso) {
  if (caso.finNFe == 4) {
    return caso.idDest == 2 ? "2202" : "1202"; // a sale's return, received from the consumer
  }
  if (caso.idDest == 1) {
    return "5102";
  }
  return caso.indIEDest == 9 && caso.falha != TFalha::grupoIndevido ? "6108" : "6102";
}

std::string natOpDoCaso(const TCaso& caso) {
  return caso.finNFe == 4 ? "Devolução de venda de mercadoria" : "Venda de mercadoria adquirida de terceiros";
}

// The interstate rate the item carries, after the case's fault.
TPercentual interestadualDoItem(const TCaso& caso, int orig, std::int32_t cUFEmit, std::int32_t cUFDestino) {
  const TPercentual nacional = aliquotaInterestadualDetalhada(0, cUFEmit, cUFDestino);
  switch (caso.falha) {
  case TFalha::quatroPorCentoNacional:
    return 4 * umPorCento;
  case TFalha::importadoSemQuatro:
    return nacional;
  case TFalha::interestadualTrocada:
    return nacional == 7 * umPorCento ? 12 * umPorCento : 7 * umPorCento;
  default:
    return aliquotaInterestadualDetalhada(orig, cUFEmit, cUFDestino);
  }
}

int partilhaDoCaso(const TCaso& caso, int anoEmissao) {
  const int ano = caso.dhEmiReferenciada.empty() ? anoEmissao : anoMes(caso.dhEmiReferenciada).ano;
  const std::optional<int> partilha = percPartilhaDestDoAno(ano);
  if (!partilha) {
    throw std::invalid_argument("sem partilha antes de 2016: " + caso.nome);
  }
  if (caso.falha == TFalha::partilhaDeOutroAno) {
    return *partilha == 100 ? 80 : 100;
  }
  return *partilha;
}

// Interstate, to a final consumer who is not an ICMS contributor: the operation the group is for.
bool operacaoComDifal(const TCaso& caso) {
  if (caso.falha == TFalha::semGrupo || caso.semGrupoPorExcecao) {
    return false;
  }
  return caso.falha == TFalha::grupoIndevido || (caso.idDest == 2 && caso.indFinal == 1 && caso.indIEDest == 9);
}

TItemGerado montaItem(const TCaso& caso, const TItemCaso& ic, int nItem, const TEntradaDetalhada& taxas,
                      std::int32_t cUFEmit, std::int32_t cUFDestino) {
  const auto produtos = catalogoProdutos();
  if (ic.produto < 0 || static_cast<std::size_t>(ic.produto) >= produtos.size()) {
    throw std::invalid_argument("produto fora do catálogo no caso " + caso.nome);
  }
  const TProduto& produto = produtos[static_cast<std::size_t>(ic.produto)];
  TItemGerado item;
  item.nItem = nItem;
  item.cProd = std::string(produto.codigo);
  item.xProd = std::string(produto.descricao);
  item.ncm = std::string(produto.ncm);
  item.uCom = std::string(produto.unidade);
  item.cfop = cfopDoCaso(caso);
  item.qCom = ic.qCom;
  item.vUnCom = ic.vUnCom > 0 ? ic.vUnCom : produto.precoCentavos;
  item.vProd = static_cast<TCentavos>(divideArredondandoPar(TInteiro128{item.qCom} * item.vUnCom, 10000));
  item.vFrete = ic.vFrete;
  item.vSeg = ic.vSeg;
  item.vOutro = ic.vOutro;
  item.vDesc = ic.vDesc;
  item.orig = caso.falha == TFalha::importadoSemQuatro ? 1 : ic.orig;
  item.icms = caso.crt == 1 ? TIcms::simplesNacional102 : ic.icms;
  item.pIPI = ic.pIPI;
  item.vIPI = aplica(item.vProd, ic.pIPI);
  if (caso.crt != 1) {
    item.pPIS = pPISNaoCumulativo;
    item.vPIS = aplica(item.vProd, item.pPIS);
    item.pCOFINS = pCOFINSNaoCumulativo;
    item.vCOFINS = aplica(item.vProd, item.pCOFINS);
  }

  TEntradaDetalhada e = taxas;
  e.produtos = item.vProd;
  e.frete = item.vFrete;
  e.seguro = item.vSeg;
  e.outras = item.vOutro;
  e.ipi = item.vIPI;
  e.desconto = item.vDesc;
  e.pICMSInter = interestadualDoItem(caso, item.orig, cUFEmit, cUFDestino);
  const TResultadoDetalhado r = calculaDetalhado(e);
  if (r.recusa != TRecusaDetalhada::nenhuma) {
    throw std::invalid_argument("caso " + caso.nome + ": " + std::string(mensagemRecusa(r.recusa)));
  }
  if (item.icms == TIcms::icms00) {
    item.vBC = r.vBC;
    item.pICMS = r.pICMS;
    item.vICMS = r.vICMS;
  }
  item.comGrupo = operacaoComDifal(caso) && item.icms != TIcms::icms40; // an exempt item owes no DIFAL
  item.difal = r;
  if (caso.falha == TFalha::baseSemMetodo && nItem == 1) {
    // The group worked out, consistently, from a base one real above V.
    TEntradaDetalhada acima = e;
    acima.outras += 100;
    item.difal = calculaDetalhado(acima);
  }
  return item;
}

// The faults that change one item's written group after it has been computed.
void aplicaFalhaDoItem(TFalha falha, TItemGerado& item) {
  TResultadoDetalhado& g = item.difal;
  switch (falha) {
  case TFalha::fcpDoItem:
    g.vFCPUFDest += 10;
    break;
  case TFalha::difalDestinoDoItem:
    g.vICMSUFDest -= 10;
    g.vICMSUFRemet += 10;
    break;
  case TFalha::difalRemetenteDoItem:
    g.vICMSUFRemet += 10;
    break;
  case TFalha::campoForaDoLeiaute:
    item.textoVICMSUFRemet = std::string(textoForaDoLeiaute);
    break;
  default:
    break;
  }
}

TTotaisGerados somaTotais(const std::vector<TItemGerado>& itens) {
  TTotaisGerados t;
  for (const TItemGerado& i : itens) {
    t.vBC += i.vBC;
    t.vICMS += i.vICMS;
    if (i.comGrupo) {
      t.comDifal = true;
      t.vFCPUFDest += i.difal.vFCPUFDest;
      t.vICMSUFDest += i.difal.vICMSUFDest;
      t.vICMSUFRemet += i.difal.vICMSUFRemet;
    }
    t.vProd += i.vProd;
    t.vFrete += i.vFrete;
    t.vSeg += i.vSeg;
    t.vDesc += i.vDesc;
    t.vIPI += i.vIPI;
    t.vPIS += i.vPIS;
    t.vCOFINS += i.vCOFINS;
    t.vOutro += i.vOutro;
  }
  t.vNF = t.vProd - t.vDesc + t.vFrete + t.vSeg + t.vOutro + t.vIPI;
  return t;
}

void aplicaFalhaDosTotais(TFalha falha, TTotaisGerados& t) {
  switch (falha) {
  case TFalha::totalFcpUmCentavo:
    ++t.vFCPUFDest;
    break;
  case TFalha::totalDestinoUmCentavo:
    ++t.vICMSUFDest;
    break;
  case TFalha::totalRemetenteUmCentavo:
    ++t.vICMSUFRemet;
    break;
  default:
    break;
  }
}

std::string textoInfCpl(const TNotaGerada& nota, TFalha falha) {
  std::string texto = "Pedido de venda nº " + std::to_string(nota.nNF) + ".";
  if (!nota.totais.comDifal) {
    return texto;
  }
  TResultadoDetalhado totais;
  totais.vICMSUFDest = nota.totais.vICMSUFDest + (falha == TFalha::infCplDivergente ? 100 : 0);
  totais.vFCPUFDest = nota.totais.vFCPUFDest;
  totais.vICMSUFRemet = nota.totais.vICMSUFRemet;
  return texto + " " + textoInformacoesComplementares(totais);
}

// The recipient's protocol: the authorizer's digit, its state, the year and a sequence.
std::string numeroProtocolo(std::int32_t cUF, int ano, TSorteio& sorteio) {
  std::string sequencia = std::to_string(sorteio.entre(0, 9'999'999'999));
  sequencia.insert(0, 10 - sequencia.size(), '0');
  std::string aa = std::to_string(ano % 100);
  aa.insert(0, 2 - aa.size(), '0');
  return "1" + std::to_string(cUF) + aa + sequencia;
}

// dhEmi plus a few seconds: when the SEFAZ received it (the seconds only move forward, within the minute).
std::string recebimento(const std::string& dhEmi, TSorteio& sorteio) {
  std::string dh = dhEmi;
  const int segundos = std::min(59, std::stoi(dh.substr(17, 2)) + static_cast<int>(sorteio.entre(1, 20)));
  dh[17] = static_cast<char>('0' + segundos / 10);
  dh[18] = static_cast<char>('0' + segundos % 10);
  return dh;
}

} // namespace

TNotaGerada montaNota(const TCaso& caso, std::uint64_t semente) {
  if (caso.itens.empty() || caso.itens.size() > 990) {
    throw std::invalid_argument("uma nota tem de 1 a 990 itens: " + caso.nome);
  }
  TSorteio sorteio(semente);
  const TAnoMes emissao = anoMes(caso.dhEmi);
  const std::int32_t cUFEmit = codigoUF(caso.ufEmitente);
  const std::string& ufDestino = caso.ufEntrega.empty() ? caso.ufDestinatario : caso.ufEntrega;
  const std::int32_t cUFDestino = codigoUF(ufDestino);
  codigoUF(caso.ufDestinatario); // refuses an unknown recipient state too, even when the goods go elsewhere

  TNotaGerada nota;
  nota.semente = semente;
  nota.cUF = cUFEmit;
  nota.natOp = natOpDoCaso(caso);
  nota.serie = caso.serie;
  nota.nNF = caso.nNF;
  nota.dhEmi = caso.dhEmi;
  nota.tpNF = caso.tpNF;
  nota.idDest = caso.idDest;
  nota.indFinal = caso.indFinal;
  nota.indPres = caso.finNFe == 1 ? 2 : 9; // a sale over the internet; a return "não presencial, outros"
  nota.finNFe = caso.finNFe;
  nota.crt = caso.crt;
  nota.indIEDest = caso.falha == TFalha::grupoIndevido ? 1 : caso.indIEDest;
  nota.emitente = emitenteDaUF(caso.ufEmitente);
  nota.destinatario = consumidor(sorteio.proximo(), caso.ufDestinatario);
  if (nota.indIEDest == 1) {
    nota.destinatario.ie = std::to_string(sorteio.entre(100000000, 999999999));
  }
  if (!caso.ufEntrega.empty()) {
    nota.entrega = localEntrega(sorteio.proximo(), caso.ufEntrega);
  }

  nota.cNF = sorteiaCNF(sorteio);
  nota.chave =
      montaChave({cUFEmit, emissao.ano, emissao.mes, nota.emitente.cnpj, 55, caso.serie, caso.nNF, 1, nota.cNF});
  nota.cDV = nota.chave.back() - '0';
  if (!caso.dhEmiReferenciada.empty()) {
    const TAnoMes referida = anoMes(caso.dhEmiReferenciada);
    nota.refNFe.push_back(montaChave({cUFEmit, referida.ano, referida.mes, nota.emitente.cnpj, 55, caso.serie,
                                      sorteio.entre(1, caso.nNF), 1, sorteiaCNF(sorteio)}));
  }

  TEntradaDetalhada taxas;
  taxas.pICMSUFDest = caso.pICMSUFDest + (caso.falha == TFalha::aliquotaInternaDiferente ? umPorCento : 0);
  taxas.pFCPUFDest = caso.pFCPUFDest;
  taxas.pICMSInterPart = partilhaDoCaso(caso, emissao.ano);
  taxas.metodo = caso.metodo;
  for (std::size_t i = 0; i < caso.itens.size(); ++i) {
    TItemGerado item = montaItem(caso, caso.itens[i], static_cast<int>(i) + 1, taxas, cUFEmit, cUFDestino);
    if (i == 0) {
      aplicaFalhaDoItem(caso.falha, item);
    }
    nota.itens.push_back(std::move(item));
  }
  nota.totais = somaTotais(nota.itens);
  aplicaFalhaDosTotais(caso.falha, nota.totais);
  nota.infCpl = textoInfCpl(nota, caso.falha);

  nota.nProt = numeroProtocolo(cUFEmit, emissao.ano, sorteio);
  nota.dhRecbto = recebimento(caso.dhEmi, sorteio);
  nota.digestValue = base64Sorteado(sorteio, 20);
  return nota;
}

} // namespace gerador
