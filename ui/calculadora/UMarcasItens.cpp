#include "UMarcasItens.h"

#include <QBrush>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace {
constexpr int lado = 16;

// Drawn with lines, not with a font's glyph: every machine has them.
QPixmap desenha(const std::function<void(QPainter&)>& traco) {
  QPixmap figura(lado, lado);
  figura.fill(Qt::transparent);
  QPainter pintor(&figura);
  pintor.setRenderHint(QPainter::Antialiasing);
  traco(pintor);
  return figura;
}

// A red triangle with an exclamation mark: what does not read.
QIcon iconeInvalida() {
  return QIcon(desenha([](QPainter& p) {
    QPainterPath triangulo;
    triangulo.moveTo(lado / 2.0, 1);
    triangulo.lineTo(lado - 1, lado - 1.5);
    triangulo.lineTo(1, lado - 1.5);
    triangulo.closeSubpath();
    p.fillPath(triangulo, QColor(0xb0, 0x00, 0x00));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(lado / 2.0, 5.5), QPointF(lado / 2.0, 9.5));
    p.drawPoint(QPointF(lado / 2.0, 12.5));
  }));
}

// A grey circle with an exclamation mark: still to be filled.
QIcon iconePendente() {
  return QIcon(desenha([](QPainter& p) {
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.5));
    p.drawEllipse(QRectF(1.5, 1.5, lado - 3, lado - 3));
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(lado / 2.0, 4.5), QPointF(lado / 2.0, 8.5));
    p.drawPoint(QPointF(lado / 2.0, 11.5));
  }));
}

// A blue "not equal" sign: a typed rate other than the table's.
QIcon iconeDifere() {
  return QIcon(desenha([](QPainter& p) {
    p.setPen(QPen(QColor(0x00, 0x4a, 0xa0), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3, 6), QPointF(13, 6));
    p.drawLine(QPointF(3, 10.5), QPointF(13, 10.5));
    p.drawLine(QPointF(10.5, 2.5), QPointF(5.5, 14));
  }));
}
} // namespace

// Made once and kept to the end: a pixmap must not outlive the application.
QVariant iconeMarca(TMarcaCelula marca) {
  switch (marca) {
  case TMarcaCelula::invalida: {
    static const QIcon* icone = new QIcon(iconeInvalida());
    return *icone;
  }
  case TMarcaCelula::pendente: {
    static const QIcon* icone = new QIcon(iconePendente());
    return *icone;
  }
  case TMarcaCelula::difereDaTabela: {
    static const QIcon* icone = new QIcon(iconeDifere());
    return *icone;
  }
  case TMarcaCelula::nenhuma:
  case TMarcaCelula::rateada:
    break;
  }
  return {};
}

QVariant fundoMarca(TMarcaCelula marca) {
  if (marca == TMarcaCelula::invalida)
    return QBrush(QColor(0xfb, 0xe0, 0xe0));
  if (marca == TMarcaCelula::rateada)
    return QBrush(QColor(0xe4, 0xe4, 0xe4));
  return {};
}

// Dark on the light backgrounds above, whatever the palette.
QVariant textoMarca(TMarcaCelula marca) {
  if (marca == TMarcaCelula::invalida)
    return QBrush(QColor(0xa0, 0x00, 0x00));
  if (marca == TMarcaCelula::rateada)
    return QBrush(QColor(0x30, 0x30, 0x30));
  return {};
}
