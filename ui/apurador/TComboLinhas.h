// A drop-down list whose rows are drawn one by one: the text two pixels from the row's left edge, highlight
// colours for the selected row, a focus rectangle when the list has the focus. Being disabled does not change
// how a row is drawn, so a display-only list still shows its text in the window-text colour. The mouse wheel turns
// the list only while it has the focus, and never gives it the focus.
#pragma once

#include <QComboBox>

class TComboLinhas : public QComboBox {
  Q_OBJECT
public:
  explicit TComboLinhas(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* evento) override;
  void wheelEvent(QWheelEvent* evento) override;
};
