// The checker window's apuração: one row per destination state and month of issue, the three DIFAL fields as the
// notes carry them and as the law gives them, the same table the console prints.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace nfe {
class TApuracao;
}

class TModeloApuracao : public QAbstractTableModel {
  Q_OBJECT
public:
  enum TColuna {
    colUF,
    colMes,
    colNotas,
    colVICMSUFDestNota,
    colVICMSUFDestLei,
    colVFCPUFDestNota,
    colVFCPUFDestLei,
    colVICMSUFRemetNota,
    colVICMSUFRemetLei,
    totalColunas
  };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& pai = {}) const override;
  int columnCount(const QModelIndex& pai = {}) const override;
  QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
  QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

  void define(const nfe::TApuracao& apuracao);
  void limpa();

private:
  struct TLinha {
    QString uf;
    QString mes; // "MM/AAAA"
    int notas = 0;
    std::array<std::int64_t, 6> valores{}; // in the columns' order, cents
  };
  std::vector<TLinha> linhas_;
};
