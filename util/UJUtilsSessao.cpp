// Preparing the table engine's default session: stale lock files, its two folders, the tables' password.
#include "Arquivos.h"
#include "ConfiguracaoBuild.h"
#include "TSession.h"
#include "UJUtils.h"

#include <QDir>

namespace {
QString& raizArquivoRedeFixo() {
  static QString pasta;
  return pasta;
}
} // namespace

void defineRaizArquivoRedeFixo(const QString& pasta) {
  raizArquivoRedeFixo() = pasta;
}

std::optional<QString> preparaSessaoBD() {
  const QString pastaExe = pastaExecutavel();
  const QString temp = pastaTemp(); // "Erro ao solicitar a pasta." leaves here, before anything is touched
  const QString raiz = raizArquivoRedeFixo().isEmpty() ? raizSistema() : raizArquivoRedeFixo();

  // Left behind by an earlier run or another program; one still held open stays, and that is no error.
  const QString obsoletos[] = {
      QDir(temp).filePath(QStringLiteral("PDOXUSRS.LCK")),     QDir(temp).filePath(QStringLiteral("PARADOX.LCK")),
      QDir(pastaExe).filePath(QStringLiteral("PDOXUSRS.LCK")), QDir(pastaExe).filePath(QStringLiteral("PARADOX.LCK")),
      QDir(pastaExe).filePath(QStringLiteral("PDOXUSRS.NET")), QDir(raiz).filePath(QStringLiteral("PDOXUSRS.NET")),
  };
  for (const QString& arquivo : obsoletos)
    if (arquivoExiste(arquivo))
      apagaArquivo(arquivo);

  Session.setNetFileDir(pastaExe);

  if (!pastaExiste(temp))
    criaPastaComPais(temp);
  if (!pastaExiste(temp))
    return temp;

  Session.setPrivateDir(temp);
  Session.AddPassword(QString::fromLatin1(configuracaoBuild::senhaTabelas));
  return std::nullopt;
}
