/*
 * Decides which notes are listed and in what order, as a proxy over TModeloNotas. Qt calls
 * filterAcceptsRow and lessThan with source rows, and both put their question to the model's own
 * rows instead of display text. Changing the filter makes Qt ask again about the rows.
 */
#include "UFiltroNotas.h"

#include "UModeloNotas.h"

// The positions must match TFiltroSituacao: "Rejeição" is at index 2, as is rejeicao. A new filter
// needs its text at the same place.
QStringList textosFiltroSituacao() {
  return {QStringLiteral("Todas"),       QStringLiteral("Com achados"), QStringLiteral("Rejeição"),
          QStringLiteral("Divergência"), QStringLiteral("Aviso"),       QStringLiteral("Sem achados"),
          QStringLiteral("Ilegíveis"),   QStringLiteral("Canceladas")};
}

bool passaNoFiltro(TFiltroSituacao filtro, TSituacaoNota situacao) {
  switch (filtro) {
  case TFiltroSituacao::todas:
    return true;
  case TFiltroSituacao::comAchados:
    return situacao == TSituacaoNota::rejeicao || situacao == TSituacaoNota::divergencia ||
           situacao == TSituacaoNota::aviso;
  case TFiltroSituacao::rejeicao:
    return situacao == TSituacaoNota::rejeicao;
  case TFiltroSituacao::divergencia:
    return situacao == TSituacaoNota::divergencia;
  case TFiltroSituacao::aviso:
    return situacao == TSituacaoNota::aviso;
  case TFiltroSituacao::semAchados:
    return situacao == TSituacaoNota::semAchados;
  case TFiltroSituacao::ilegiveis:
    return situacao == TSituacaoNota::ilegivel;
  case TFiltroSituacao::canceladas:
    return situacao == TSituacaoNota::cancelada;
  }
  return false;
}

// The typed pointer is kept because the base class only returns a QAbstractItemModel. The proxy
// does not own the model, which must outlive its use here.
TFiltroNotas::TFiltroNotas(TModeloNotas* modelo, QObject* pai) : QSortFilterProxyModel(pai), modelo_(modelo) {
  setSourceModel(modelo);
}

void TFiltroNotas::defineFiltro(TFiltroSituacao filtro) {
  if (filtro == filtro_)
    return;
  filtro_ = filtro;
  invalidateRowsFilter();
}

bool TFiltroNotas::filterAcceptsRow(int linha, const QModelIndex&) const {
  return passaNoFiltro(filtro_, modelo_->linha(linha).situacao);
}

// A false from vemAntes can mean equal as well as after, so the pair is tested both ways before
// falling back on the row number. A row is never less than itself, as sorting requires.
bool TFiltroNotas::lessThan(const QModelIndex& esquerda, const QModelIndex& direita) const {
  const int coluna = esquerda.column();
  if (modelo_->vemAntes(esquerda.row(), direita.row(), coluna))
    return true;
  if (modelo_->vemAntes(direita.row(), esquerda.row(), coluna))
    return false;
  return esquerda.row() < direita.row(); // equal cells keep the inputs' order
}
