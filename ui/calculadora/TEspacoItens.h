// The place of the items table in the window: it asks only for the least height its rows need, so that the rest of
// the window stays in view without scrolling, and takes whatever height the window has left over.
#pragma once

#include <QWidget>

class TEspacoItens : public QWidget {
  Q_OBJECT
public:
  explicit TEspacoItens(QWidget* parent = nullptr);
  QSize sizeHint() const override;
};
