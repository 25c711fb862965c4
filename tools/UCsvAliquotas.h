// The rate-table data kept in the repository as CSV (today's rates, and beside them the dated rows), and the three
// tables made from it.
#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "UTabelaCifrada.h"

// One row of the CSV: UF,aliquotaInterna,aliquotaFCP,vigencia,fonteLegal,confirmado,observacao
struct TAliquotaUF {
  QString uf;
  std::optional<double> aliquotaInterna; // percent units; nullopt when blank
  std::optional<double> aliquotaFCP;
  QString vigencia; // the date from which the figure holds: YYYY-MM-DD, YYYY, or blank when long unchanged
  QString fonteLegal;
  bool confirmado = false;
  QString observacao;
  int linha = 0; // where the row is in the CSV, for messages
};

// Reads and checks the CSV (UTF-8, comma separated, RFC 4180 quotes, '.' as decimal point). Throws EErroTabelas
// naming the line of the first fault.
QList<TAliquotaUF> leCsvAliquotas(const QString& caminhoCsv);

// Writes TabFCPUFDest.db and TabICMSUFDest.db into pastaSaida from the CSV, in the CSV's order, and
// TabVigenciaUFDest.db from aliquotasVigencia.csv beside it. Both files are checked whole, and against each other,
// before anything is written. Throws EErroTabelas.
void geraTabelasAliquotas(const QString& caminhoCsv, const QString& pastaSaida, const QString& senha);
