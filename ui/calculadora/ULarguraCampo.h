// Widths from the font: a field wide enough to show a text whole, whatever the font and the style's frame.
#pragma once

#include <QString>

class QLineEdit;

// The largest value the NF-e takes (13 integer digits, two decimals) as the window shows it.
QString maiorValorMostrado(char separadorDecimal);
// Sets the field's minimum width to show texto whole (the style's frame, Qt's inner margins and the cursor added).
void larguraParaMostrar(QLineEdit& campo, const QString& texto);
