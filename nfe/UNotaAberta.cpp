// The reader and the checker's rules run once; their findings and the law's figures are then laid out per item and
// field, so that nothing of a rule is worked out again for the window.
#include "UNotaAberta.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "UCamposGrupo.h"
#include "ULeitorNFe.h"
#include "URegrasComuns.h"
#include "UTextosCopia.h"

using namespace nota;

namespace nfe {

namespace {

// The group's fields as the reader keeps them, by tag.
struct TCampoDoGrupo {
  std::string_view tag;
  TNumeroLido TGrupoDifal::*lido;
};
constexpr TCampoDoGrupo camposDoGrupo[]{
    {"vBCUFDest", &TGrupoDifal::vBCUFDest},      {"vBCFCPUFDest", &TGrupoDifal::vBCFCPUFDest},
    {"pFCPUFDest", &TGrupoDifal::pFCPUFDest},    {"pICMSUFDest", &TGrupoDifal::pICMSUFDest},
    {"pICMSInter", &TGrupoDifal::pICMSInter},    {"pICMSInterPart", &TGrupoDifal::pICMSInterPart},
    {"vFCPUFDest", &TGrupoDifal::vFCPUFDest},    {"vICMSUFDest", &TGrupoDifal::vICMSUFDest},
    {"vICMSUFRemet", &TGrupoDifal::vICMSUFRemet}};

// The note's DIFAL totals, as carried and as the law gives them.
struct TTotalDifal {
  std::string_view tag;
  TNumeroLido TTotaisNota::*lido;
  TCentavos TSomasDifal::*soma;
  TCentavos TResultadoDetalhado::*doItem;
};
constexpr TTotalDifal totaisDifal[]{
    {"vFCPUFDest", &TTotaisNota::vFCPUFDest, &TSomasDifal::vFCPUFDest, &TResultadoDetalhado::vFCPUFDest},
    {"vICMSUFDest", &TTotaisNota::vICMSUFDest, &TSomasDifal::vICMSUFDest, &TResultadoDetalhado::vICMSUFDest},
    {"vICMSUFRemet", &TTotaisNota::vICMSUFRemet, &TSomasDifal::vICMSUFRemet, &TResultadoDetalhado::vICMSUFRemet}};

const TCampoDoGrupo* campoDoGrupo(std::string_view tag) {
  const auto achado = std::find_if(std::begin(camposDoGrupo), std::end(camposDoGrupo),
                                   [&](const TCampoDoGrupo& c) { return c.tag == tag; });
  return achado == std::end(camposDoGrupo) ? nullptr : achado;
}

TCampoAberto campoDaNota(std::string_view tag, const TNumeroLido& lido) {
  TCampoAberto campo;
  campo.tag = tag;
  campo.presente = lido.presente;
  campo.naNota = lido.valor;
  campo.textoNaNota = lido.texto;
  return campo;
}

TItemDetalhado entradaDoItem(const TItemNota& item) {
  TItemDetalhado e;
  e.origem = item.orig.value_or(0);
  e.produtos = item.vProd.ou0();
  e.ipi = item.vIPI.ou0();
  e.frete = item.vFrete.ou0();
  e.seguro = item.vSeg.ou0();
  e.outras = item.vOutro.ou0();
  e.desconto = item.vDesc.ou0();
  e.pICMSUFDest = item.difal.pICMSUFDest.ou0();
  e.pFCPUFDest = item.difal.pFCPUFDest.ou0();
  return e;
}

TMetodoBase outro(TMetodoBase metodo) {
  return metodo == TMetodoBase::porFora ? TMetodoBase::porDentro : TMetodoBase::porFora;
}

// The law's figures of an item as the checker found them, and under the other method from the same inputs.
void poeResultados(TItemAberto& aberto, const TItemConferido& conferido) {
  aberto.situacao = conferido.situacao;
  aberto.metodoDaNota = conferido.metodo;
  aberto.baseCasaComAlgumMetodo = conferido.baseCasa;
  aberto.pelaLei = conferido.resultado;
  if (!conferido.entradaDaLei) {
    return;
  }
  TEntradaDetalhada entrada = *conferido.entradaDaLei;
  entrada.metodo = outro(conferido.metodo);
  const TResultadoDetalhado r = calculaDetalhado(entrada);
  aberto.recusaOutroMetodo = r.recusa;
  if (r.recusa == TRecusaDetalhada::nenhuma) {
    aberto.pelaLeiOutroMetodo = r;
  }
}

void poeCampos(TItemAberto& aberto, const TItemNota& item) {
  const bool leiPedeGrupo = aberto.situacao == TSituacaoGrupo::exigidoAusente;
  if (!item.difal.presente && !leiPedeGrupo) {
    return;
  }
  for (const TCampoGrupo& grupo : camposGrupo()) {
    const TCampoDoGrupo* doGrupo = campoDoGrupo(grupo.tag);
    if (!doGrupo) {
      continue; // DIFAL and the sender's own ICMS: the window has them from the law's figures
    }
    TCampoAberto campo = campoDaNota(grupo.tag, item.difal.*doGrupo->lido);
    if (aberto.pelaLei) {
      campo.pelaLei = grupo.valorDe(*aberto.pelaLei);
    }
    if (aberto.pelaLeiOutroMetodo) {
      campo.pelaLeiOutroMetodo = grupo.valorDe(*aberto.pelaLeiOutroMetodo);
    }
    aberto.campos.push_back(std::move(campo));
  }
}

TItemAberto abreItem(const TItemNota& item, const TItemConferido* conferido) {
  TItemAberto aberto;
  aberto.nItem = item.nItem;
  aberto.cProd = item.cProd;
  aberto.xProd = item.xProd;
  aberto.origem = item.orig;
  aberto.entrada = entradaDoItem(item);
  aberto.temGrupo = item.difal.presente;
  if (conferido) {
    poeResultados(aberto, *conferido);
  }
  poeCampos(aberto, item);
  return aberto;
}

// The totals: as carried; as the law gives them, and under the other method (each item's figures changed for its
// other method's; nothing when an item's other method gives nothing).
void poeTotais(TNotaAberta& aberta, const TNota& nota, const TConferenciaNota& conferencia, bool conferida) {
  for (const TTotalDifal& total : totaisDifal) {
    TCampoAberto campo = campoDaNota(total.tag, nota.totais.*total.lido);
    if (conferida) {
      campo.pelaLei = conferencia.esperado.*total.soma;
      std::optional<TCentavos> outroMetodo = campo.pelaLei;
      for (const TItemAberto& item : aberta.itens) {
        if (!item.pelaLei) {
          continue; // counted with its own figures under either method
        }
        if (!item.pelaLeiOutroMetodo) {
          outroMetodo.reset();
          break;
        }
        *outroMetodo += (*item.pelaLeiOutroMetodo).*total.doItem - (*item.pelaLei).*total.doItem;
      }
      campo.pelaLeiOutroMetodo = outroMetodo;
    }
    aberta.totais.push_back(std::move(campo));
  }
}

TCampoAberto* campoDe(std::vector<TCampoAberto>& campos, std::string_view tag) {
  const auto achado = std::find_if(campos.begin(), campos.end(), [&](const TCampoAberto& c) { return c.tag == tag; });
  return achado == campos.end() ? nullptr : &*achado;
}

// Each finding to the field it is about; those about no listed field to the item, or to the note.
void distribuiAchados(TNotaAberta& aberta) {
  for (const TAchado& achado : aberta.achados) {
    if (achado.nItem == 0) {
      if (TCampoAberto* total = campoDe(aberta.totais, achado.campo)) {
        total->achados.push_back(achado);
      } else {
        aberta.achadosDaNota.push_back(achado);
      }
      continue;
    }
    bool doItem = false;
    for (TItemAberto& item : aberta.itens) {
      if (item.nItem != achado.nItem) {
        continue;
      }
      doItem = true;
      if (TCampoAberto* campo = campoDe(item.campos, achado.campo)) {
        campo->achados.push_back(achado);
      } else {
        item.achados.push_back(achado);
      }
    }
    if (!doItem) {
      aberta.achadosDaNota.push_back(achado);
    }
  }
}

std::string semPontoFinal(std::string texto) {
  if (texto.ends_with('.')) {
    texto.pop_back();
  }
  return texto;
}

TNotaAberta naoLida(std::string motivo, int linha = 0, int coluna = 0) {
  TNotaAberta aberta;
  aberta.motivo = std::move(motivo);
  aberta.linha = linha;
  aberta.coluna = coluna;
  return aberta;
}

TNotaAberta abreNotaLida(const TDocumentoLido& lido, const TTabelaVigencias& vigencias) {
  const TNota& nota = lido.nota;
  TNotaAberta aberta;
  aberta.lida = true;
  aberta.nNF = nota.nNF;
  aberta.serie = nota.serie;
  aberta.chave = nota.chave;
  aberta.ufEmitente = nota.ufEmitente;
  aberta.ufDestino = nota.ufDestino();
  aberta.ufDestinatario = nota.ufDestinatario;
  aberta.emissao = nota.emissao;
  aberta.autorizada = nota.autorizada;

  TConferenciaNota conferencia = confereNota(nota, lido.achadosLeitura, vigencias);
  // The rules look at every item of a note issued once the sharing began, and at none before.
  const bool conferida = conferencia.itens.size() == nota.itens.size() && nota.emissao.valida() &&
                         !(nota.emissao < regras::inicioPartilha);
  for (std::size_t i = 0; i < nota.itens.size(); ++i) {
    aberta.itens.push_back(abreItem(nota.itens[i], conferida ? &conferencia.itens[i] : nullptr));
  }
  poeTotais(aberta, nota, conferencia, conferida);
  aberta.temRejeicao = conferencia.temRejeicao();
  aberta.temDivergencia = conferencia.temDivergencia();
  aberta.achados = std::move(conferencia.achados);
  distribuiAchados(aberta);
  return aberta;
}

} // namespace

bool TCampoAberto::difere(bool outroMetodo) const {
  const std::optional<std::int64_t>& lei = outroMetodo ? pelaLeiOutroMetodo : pelaLei;
  return lei && naNota && *naNota != *lei;
}

TMetodoBase TItemAberto::outroMetodo() const {
  return outro(metodoDaNota);
}

const std::optional<TResultadoDetalhado>& TItemAberto::resultadoPelaLei(TMetodoBase metodo) const {
  return metodo == metodoDaNota ? pelaLei : pelaLeiOutroMetodo;
}

const TCampoAberto* TItemAberto::campo(std::string_view tag) const {
  const auto achado = std::find_if(campos.begin(), campos.end(), [&](const TCampoAberto& c) { return c.tag == tag; });
  return achado == campos.end() ? nullptr : &*achado;
}

bool TItemAberto::temMarca() const {
  return !achados.empty() ||
         std::any_of(campos.begin(), campos.end(), [](const TCampoAberto& c) { return c.marcado(); });
}

const TItemAberto* TNotaAberta::item(int nItem) const {
  const auto achado = std::find_if(itens.begin(), itens.end(), [&](const TItemAberto& i) { return i.nItem == nItem; });
  return achado == itens.end() ? nullptr : &*achado;
}

TNotaAberta abreNota(std::string_view bytes, const TTabelaVigencias& vigencias) {
  if (bytes.size() > maiorDocumento) {
    return naoLida("Arquivo com mais de 10 MB: não é lido.");
  }
  try {
    const TDocumentoLido lido = leDocumentoNFe(bytes);
    switch (lido.tipo) {
    case TTipoDocumento::nota:
      return abreNotaLida(lido, vigencias);
    case TTipoDocumento::cancelamento:
    case TTipoDocumento::outroEvento:
      return naoLida("Este arquivo é um evento, não uma NF-e. " + lido.motivo);
    case TTipoDocumento::ilegivel:
      break;
    }
    return naoLida(lido.motivo, lido.linha, lido.coluna);
  } catch (const std::exception& erro) {
    return naoLida(std::string("Erro interno ao conferir a nota: ") + erro.what());
  }
}

std::string textoNotaNaoLida(const TNotaAberta& nota) {
  std::string texto = "Não foi possível ler a nota: " + semPontoFinal(nota.motivo);
  if (nota.linha > 0) {
    texto += " (linha " + std::to_string(nota.linha) + ", coluna " + std::to_string(nota.coluna) + ")";
  }
  return texto + ".";
}

std::string textoCopiaCamposCorretos(const TItemAberto& item, TMetodoBase metodo) {
  const std::optional<TResultadoDetalhado>& resultado = item.resultadoPelaLei(metodo);
  return resultado ? textoCopiaCampos(*resultado) : std::string();
}

} // namespace nfe
