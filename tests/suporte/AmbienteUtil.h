// The util tests' set-up: every seam (AmbienteTeste) and the byte-level file helpers they compare logs with.
#pragma once

#include "AmbienteTeste.h"
#include "Caixas.h"
#include "ConfiguracoesRegionais.h"
#include "Relogio.h"
#include "UJUtils.h"

#include <QFile>
#include <QTest>

#include <memory>

using TAmbienteUtil = TAmbienteTeste;

inline QByteArray leBytes(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

inline bool gravaBytes(const QString& caminho, const QByteArray& bytes) {
  QFile f(caminho);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
