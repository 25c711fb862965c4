/*
 * Splits the text in one pass, character by character, filling a cell, then a row, then the list
 * of rows. A quote opens a quoted cell only as the cell's first character; anywhere else it is
 * ordinary text.
 */
#include "UColagemItens.h"

QList<QStringList> divideColagem(const QString& texto) {
  QList<QStringList> linhas;
  QStringList linha;
  QString celula;
  qsizetype i = 0;
  const qsizetype n = texto.size();
  const auto fechaLinha = [&] {
    linha << celula;
    celula.clear();
    linhas << linha;
    linha.clear();
  };
  bool inicioDeCelula = true;
  while (i < n) {
    const QChar c = texto[i];
    if (inicioDeCelula && c == u'"') {
      // A quoted cell: up to the quote that is not doubled; what follows it up to the next separator is kept too.
      ++i;
      while (i < n) {
        if (texto[i] == u'"') {
          if (i + 1 < n && texto[i + 1] == u'"') {
            celula += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        // A CR LF inside quotes is stored as a lone LF: the CR is skipped and the LF is added on
        // the next turn.
        if (!(texto[i] == u'\r' && i + 1 < n && texto[i + 1] == u'\n'))
          celula += texto[i];
        ++i;
      }
      inicioDeCelula = false;
      continue;
    }
    inicioDeCelula = false;
    if (c == u'\t') {
      linha << celula;
      celula.clear();
      inicioDeCelula = true;
    } else if (c == u'\n') {
      fechaLinha();
      inicioDeCelula = true;
    } else if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n') {
      fechaLinha();
      inicioDeCelula = true;
      ++i;
    } else {
      celula += c;
    }
    ++i;
  }
  // A last row without a line break is closed here: "a", tab, end of text gives two cells, the
  // second empty.
  if (!celula.isEmpty() || !linha.isEmpty())
    fechaLinha();
  return linhas;
}
