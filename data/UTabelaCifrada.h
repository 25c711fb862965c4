// Writes one encrypted rate table: the build's tables and the tests' fixtures come from here.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>
#include <stdexcept>

#include "UVigencias.h"

// Failure of the table tool; what() is a Portuguese message naming the file.
class EErroTabelas : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TLinhaTabela {
  QString uf;
  std::optional<double> valor; // nullopt: a blank value (NULL)
};

// Writes caminho as an encrypted database holding one table named after the file's stem, with the text field UF and
// the numeric field campoValor, one row per entry in the given order. An existing file is replaced whole, never
// left half written. Throws EErroTabelas.
void gravaTabelaAliquotas(const QString& caminho, const QString& campoValor, const QList<TLinhaTabela>& linhas,
                          const QString& senha);

// One column of a table: its name and its SQL type.
struct TColunaTabela {
  QString nome;
  QString tipo;
};

// Writes caminho as an encrypted database holding one table named after the file's stem with the given columns,
// one row per entry in the given order: a QString is bound as text, a double as a real, an invalid QVariant as NULL.
// An existing file is replaced whole, never left half written. Throws EErroTabelas.
void gravaTabelaCifrada(const QString& caminho, const QList<TColunaTabela>& colunas, const QList<QVariantList>& linhas,
                        const QString& senha);

// One dated row as the table keeps it: the period and its rates, and the note that goes with them.
struct TLinhaVigenciaTabela {
  nfe::TVigencia vigencia;
  QString observacao;
};

// Writes caminho as the dated table (the fields of UTabelasAliquotas.h, all text), one row per entry in the given
// order. Throws EErroTabelas.
void gravaTabelaVigencias(const QString& caminho, const QList<TLinhaVigenciaTabela>& linhas, const QString& senha);
