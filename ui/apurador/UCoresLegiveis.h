// Greyed text that can still be read: the disabled text colours of a palette darkened (or lightened, on a dark
// palette) until they stand out from their background by a contrast of at least 4.5 to 1, starting from the grey
// that desktops use for greyed text.
#pragma once

#include <QColor>
#include <QPalette>

// The contrast ratio of two colours by their relative luminance (1 to 21).
double contraste(const QColor& a, const QColor& b);
QPalette comTextoDesabilitadoLegivel(QPalette paleta);
