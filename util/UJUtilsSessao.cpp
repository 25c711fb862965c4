// Preparing the table engine's default session: stale lock files, its two folders, the tables' password.
#include "Arquivos.h"
#include "Caixas.h"
#include "ConfiguracaoBuild.h"
#include "Processo.h"
#include "TSession.h"
#include "UJUtils.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString& raizArquivoRedeFixo() {
  static QString pasta;
  return pasta;
}
} // namespace

void defineRaizArquivoRedeFixo(const QString& pasta) {
  raizArquivoRedeFixo() = pasta;
}

void preparaSessaoBD() {
  const QString pastaExe = QFileInfo(caminhoExecutavel()).absolutePath();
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
  if (!pastaExiste(temp)) {
    mostraMensagem(QStringLiteral("Ocorreu um erro na criação da pasta ") + QDir::toNativeSeparators(temp));
    encerraPrograma();
  }

  Session.setPrivateDir(temp);
  Session.AddPassword(QString::fromLatin1(configuracaoBuild::senhaTabelas));
}
