#include "UArquivoTabela.h"

#include <QDir>
#include <QFileInfo>

QStringList arquivosDaTabela(const QString& pasta, const QString& nomeTabela) {
  const QString procurado = nomeTabela + QStringLiteral(".db");
  const QDir dir(pasta);
  // Listed, not opened by the name asked: a file system that ignores letter case answers to any spelling, and the
  // engine's messages and the password prompt must name the file as it is on disk.
  QStringList achados;
  for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (nome == procurado)
      return {dir.filePath(nome)};
    if (nome.compare(procurado, Qt::CaseInsensitive) == 0)
      achados.append(dir.filePath(nome));
  }
  // A folder that may be entered but not listed still gives the file by its exact name.
  const QString exato = dir.filePath(procurado);
  if (achados.isEmpty() && QFileInfo(exato).isFile())
    return {exato};
  return achados;
}
