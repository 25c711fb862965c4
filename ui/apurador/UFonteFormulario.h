// The main window's font: Tahoma at 8.25 points, 11 pixels at 96 dpi. Designer keeps whole points only, so the form
// leaves it out and the window sets it before its widgets are made: set afterwards, it would reach every widget a
// second time, and each list would build its popup just to pass it on.
#pragma once

#include <QFont>

inline QFont fonteFormulario() {
  QFont fonte(QStringLiteral("Tahoma"));
  fonte.setPointSizeF(8.25);
  return fonte;
}
