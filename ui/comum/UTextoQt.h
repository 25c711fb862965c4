// The cores speak UTF-8 in std::string; the windows, QString.
#pragma once

#include <QString>
#include <string_view>

inline QString qs(std::string_view texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}
