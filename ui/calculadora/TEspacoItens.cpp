/*
 * Prefers the height of its minimum hint, leaving width unchanged.
 */
#include "TEspacoItens.h"

TEspacoItens::TEspacoItens(QWidget* parent) : QWidget(parent) {}

QSize TEspacoItens::sizeHint() const {
  return QSize(QWidget::sizeHint().width(), minimumSizeHint().height());
}
