// The NF-e rules on the DIFAL group, checked on one note: every expected value from the calculator's exact core.
// The rules never read XML; they take the plain note and the dated rates.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "UAchado.h"
#include "UCalculoDetalhado.h"
#include "UNota.h"
#include "UVigencias.h"

namespace nfe {

// The three DIFAL totals: as the note carries them, or as the law gives them.
struct TSomasDifal {
  nota::TCentavos vICMSUFDest = 0;
  nota::TCentavos vFCPUFDest = 0;
  nota::TCentavos vICMSUFRemet = 0;
};

// What the law gives for one item: the calculator's result with the note's own internal rate and FCP, the
// interstate rate and share the rules give, and the base method its base matches (else por fora), for "Copiar
// campos". For an item whose required group is missing: the table's rates for the destination, por fora.
struct TItemEsperado {
  int nItem = 0;
  nota::TResultadoDetalhado resultado;
};

// How an item stands towards the group (694, 695).
enum class TSituacaoGrupo {
  naoSeAplica,     // no group and none required
  exigidoAusente,  // 694
  presente,        // present where it belongs (or where nothing says otherwise)
  presenteIndevido // 695
};

// What the rules made of one item, finding or not: for a window that shows the note's items beside the law's.
struct TItemConferido {
  int nItem = 0;
  TSituacaoGrupo situacao = TSituacaoGrupo::naoSeAplica;
  nota::TMetodoBase metodo =
      nota::TMetodoBase::porFora; // the method the base matches (por fora when neither, or no group)
  bool baseCasa = false;          // the note's vBCUFDest matches one of the methods within a cent
  // The calculator's inputs the law's figures come from, and its result: nothing where the law gives nothing here
  // (no group required, the group not allowed, or the figures it needs out of the note's reach).
  std::optional<nota::TEntradaDetalhada> entradaDaLei;
  std::optional<nota::TResultadoDetalhado> resultado;
};

struct TConferenciaNota {
  std::vector<TAchado> achados;              // in item order, then the totals; the reader's layout findings first
  TSomasDifal encontrado;                    // the sums of the items' fields as the note carries them
  TSomasDifal esperado;                      // the sums of what the law gives for each item
  std::vector<TItemEsperado> itensEsperados; // items with a finding only
  // Every item, in the note's order; empty for a note issued before the sharing began (nothing was checked).
  std::vector<TItemConferido> itens;
  // An outgoing note from 2016 on whose items carry the group or must: the apuração counts it.
  bool entraNaApuracao = false;
  bool temRejeicao() const;
  bool temDivergencia() const;
};

// Checks nota (with the layout findings its reader found). vigencias may be empty: the rate checks then say so once.
TConferenciaNota confereNota(const TNota& nota, const std::vector<TAchado>& achadosLeitura,
                             const TTabelaVigencias& vigencias);

} // namespace nfe
