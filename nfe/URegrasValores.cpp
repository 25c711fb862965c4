// The amounts of an item's group against the NT's formulas (793, 815, 816), the base against the two methods, and
// what the law gives for the item: every figure from the calculator's exact core.
#include <string>

#include "UDicasMetodo.h"
#include "UDivisaoExata.h"
#include "URegrasComuns.h"

using namespace nota;

using nota::aliquotaInterestadualDetalhada;
using nota::calculaDetalhado;
using nota::dicaMetodoDestino;
using nota::divideArredondandoPar;
using nota::percPartilhaDestDoAno;
using nota::TCentavos;
using nota::TEntradaDetalhada;
using nota::TInteiro128;
using nota::TMetodoBase;
using nota::TPercentual;
using nota::TRecusaDetalhada;
using nota::TResultadoDetalhado;
using nota::umPorCento;

namespace nfe::regras {

namespace {

// The NT's tolerance on a computed amount: one cent either way.
constexpr TCentavos tolerancia = 1;

bool alemDaTolerancia(TCentavos encontrado, TCentavos esperado) {
  return encontrado - esperado > tolerancia || esperado - encontrado > tolerancia;
}

// The item's parts of the operation value V, when every one can be had.
std::optional<TEntradaDetalhada> partesDoItem(const TItemNota& item) {
  const std::optional<TCentavos> produtos = valorCampo(item.vProd, true);
  const std::optional<TCentavos> frete = valorCampo(item.vFrete, false);
  const std::optional<TCentavos> seguro = valorCampo(item.vSeg, false);
  const std::optional<TCentavos> outras = valorCampo(item.vOutro, false);
  const std::optional<TCentavos> ipi = valorCampo(item.vIPI, false);
  const std::optional<TCentavos> desconto = valorCampo(item.vDesc, false);
  if (!produtos || !frete || !seguro || !outras || !ipi || !desconto) {
    return std::nullopt;
  }
  TEntradaDetalhada e;
  e.produtos = *produtos;
  e.frete = *frete;
  e.seguro = *seguro;
  e.outras = *outras;
  e.ipi = *ipi;
  e.desconto = *desconto;
  return e;
}

// The calculator over a base the note gives (por fora: the base is taken as it is). A zero base owes nothing, which
// the calculator, made for a value typed by a person, refuses rather than computes.
std::optional<TResultadoDetalhado> sobreBase(TEntradaDetalhada entrada, TCentavos base) {
  if (base == 0) {
    return TResultadoDetalhado{};
  }
  entrada.produtos = base;
  entrada.metodo = TMetodoBase::porFora;
  const TResultadoDetalhado r = calculaDetalhado(entrada);
  if (r.recusa != TRecusaDetalhada::nenhuma) {
    return std::nullopt;
  }
  return r;
}

void confereFCP(TNotaEmConferencia& conferencia, const TItemNota& item) {
  const TGrupoDifal& g = item.difal;
  // vBCFCPUFDest came with NT 2016.002; a note without it has the FCP on vBCUFDest (NT 2015.003).
  const std::optional<TCentavos> base =
      g.vBCFCPUFDest.presente ? valorCampo(g.vBCFCPUFDest, false) : valorCampo(g.vBCUFDest, true);
  const std::optional<TPercentual> aliquota = valorCampo(g.pFCPUFDest, false);
  const std::optional<TCentavos> informado = valorCampo(g.vFCPUFDest, false);
  if (!base || !aliquota || !informado) {
    return;
  }
  TEntradaDetalhada e;
  e.pFCPUFDest = *aliquota;
  const std::optional<TResultadoDetalhado> r = sobreBase(e, *base);
  if (r && alemDaTolerancia(*informado, r->vFCPUFDest)) { // NT 2015.003, NA13-10 (793)
    conferencia.acrescentaValor(item.nItem, "793", "vFCPUFDest", *informado, r->vFCPUFDest,
                                "vFCPUFDest difere de vBCFCPUFDest × pFCPUFDest / 100 além de 0,01.",
                                TSeveridade::rejeicao);
  }
}

void conferePartilhas(TNotaEmConferencia& conferencia, const TItemNota& item) {
  const TGrupoDifal& g = item.difal;
  const std::optional<TCentavos> base = valorCampo(g.vBCUFDest, true);
  const std::optional<TPercentual> interna = valorCampo(g.pICMSUFDest, true);
  const std::optional<TPercentual> interestadual = valorCampo(g.pICMSInter, true);
  const std::optional<TPercentual> partilha = valorCampo(g.pICMSInterPart, true);
  if (!base || !interna || !interestadual || !partilha) {
    return;
  }
  // The calculator takes a whole share from 0 to 100; any other (a 699 of its own) is applied here, once rounded.
  const bool inteira = *partilha % umPorCento == 0 && *partilha <= 100 * umPorCento;
  TEntradaDetalhada e;
  e.pICMSUFDest = *interna;
  e.pICMSInter = *interestadual;
  e.pICMSInterPart = inteira ? static_cast<int>(*partilha / umPorCento) : 100;
  const std::optional<TResultadoDetalhado> r = sobreBase(e, *base);
  if (!r) {
    return;
  }
  const TCentavos destino = inteira ? r->vICMSUFDest
                                    : static_cast<TCentavos>(divideArredondandoPar(TInteiro128{r->difal} * *partilha,
                                                                                   TInteiro128{100} * umPorCento));
  const std::optional<TCentavos> informadoDestino = valorCampo(g.vICMSUFDest, true);
  if (informadoDestino && alemDaTolerancia(*informadoDestino, destino)) { // NT 2015.003, NA15-10 (815)
    conferencia.acrescentaValor(
        item.nItem, "815", "vICMSUFDest", *informadoDestino, destino,
        "vICMSUFDest difere de vBCUFDest × (pICMSUFDest − pICMSInter) × pICMSInterPart além de 0,01 (regra "
        "ainda não validada pela SEFAZ).",
        TSeveridade::divergencia);
  }
  const std::optional<TCentavos> informadoRemetente = valorCampo(g.vICMSUFRemet, true);
  if (informadoDestino && informadoRemetente) {
    const TCentavos resto = r->difal - *informadoDestino;
    if (alemDaTolerancia(*informadoRemetente, resto)) { // NT 2015.003, NA17-10 (816)
      conferencia.acrescentaValor(item.nItem, "816", "vICMSUFRemet", *informadoRemetente, resto,
                                  "vICMSUFRemet difere do restante do DIFAL (vBCUFDest × (pICMSUFDest − pICMSInter) "
                                  "− vICMSUFDest) além de 0,01 (regra ainda não validada pela SEFAZ).",
                                  TSeveridade::divergencia);
    }
  }
}

// Not a rule of the NF-e: which method the base was built by, and the destination's own rule where it has one.
void confereBase(TNotaEmConferencia& conferencia, TItemEmConferencia& conferido) {
  const TItemNota& item = conferido.item;
  const std::optional<TEntradaDetalhada> partes = partesDoItem(item);
  const std::optional<TCentavos> base = valorCampo(item.difal.vBCUFDest, true);
  const std::optional<TPercentual> interna = valorCampo(item.difal.pICMSUFDest, true);
  const std::optional<TPercentual> fcp = valorCampo(item.difal.pFCPUFDest, false);
  if (!partes || !base || !interna || !fcp) {
    return;
  }
  TEntradaDetalhada e = *partes;
  e.pICMSUFDest = *interna;
  e.pFCPUFDest = *fcp;
  e.metodo = TMetodoBase::porFora;
  const TResultadoDetalhado porFora = calculaDetalhado(e);
  if (porFora.recusa != TRecusaDetalhada::nenhuma) {
    return; // V not above zero: there is no base to compare
  }
  e.metodo = TMetodoBase::porDentro;
  const TResultadoDetalhado porDentro = calculaDetalhado(e);
  const bool haPorDentro = porDentro.recusa == TRecusaDetalhada::nenhuma;
  const bool casaPorFora = !alemDaTolerancia(*base, porFora.vBCUFDest);
  const bool casaPorDentro = haPorDentro && !alemDaTolerancia(*base, porDentro.vBCUFDest);
  conferido.metodo = !casaPorFora && casaPorDentro ? TMetodoBase::porDentro : TMetodoBase::porFora;
  conferido.baseCasa = casaPorFora || casaPorDentro;

  const std::string uf = conferencia.nota.ufDestino();
  const std::string_view dica = dicaMetodoDestino(uf);
  const bool regraPropria = dica != dicaMetodoDestino("");
  if (casaPorFora && !regraPropria) {
    return; // the NT's method, and nothing known of the state says otherwise
  }
  const std::string figuras = "por fora (V) " + textoValor(porFora.vBCUFDest) + "; por dentro (V / (1 − " +
                              "(pICMSUFDest + pFCPUFDest) / 100)) " +
                              (haPorDentro ? textoValor(porDentro.vBCUFDest) : std::string("impossível")) + ". " +
                              "Destino " + uf + ": " + std::string(dica);
  if (casaPorFora || casaPorDentro) {
    const TCentavos casada = casaPorFora ? porFora.vBCUFDest : porDentro.vBCUFDest;
    conferencia.acrescentaValor(item.nItem, "base", "vBCUFDest", *base, casada,
                                std::string("Base calculada ") + (casaPorFora ? "por fora" : "por dentro") + ": " +
                                    figuras,
                                TSeveridade::aviso);
    return;
  }
  conferencia.acrescenta({item.nItem, "base", "vBCUFDest", textoValor(*base), "", "",
                          "A base não corresponde a nenhum dos métodos: " + figuras, TSeveridade::aviso});
}

} // namespace

void confereValores(TNotaEmConferencia& conferencia, TItemEmConferencia& conferido) {
  confereFCP(conferencia, conferido.item);
  conferePartilhas(conferencia, conferido.item);
  confereBase(conferencia, conferido);
}

std::optional<TEntradaDetalhada> entradaDaLei(const TNotaEmConferencia&, const TItemEmConferencia& conferido) {
  const TGrupoDifal& g = conferido.item.difal;
  std::optional<TEntradaDetalhada> e = partesDoItem(conferido.item);
  const std::optional<TPercentual> interna = valorCampo(g.pICMSUFDest, true);
  const std::optional<TPercentual> fcp = valorCampo(g.pFCPUFDest, false);
  const std::optional<TPercentual> interestadual =
      conferido.pICMSInterEsperado ? conferido.pICMSInterEsperado : valorCampo(g.pICMSInter, true);
  std::optional<int> partilha = conferido.partilhaEsperada;
  if (!partilha) {
    const std::optional<TPercentual> informada = valorCampo(g.pICMSInterPart, true);
    if (informada && *informada % umPorCento == 0 && *informada <= 100 * umPorCento) {
      partilha = static_cast<int>(*informada / umPorCento);
    }
  }
  if (!e || !interna || !fcp || !interestadual || !partilha) {
    return std::nullopt;
  }
  e->pICMSUFDest = *interna;
  e->pFCPUFDest = *fcp;
  e->pICMSInter = *interestadual;
  e->pICMSInterPart = *partilha;
  e->metodo = conferido.metodo;
  return e;
}

std::optional<TEntradaDetalhada> entradaSemGrupo(const TNotaEmConferencia& conferencia, const TItemNota& item) {
  const TVigencia* linha = conferencia.vigencia;
  const std::optional<TParEstados> par = parEstados(conferencia.nota);
  const std::optional<int> partilha = percPartilhaDestDoAno(conferencia.nota.emissao.ano);
  std::optional<TEntradaDetalhada> e = partesDoItem(item);
  if (!linha || !par || !partilha || !item.orig || !e) {
    return std::nullopt;
  }
  e->pICMSUFDest = linha->interna;
  e->pFCPUFDest = linha->fcp;
  e->pICMSInter = aliquotaInterestadualDetalhada(*item.orig, par->origem, par->destino);
  e->pICMSInterPart = *partilha;
  e->metodo = TMetodoBase::porFora;
  return e;
}

std::optional<TResultadoDetalhado> resultadoDaLei(const TEntradaDetalhada& entrada) {
  const TResultadoDetalhado r = calculaDetalhado(entrada);
  if (r.recusa != TRecusaDetalhada::nenhuma) {
    return std::nullopt;
  }
  return r;
}

} // namespace nfe::regras
