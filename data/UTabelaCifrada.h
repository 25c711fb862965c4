// Writes one encrypted rate table: the build's tables and the tests' fixtures come from here.
#pragma once

#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>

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
