// The grid of the items table. Tab and Shift+Tab walk the cells row by row and, past the last cell or before the
// first, leave the table for the next control instead of wrapping round (a keyboard user is never trapped in it).
#pragma once

#include <QTableView>

class TVisaoItens : public QTableView {
  Q_OBJECT
public:
  explicit TVisaoItens(QWidget* parent = nullptr);

protected:
  QModelIndex moveCursor(CursorAction acao, Qt::KeyboardModifiers modificadores) override;
};
