// The dated rate data kept beside today's rates (tools/aliquotasVigencia.csv): one row per period per state from
// 2016-01-01, with its law, its source and how sure the data is. Checked whole, and against today's rates, before
// any table is written.
#pragma once

#include <QList>
#include <QString>
#include <vector>

#include "UCsvAliquotas.h"
#include "UTabelaCifrada.h"

inline const QString nomeCsvVigencias = QStringLiteral("aliquotasVigencia.csv");

struct TVigenciaCsv {
  int linha = 0; // where the row is in the CSV, for messages
  TLinhaVigenciaTabela dados;
};

// aliquotasVigencia.csv in the folder of today's rates CSV: the two files are one set of data.
QString csvVigenciasAoLado(const QString& caminhoCsvAtual);

// Reads and checks the dated CSV, rows in the file's order. Header UF,inicio,fim,aliquotaInterna,aliquotaFCP,lei,
// fonte,confianca,observacao; dates YYYY-MM-DD, both ends inclusive, fim blank while in force; rates with a point
// and at most four decimals; confianca alta, média or baixa; lei and fonte never blank. Each of the 27 states has
// rows from 2016-01-01 on, each starting the day after the one before it ends (no overlap, no gap), the last one
// still in force. Throws EErroTabelas naming the line of the first fault.
std::vector<TVigenciaCsv> leCsvVigencias(const QString& caminho);

// Today's rates are the dated rows still in force: every state of either file is in the other, with the same two
// figures, and where today's CSV gives a date (or a year) the row in force starts then. Throws EErroTabelas naming
// the line of each file.
void confereVigenciasComAtuais(const std::vector<TVigenciaCsv>& vigencias, const QString& caminhoVigencias,
                               const QList<TAliquotaUF>& atuais, const QString& caminhoAtuais);
