#include "UCoresLegiveis.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double contrasteMinimo = 4.5;

double luminancia(const QColor& cor) {
  const auto linear = [](int canal) {
    const double c = canal / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  const QColor rgb = cor.toRgb();
  return 0.2126 * linear(rgb.red()) + 0.7152 * linear(rgb.green()) + 0.0722 * linear(rgb.blue());
}

// The greyed text of the desktop the layout comes from, moved one step at a time away from the background until it
// is legible on it.
QColor cinzaLegivel(const QColor& atual, const QColor& fundo) {
  if (contraste(atual, fundo) >= contrasteMinimo)
    return atual;
  const bool fundoClaro = luminancia(fundo) >= 0.18;
  int nivel = fundoClaro ? 0x6D : 0x92;
  while (contraste(QColor(nivel, nivel, nivel), fundo) < contrasteMinimo && nivel > 0 && nivel < 255)
    nivel += fundoClaro ? -1 : 1;
  return QColor(nivel, nivel, nivel);
}
} // namespace

double contraste(const QColor& a, const QColor& b) {
  const double la = luminancia(a) + 0.05;
  const double lb = luminancia(b) + 0.05;
  return std::max(la, lb) / std::min(la, lb);
}

QPalette comTextoDesabilitadoLegivel(QPalette paleta) {
  const std::pair<QPalette::ColorRole, QPalette::ColorRole> pares[] = {{QPalette::Text, QPalette::Base},
                                                                       {QPalette::WindowText, QPalette::Window},
                                                                       {QPalette::ButtonText, QPalette::Button}};
  for (const auto& [texto, fundo] : pares) {
    // A greyed field may be drawn on its own background or on the window's: legible on both.
    QColor cor = cinzaLegivel(paleta.color(QPalette::Disabled, texto), paleta.color(QPalette::Disabled, fundo));
    cor = cinzaLegivel(cor, paleta.color(QPalette::Disabled, QPalette::Window));
    paleta.setColor(QPalette::Disabled, texto, cor);
  }
  return paleta;
}
