#include "UArquivoTabela.h"

#include <QDir>
#include <QFileInfo>

QStringList arquivosDaTabela(const QString& pasta, const QString& nomeTabela) {
  const QString procurado = nomeTabela + QStringLiteral(".db");
  const QDir dir(pasta);
  const QString exato = dir.filePath(procurado);
  if (QFileInfo(exato).isFile())
    return {exato};
  QStringList achados;
  for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (nome.compare(procurado, Qt::CaseInsensitive) == 0)
      achados.append(dir.filePath(nome));
  }
  return achados;
}
