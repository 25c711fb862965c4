// What the rules on one note share: the note under check with its findings so far, the texts of found and expected
// figures, the dates the rules took effect, and the rules split by concern (the group's presence, the rates, the
// values, the totals). Private to the nfe library: URegras.h is the interface.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "UAchado.h"
#include "UCalculoDetalhado.h"
#include "UNota.h"
#include "URegras.h"
#include "UVigencias.h"

namespace nfe::regras {

// The sharing began on this day (EC 87/2015); notes issued before it get no DIFAL finding.
inline constexpr TData inicioPartilha{2016, 1, 1};
// NA01-20, NA01-30 and NA09-10/20/30 ran in production from this day (NT 2015.003 v1.60 and v1.70).
inline constexpr TData inicioValidacoesProducao{2016, 7, 1};
// NA01-20 is back in production from this day (NT 2022.005). It ran for a time from 2016 and was switched off in
// 2022, but which note met it then cannot be told from the note: before this day a missing group is a divergence.
inline constexpr TData reativacao694{2023, 4, 6};

// Rejection from the day the rule ran in production; before it the layout already asked for it: divergence.
TSeveridade severidadeDesde(const TData& emissao, const TData& inicioEmProducao);
// 694: a rejection from 2023-04-06, a divergence before.
TSeveridade severidade694(const TData& emissao);

std::string textoValor(nota::TCentavos valor);
std::string textoPercentual(nota::TPercentual valor);
// "10/03/2026", for messages.
std::string textoData(const TData& data);
// A rate for a message: "20,50%".
std::string textoPercentualMensagem(nota::TPercentual valor);

// A field's value for a rule: absent is 0 for optional fields and nothing for required ones (their absence is a
// finding of its own); out of format is nothing (the reader has reported it).
std::optional<std::int64_t> valorCampo(const TNumeroLido& campo, bool obrigatorio);

// The CFOP tables of NT 2015.003, Anexo XIII.04 (return) and XIII.06 (remittance): the indRetor and indRemes
// indicators of today's CFOP table (NT 2017.002).
bool cfopRetorno(std::string_view cfop);
bool cfopRemessa(std::string_view cfop);

// The year and month an access key carries (digits 3-4 and 5-6): nothing when it is not 44 digits or the month is not
// 1 to 12.
std::optional<TData> mesDaChave(std::string_view chave);

// The IBGE codes of the emitter's state and of the destination (entrega/UF, else the recipient's), when both are
// states and differ: the pair the interstate rate depends on.
struct TParEstados {
  std::int32_t origem = 0;
  std::int32_t destino = 0;
};
std::optional<TParEstados> parEstados(const TNota& nota);

// One note under check: what the rules read and the findings they add, in order.
struct TNotaEmConferencia {
  TNotaEmConferencia(const TNota& n, const std::vector<TAchado>& lidos, const TTabelaVigencias& tabela)
      : nota(n), achadosLeitura(lidos), vigencias(tabela) {}

  const TNota& nota;
  const std::vector<TAchado>& achadosLeitura;
  const TTabelaVigencias& vigencias;
  const TVigencia* vigencia = nullptr; // the destination's row in force on the issue date
  bool conferiuAliquota = false;       // an item's rates were to be checked against the table
  std::vector<TAchado> achados;

  // Adds a finding; a layout finding the reader already made for that item and field is not made twice.
  void acrescenta(TAchado achado);
  // A finding with found, expected and their difference, money or rates.
  void acrescentaValor(int nItem, std::string regra, std::string campo, nota::TCentavos encontrado,
                       nota::TCentavos esperado, std::string mensagem, TSeveridade severidade);
  void acrescentaPercentual(int nItem, std::string regra, std::string campo, nota::TPercentual encontrado,
                            nota::TPercentual esperado, std::string mensagem, TSeveridade severidade);
};

// One item with a group under check: what the rate rules found the law gives, for the item's expected result.
struct TItemEmConferencia {
  explicit TItemEmConferencia(const TItemNota& i) : item(i) {}

  const TItemNota& item;
  std::optional<nota::TPercentual> pICMSInterEsperado;   // set when the note's is wrong (697, 698)
  std::optional<int> partilhaEsperada;                   // the share of the reference year, when there is one
  nota::TMetodoBase metodo = nota::TMetodoBase::porFora; // the method the item's base matches (por fora when neither)
  bool baseCasa = false;                                 // the base matches one of the methods
};

// 694 and 695 for one item, and the group's required fields. Only for notes issued from 2016-01-01.
TSituacaoGrupo confereGrupo(TNotaEmConferencia& nota, const TItemNota& item);
// 697, 698, 699 and the table's rates for an item whose group is present.
void confereAliquotas(TNotaEmConferencia& nota, TItemEmConferencia& item);
// 793, 815, 816 and the base's method for an item whose group is present.
void confereValores(TNotaEmConferencia& nota, TItemEmConferencia& item);
// The calculator's inputs the law's figures come from, for an item whose group is present: the note's internal rates,
// the right interstate rate and share, the matched method; nothing when the item's figures cannot be had.
std::optional<nota::TEntradaDetalhada> entradaDaLei(const TNotaEmConferencia& nota, const TItemEmConferencia& item);
// Likewise for an item whose required group is missing: the table's rates for the destination, the rate by origin
// and states, the year's share, por fora; nothing without a table row or the item's figures.
std::optional<nota::TEntradaDetalhada> entradaSemGrupo(const TNotaEmConferencia& nota, const TItemNota& item);
// What the law gives from those inputs: nothing when the calculator refuses them.
std::optional<nota::TResultadoDetalhado> resultadoDaLei(const nota::TEntradaDetalhada& entrada);
// 798, 799, 800 and the infCpl text, after the items.
void confereTotais(TNotaEmConferencia& nota);
void confereInformacoesComplementares(TNotaEmConferencia& nota);

} // namespace nfe::regras
