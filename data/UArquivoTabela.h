// Which file a table name names: "<name>.db" in the folder, letter case ignored. The start-up check and the engine
// both find the tables through here, so a table the engine would read never stops the start.
#pragma once

#include <QString>
#include <QStringList>

// The files of pasta that nomeTabela names, spelled as on disk: the exact name alone when a file has it; otherwise
// every file whose name matches in any letter case (none, one, or more than one on a case-sensitive file system).
QStringList arquivosDaTabela(const QString& pasta, const QString& nomeTabela);
