// A block of cells as spreadsheets put it on the clipboard: a tab between cells, LF or CR LF between rows, and a
// cell that holds a tab, a line break or a quote written between quotes (a quote inside doubled).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The rows of the block, each with its cells; the line break after the last row makes no row of its own.
QList<QStringList> divideColagem(const QString& texto);
