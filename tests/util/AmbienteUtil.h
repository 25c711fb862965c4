// A private data folder per test, the clock and the regional settings fixed, the boxes answered and recorded.
#pragma once

#include "Caixas.h"
#include "ConfiguracoesRegionais.h"
#include "Relogio.h"
#include "UJUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Gives a test that builds a TAmbienteUtil its own temporary data folder, Brazilian regional
// settings, a clock stopped at 05/03/2016 14:07:09 and an empty record of boxes, so that paths and
// stamped text can be compared exactly.
inline TConfiguracoesRegionais configuracoesPtBR() {
  TConfiguracoesRegionais c;
  c.separadorDecimal = ',';
  c.formatoDataCurta = QStringLiteral("dd/MM/yyyy");
  c.separadorData = QStringLiteral("/");
  c.separadorHora = QStringLiteral(":");
  c.horaComZero = true;
  return c;
}

struct TAmbienteUtil {
  QTemporaryDir tmp;
  // Must stay declared after tmp, whose path it uses: members are initialized in declaration
  // order.
  QString dados = tmp.filePath(QStringLiteral("dados"));

  TAmbienteUtil() {
    QDir().mkpath(dados);
    qputenv("XDG_DATA_HOME", QFile::encodeName(dados));
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp.path()));
    caixasDeTeste::ativa();
    caixasDeTeste::limpa();
    defineConfiguracoesRegionais(configuracoesPtBR());
    defineRelogio([] { return QDateTime(QDate(2016, 3, 5), QTime(14, 7, 9)); });
  }
  ~TAmbienteUtil() { defineRelogio({}); }
};

// A file that can't be opened gives the marker "<ausente>", which keeps it distinct from an empty
// file, read as no bytes.
inline QByteArray leBytes(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

inline bool gravaBytes(const QString& caminho, const QByteArray& bytes) {
  QFile f(caminho);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
