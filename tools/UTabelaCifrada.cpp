#include "UTabelaCifrada.h"

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <memory>
#include <system_error>

namespace {

struct FechaBase {
  void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct FinalizaInstrucao {
  void operator()(sqlite3_stmt* st) const { sqlite3_finalize(st); }
};
using TBase = std::unique_ptr<sqlite3, FechaBase>;
using TInstrucao = std::unique_ptr<sqlite3_stmt, FinalizaInstrucao>;

[[noreturn]] void falha(const QString& caminho, const QString& motivo) {
  throw EErroTabelas(QStringLiteral("Não foi possível gravar a tabela %1: %2").arg(caminho, motivo).toStdString());
}

[[noreturn]] void falhaBase(const QString& caminho, sqlite3* db) {
  falha(caminho, QString::fromUtf8(db ? sqlite3_errmsg(db) : "sem memória"));
}

QString identificador(const QString& nome) {
  QString entre = nome;
  entre.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + entre + QLatin1Char('"');
}

void executa(sqlite3* db, const QString& caminho, const QString& sql) {
  if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
    falhaBase(caminho, db);
}

// Without the cipher, a key is silently ignored and the table would be written in the clear.
void exigeCifra(sqlite3* db, const QString& caminho) {
  sqlite3_stmt* bruto = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA cipher_version", -1, &bruto, nullptr) != SQLITE_OK)
    falhaBase(caminho, db);
  TInstrucao st(bruto);
  if (sqlite3_step(st.get()) != SQLITE_ROW || sqlite3_column_bytes(st.get(), 0) == 0)
    falha(caminho, QStringLiteral("o motor de banco de dados não tem cifra"));
}

void escreveBase(const QString& arquivo, const QString& caminho, const QString& tabela, const QString& campoValor,
                 const QList<TLinhaTabela>& linhas, const QString& senha) {
  sqlite3* bruto = nullptr;
  const int rc =
      sqlite3_open_v2(arquivo.toUtf8().constData(), &bruto, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  TBase db(bruto);
  if (rc != SQLITE_OK)
    falhaBase(caminho, db.get());
  const QByteArray chave = senha.toUtf8();
  if (sqlite3_key(db.get(), chave.constData(), int(chave.size())) != SQLITE_OK)
    falhaBase(caminho, db.get());
  exigeCifra(db.get(), caminho);

  executa(db.get(), caminho,
          QStringLiteral("CREATE TABLE %1 (\"UF\" TEXT, %2 NUMERIC)")
              .arg(identificador(tabela), identificador(campoValor)));
  executa(db.get(), caminho, QStringLiteral("BEGIN"));
  sqlite3_stmt* insercao = nullptr;
  const QByteArray sql = QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(identificador(tabela)).toUtf8();
  if (sqlite3_prepare_v2(db.get(), sql.constData(), -1, &insercao, nullptr) != SQLITE_OK)
    falhaBase(caminho, db.get());
  TInstrucao st(insercao);
  for (const TLinhaTabela& linha : linhas) {
    const QByteArray uf = linha.uf.toUtf8();
    // Binds are 1-based.
    sqlite3_bind_text(st.get(), 1, uf.constData(), int(uf.size()), SQLITE_TRANSIENT);
    if (linha.valor)
      sqlite3_bind_double(st.get(), 2, *linha.valor);
    else
      sqlite3_bind_null(st.get(), 2);
    if (sqlite3_step(st.get()) != SQLITE_DONE)
      falhaBase(caminho, db.get());
    sqlite3_reset(st.get());
  }
  st.reset();
  executa(db.get(), caminho, QStringLiteral("COMMIT"));
  if (sqlite3_close(db.release()) != SQLITE_OK)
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
  QTemporaryFile temporario(destino.absoluteDir().filePath(destino.fileName() + QStringLiteral(".XXXXXX")));
  temporario.setAutoRemove(false);
  if (!temporario.open())
    falha(caminho, temporario.errorString());
  const QString arquivoTemporario = temporario.fileName();
  temporario.close();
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
