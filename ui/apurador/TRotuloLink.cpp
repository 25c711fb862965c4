#include "TRotuloLink.h"

#include <QMouseEvent>

TRotuloLink::TRotuloLink(QWidget* parent) : QLabel(parent) {}

void TRotuloLink::mousePressEvent(QMouseEvent* evento) {
  evento->accept();
}

void TRotuloLink::mouseReleaseEvent(QMouseEvent* evento) {
  evento->accept();
  // the press went where the release goes (Qt sends both to the control pressed): only the place is checked
  if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && aoClicar)
    aoClicar();
}
