// The checker window's list of notes: one row per input, as the run hands them over in batches.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "ULinhaNota.h"

class TModeloNotas : public QAbstractTableModel {
  Q_OBJECT
public:
  enum TColuna {
    colSituacao,
    colArquivo,
    colNumero,
    colEmissao,
    colUFEmitente,
    colUFDestino,
    colItens,
    colDifalNota,
    colDifalLei,
    colFcpNota,
    colFcpLei,
    totalColunas
  };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& pai = {}) const override;
  int columnCount(const QModelIndex& pai = {}) const override;
  QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
  QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

  void acrescenta(std::vector<TLinhaNota>&& linhas);
  void limpa();
  const TLinhaNota& linha(int i) const { return linhas_[static_cast<std::size_t>(i)]; }
  // Whether row a comes before row b by coluna: numbers as numbers, dates as dates, an empty cell first.
  bool vemAntes(int a, int b, int coluna) const;

private:
  std::vector<TLinhaNota> linhas_;
};
