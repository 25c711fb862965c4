/*
 * Builds the cell editors and carries values between them and the model: a combo box for the
 * origin column, a frameless line for the others. Loading and storing tell the two apart by the
 * editor's class, not by the column, and another kind of editor goes to the base delegate.
 */
#include "TDelegadoItens.h"

#include <QComboBox>
#include <QLineEdit>

#include "TModeloItens.h"

QWidget* TDelegadoItens::createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex& indice) const {
  if (indice.column() != colOrigem) {
    auto* editor = new QLineEdit(pai);
    editor->setFrame(false);
    editor->setAlignment(indice.column() >= colProdutos ? Qt::AlignRight : Qt::AlignLeft);
    editor->setAccessibleName(TModeloItens::tituloColuna(indice.column()));
    return editor;
  }
  auto* lista = new QComboBox(pai);
  lista->setObjectName(QStringLiteral("cbxOrigemItem"));
  lista->setAccessibleName(TModeloItens::tituloColuna(colOrigem));
  for (int origem = 0; origem < quantidadeOrigens; ++origem)
    lista->addItem(TModeloItens::textoOrigemItem(origem), origem);
  return lista;
}

void TDelegadoItens::setEditorData(QWidget* editor, const QModelIndex& indice) const {
  if (auto* lista = qobject_cast<QComboBox*>(editor)) {
    const QVariant codigo = indice.data(Qt::EditRole);
    // The entries stand in code order, so the code is also the list index. An origin that could
    // not be read comes as text rather than an int, and the list then opens on entry 0.
    lista->setCurrentIndex(codigo.typeId() == QMetaType::Int ? codigo.toInt() : 0);
    return;
  }
  if (auto* linha = qobject_cast<QLineEdit*>(editor)) {
    linha->setText(indice.data(Qt::EditRole).toString());
    return;
  }
  QStyledItemDelegate::setEditorData(editor, indice);
}

void TDelegadoItens::setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const {
  if (auto* lista = qobject_cast<QComboBox*>(editor)) {
    modelo->setData(indice, lista->currentIndex(), Qt::EditRole);
    return;
  }
  if (auto* linha = qobject_cast<QLineEdit*>(editor)) {
    modelo->setData(indice, linha->text(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, modelo, indice);
}
