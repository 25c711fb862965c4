/*
 * Sizes a scroll area by the widget inside it, frame included, and falls back to QScrollArea's own
 * hints while it holds none.
 */
#include "TAreaConteudo.h"

#include <QEvent>

TAreaConteudo::TAreaConteudo(QWidget* parent) : QScrollArea(parent) {}

QSize TAreaConteudo::sizeHint() const {
  const int moldura = 2 * frameWidth();
  return widget() ? widget()->sizeHint() + QSize(moldura, moldura) : QScrollArea::sizeHint();
}

QSize TAreaConteudo::minimumSizeHint() const {
  const int moldura = 2 * frameWidth();
  return widget() ? widget()->minimumSizeHint() + QSize(moldura, moldura) : QScrollArea::minimumSizeHint();
}

bool TAreaConteudo::eventFilter(QObject* objeto, QEvent* evento) {
  // QScrollArea installs itself as event filter on its widget, which is how that widget's layout
  // requests arrive here.
  if (objeto == widget() && evento->type() == QEvent::LayoutRequest)
    updateGeometry();
  return QScrollArea::eventFilter(objeto, evento);
}
