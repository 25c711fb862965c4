/*
 * Makes Tab and Shift+Tab walk the visible cells as one sequence, row after row, and leaves other
 * cursor moves to QTableView.
 */
#include "TVisaoItens.h"

TVisaoItens::TVisaoItens(QWidget* parent) : QTableView(parent) {
  setTabKeyNavigation(true);
}

QModelIndex TVisaoItens::moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores) {
  if ((acao != MoveNext && acao != MovePrevious) || !model())
    return QTableView::moveCursor(acao, modificadores);
  const QModelIndex atual = currentIndex();
  const int linhas = model()->rowCount();
  const int colunas = model()->columnCount();
  if (!atual.isValid())
    return linhas > 0 ? model()->index(0, 0) : QModelIndex();
  // With 10 columns, row 2 column 9 is 29; the next, 30, is row 3 column 0.
  int posicao = atual.row() * colunas + atual.column() + (acao == MoveNext ? 1 : -1);
  // hidden columns are stepped over
  while (posicao >= 0 && posicao < linhas * colunas && isColumnHidden(posicao % colunas))
    posicao += acao == MoveNext ? 1 : -1;
  // No wrapping round at either end.
  if (posicao < 0 || posicao >= linhas * colunas)
    return {};
  return model()->index(posicao / colunas, posicao % colunas);
}
