// The records of the rate data's CSV files, read one way for both: UTF-8 (a byte-order mark allowed), comma
// separated, RFC 4180 quotes. Each fault names the file and the line.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct TRegistroCsv {
  int linha = 0; // line where the record starts, 1-based
  QStringList campos;
};

// Throws EErroTabelas: "<caminho>, linha <linha>: <motivo>".
[[noreturn]] void falhaCsv(const QString& caminho, int linha, const QString& motivo);

// The records after the header, which must be cabecalho; every record has as many fields as the header and empty
// lines are skipped. Throws EErroTabelas.
QList<TRegistroCsv> leRegistrosCsv(const QString& caminho, const QStringList& cabecalho);
