// The list of notes as the window shows it: filtered by situation, sorted by any column through the rows' own values
// (money as cents, dates as dates), never through their text.
#pragma once

#include <QSortFilterProxyModel>

#include "ULinhaNota.h"

// In the order of the window's list of filters.
enum class TFiltroSituacao { todas, comAchados, rejeicao, divergencia, aviso, semAchados, ilegiveis, canceladas };

// "Todas", "Com achados", "Rejeição", "Divergência", "Aviso", "Sem achados", "Ilegíveis", "Canceladas".
QStringList textosFiltroSituacao();
bool passaNoFiltro(TFiltroSituacao filtro, TSituacaoNota situacao);

class TModeloNotas;

class TFiltroNotas : public QSortFilterProxyModel {
  Q_OBJECT
public:
  explicit TFiltroNotas(TModeloNotas* modelo, QObject* pai = nullptr);
  void defineFiltro(TFiltroSituacao filtro);
  TFiltroSituacao filtro() const { return filtro_; }

protected:
  bool filterAcceptsRow(int linha, const QModelIndex& pai) const override;
  bool lessThan(const QModelIndex& esquerda, const QModelIndex& direita) const override;

private:
  TModeloNotas* modelo_;
  TFiltroSituacao filtro_ = TFiltroSituacao::todas;
};
