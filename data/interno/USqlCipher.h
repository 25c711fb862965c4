// Thin RAII wrappers over the SQLCipher C API used by the table engine. Private to data/.
#pragma once

#include <sqlcipher/sqlite3.h>

#include <QByteArray>
#include <QString>
#include <QVariant>

// One connection, closed when the wrapper goes. Movable, never copied.
class TBaseSqlCipher {
public:
  TBaseSqlCipher() = default;
  ~TBaseSqlCipher() { fecha(); }
  TBaseSqlCipher(const TBaseSqlCipher&) = delete;
  TBaseSqlCipher& operator=(const TBaseSqlCipher&) = delete;
  TBaseSqlCipher(TBaseSqlCipher&& outra) noexcept : db_(outra.db_) { outra.db_ = nullptr; }
  TBaseSqlCipher& operator=(TBaseSqlCipher&& outra) noexcept;

  // Opens an existing file read-only, never creating it. Returns the SQLite result code; on failure the
  // handle stays until fecha() so that its message can be read.
  int abreSomenteLeitura(const QString& arquivo);
  int abreMemoria();
  // Opens or creates a file for writing (the table tool).
  int abreEscrita(const QString& arquivo);
  // The key only takes effect on the first read: a wrong one shows as SQLITE_NOTADB there.
  int defineChave(const QByteArray& chave);
  void fecha();
  // Closes and returns SQLite's answer (a statement still open makes it refuse).
  int fechaVerificando();
  // Runs statements that return no rows.
  int executa(const QByteArray& sql);

  sqlite3* handle() const { return db_; }
  QString mensagemErro() const;

private:
  sqlite3* db_ = nullptr;
};

// One prepared statement, finalized when the wrapper goes. Binds are 1-based; columns are 0-based.
class TInstrucaoSqlCipher {
public:
  TInstrucaoSqlCipher() = default;
  ~TInstrucaoSqlCipher() { sqlite3_finalize(st_); }
  TInstrucaoSqlCipher(const TInstrucaoSqlCipher&) = delete;
  TInstrucaoSqlCipher& operator=(const TInstrucaoSqlCipher&) = delete;

  // Returns the SQLite result code; resto receives what follows the first statement.
  int prepara(sqlite3* db, const QByteArray& sql, QByteArray* resto = nullptr);
  // 0 when the statement has no such marker; the name includes its ':'.
  int indiceParametro(const QByteArray& nome) const { return sqlite3_bind_parameter_index(st_, nome.constData()); }
  int ligaTexto(int indice, const QString& valor); // indice is 1-based
  int ligaNulo(int indice) { return sqlite3_bind_null(st_, indice); }
  int ligaReal(int indice, double valor) { return sqlite3_bind_double(st_, indice, valor); }
  int passo() { return sqlite3_step(st_); }
  // Ready to run again: the read ended and the bindings cleared.
  void reinicia() {
    sqlite3_reset(st_);
    sqlite3_clear_bindings(st_);
  }

  int colunas() const { return sqlite3_column_count(st_); }
  QString nomeColuna(int coluna) const;   // coluna is 0-based
  QVariant valorColuna(int coluna) const; // coluna is 0-based; NULL gives an invalid QVariant

private:
  sqlite3_stmt* st_ = nullptr;
};
