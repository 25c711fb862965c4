// Centring a window's frame on its screen's available area (the screen less the panels). The frame is often known
// only once the window manager has framed the shown window, so the window is centred when shown and once more when
// its frame first becomes known.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

void centraNaTela(QWidget* janela);

// As centraNaTela, and first the window's size (as it is now) and its minimum are brought within the available area
// less the frame: for a window whose contents scroll where the screen is too small for them.
void cabeECentraNaTela(QWidget* janela);

// The size and the minimum size a window takes on an available area: its wanted size and its minimum, each within
// the area less the frame; the minimum is kept wherever the area has room for it, and the size is never below it.
struct TTamanhoNaTela {
  QSize tamanho;
  QSize minimo;
  bool operator==(const TTamanhoNaTela&) const = default;
};
TTamanhoNaTela tamanhoNaTela(const QSize& desejado, const QSize& minimo, const QRect& area, const QMargins& moldura);
