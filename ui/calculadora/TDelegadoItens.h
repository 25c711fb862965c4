// The editors of the items table: the origin chosen from its nine official texts (typing its digit picks it), the
// other cells typed in a line.
#pragma once

#include <QStyledItemDelegate>

class TDelegadoItens : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
  void setEditorData(QWidget* editor, const QModelIndex& indice) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override;
};
