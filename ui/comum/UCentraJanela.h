// Centring a window's frame on its screen's available area (the screen less the panels). The frame is often known
// only once the window manager has framed the shown window, so the window is centred when shown and once more when
// its frame first becomes known.
#pragma once

class QWidget;

void centraNaTela(QWidget* janela);
