#include "UTabelaCifrada.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#include "USqlCipher.h"
#include "UTabelasAliquotas.h"

namespace {

[[noreturn]] void falha(const QString& caminho, const QString& motivo) {
  throw EErroTabelas(QStringLiteral("Não foi possível gravar a tabela %1: %2").arg(caminho, motivo).toStdString());
}

[[noreturn]] void falhaBase(const QString& caminho, const TBaseSqlCipher& base) {
  falha(caminho, base.handle() ? base.mensagemErro() : QStringLiteral("sem memória"));
}

QString identificador(const QString& nome) {
  QString entre = nome;
  entre.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + entre + QLatin1Char('"');
}

void executa(TBaseSqlCipher& base, const QString& caminho, const QString& sql) {
  if (base.executa(sql.toUtf8()) != SQLITE_OK)
    falhaBase(caminho, base);
}

// Without the cipher, a key is silently ignored and the table would be written in the clear.
void exigeCifra(TBaseSqlCipher& base, const QString& caminho) {
  TInstrucaoSqlCipher versao;
  if (versao.prepara(base.handle(), "PRAGMA cipher_version") != SQLITE_OK)
    falhaBase(caminho, base);
  if (versao.passo() != SQLITE_ROW || versao.valorColuna(0).toString().isEmpty())
    falha(caminho, QStringLiteral("o motor de banco de dados não tem cifra"));
}

void escreveBase(const QString& arquivo, const QString& caminho, const QString& tabela, const QString& campoValor,
                 const QList<TLinhaTabela>& linhas, const QString& senha) {
  TBaseSqlCipher base;
  if (base.abreEscrita(arquivo) != SQLITE_OK)
    falhaBase(caminho, base);
  if (base.defineChave(senha.toUtf8()) != SQLITE_OK)
    falhaBase(caminho, base);
  exigeCifra(base, caminho);

  executa(base, caminho,
          QStringLiteral("CREATE TABLE %1 (%2 TEXT, %3 NUMERIC)")
              .arg(identificador(tabela), identificador(tabelasAliquotas::campoUF), identificador(campoValor)));
  executa(base, caminho, QStringLiteral("BEGIN"));
  {
    TInstrucaoSqlCipher insercao;
    if (insercao.prepara(base.handle(),
                         QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(identificador(tabela)).toUtf8()) !=
        SQLITE_OK)
      falhaBase(caminho, base);
    for (const TLinhaTabela& linha : linhas) {
      insercao.ligaTexto(1, linha.uf); // binds are 1-based
      if (linha.valor)
        insercao.ligaReal(2, *linha.valor);
      else
        insercao.ligaNulo(2);
      if (insercao.passo() != SQLITE_DONE)
        falhaBase(caminho, base);
      insercao.reinicia();
    }
  }
  executa(base, caminho, QStringLiteral("COMMIT"));
  if (base.fechaVerificando() != SQLITE_OK)
    falha(caminho, QStringLiteral("a base não pôde ser fechada"));
}

} // namespace

void gravaTabelaAliquotas(const QString& caminho, const QString& campoValor, const QList<TLinhaTabela>& linhas,
                          const QString& senha) {
  const QFileInfo destino(caminho);
  const QString tabela = destino.completeBaseName();
  if (tabela.isEmpty())
    falha(caminho, QStringLiteral("nome de arquivo sem nome de tabela"));
  if (!destino.absoluteDir().exists())
    falha(caminho, QStringLiteral("a pasta não existe"));

  // Written beside the target under a fresh name and renamed over it: the table is either the old or the new one.
  QString arquivoTemporario;
  {
    // The object must go before the rename: its close() keeps the file open, and Windows renames no open file.
    QTemporaryFile temporario(destino.absoluteDir().filePath(destino.fileName() + QStringLiteral(".XXXXXX")));
    temporario.setAutoRemove(false);
    if (!temporario.open())
      falha(caminho, temporario.errorString());
    arquivoTemporario = temporario.fileName();
  }
  try {
    escreveBase(arquivoTemporario, caminho, tabela, campoValor, linhas, senha);
    QFile::setPermissions(arquivoTemporario, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::ReadOther);
    std::error_code erro;
    std::filesystem::rename(std::filesystem::path(arquivoTemporario.toStdU16String()),
                            std::filesystem::path(destino.absoluteFilePath().toStdU16String()), erro);
    if (erro)
      falha(caminho, QString::fromLocal8Bit(erro.message()));
  } catch (...) {
    QFile::remove(arquivoTemporario);
    QFile::remove(arquivoTemporario + QStringLiteral("-journal"));
    throw;
  }
}
