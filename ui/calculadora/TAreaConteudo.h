// The window's contents in a scroll area that asks for the whole of them: the window opens as large as its contents
// where the screen has room, and only a screen too small for them (limited by cabeECentraNaTela) brings scroll bars.
// A plain QScrollArea asks for at most 36 by 24 lines of text.
#pragma once

#include <QScrollArea>

class TAreaConteudo : public QScrollArea {
  Q_OBJECT
public:
  explicit TAreaConteudo(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  // The contents' layout changed (a row shown, another font): the window's layout asks again.
  bool eventFilter(QObject* objeto, QEvent* evento) override;
};
