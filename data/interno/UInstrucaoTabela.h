// What the table engine reads in a statement: the one table it names and its ":name" parameters. Private to data/.
#pragma once

#include <QString>
#include <QStringList>

// "SELECT <fields> FROM <table> [WHERE ...]" split around the table name.
struct TInstrucaoTabela {
  QString antes;      // up to the table name
  QString nomeTabela; // as written (quotes removed)
  QString depois;     // after the table name
};

// Throws EDBEngineError (codigoInstrucaoNaoSuportada) for any other form.
TInstrucaoTabela analisaInstrucao(const QString& sql);

// The names of the ":name" markers outside quotes and comments, in order, each once (letter case ignored).
QStringList parametrosDaInstrucao(const QString& sql);

// A name as a quoted SQL identifier.
QString identificadorSql(const QString& nome);
