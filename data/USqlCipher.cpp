#include "USqlCipher.h"

#include <QFile>

TBaseSqlCipher& TBaseSqlCipher::operator=(TBaseSqlCipher&& outra) noexcept {
  if (this != &outra) {
    fecha();
    db_ = outra.db_;
    outra.db_ = nullptr;
  }
  return *this;
}

// SQLite takes file names in UTF-8 on every system.
int TBaseSqlCipher::abreSomenteLeitura(const QString& arquivo) {
  fecha();
  return sqlite3_open_v2(arquivo.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr);
}

int TBaseSqlCipher::abreMemoria() {
  fecha();
  return sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
}

int TBaseSqlCipher::abreEscrita(const QString& arquivo) {
  fecha();
  return sqlite3_open_v2(arquivo.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
}

int TBaseSqlCipher::fechaVerificando() {
  const int rc = sqlite3_close(db_);
  if (rc == SQLITE_OK)
    db_ = nullptr;
  return rc;
}

int TBaseSqlCipher::executa(const QByteArray& sql) {
  return sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
}

int TBaseSqlCipher::defineChave(const QByteArray& chave) {
  return sqlite3_key(db_, chave.constData(), int(chave.size()));
}

void TBaseSqlCipher::fecha() {
  if (db_) {
    sqlite3_close(db_); // every statement is finalized before, so this cannot be refused
    db_ = nullptr;
  }
}

QString TBaseSqlCipher::mensagemErro() const {
  return QString::fromUtf8(db_ ? sqlite3_errmsg(db_) : "out of memory");
}

int TInstrucaoSqlCipher::prepara(sqlite3* db, const QByteArray& sql, QByteArray* resto) {
  sqlite3_finalize(st_);
  st_ = nullptr;
  const char* fim = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st_, &fim);
  if (resto)
    *resto = fim ? QByteArray(fim, sql.constData() + sql.size() - fim) : QByteArray();
  return rc;
}

int TInstrucaoSqlCipher::ligaTexto(int indice, const QString& valor) {
  const QByteArray texto = valor.toUtf8();
  return sqlite3_bind_text(st_, indice, texto.constData(), int(texto.size()), SQLITE_TRANSIENT);
}

QString TInstrucaoSqlCipher::nomeColuna(int coluna) const {
  return QString::fromUtf8(sqlite3_column_name(st_, coluna));
}

QVariant TInstrucaoSqlCipher::valorColuna(int coluna) const {
  switch (sqlite3_column_type(st_, coluna)) {
  case SQLITE_INTEGER:
    return QVariant(qlonglong(sqlite3_column_int64(st_, coluna)));
  case SQLITE_FLOAT:
    return QVariant(sqlite3_column_double(st_, coluna));
  case SQLITE_TEXT:
    return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, coluna)),
                                      sqlite3_column_bytes(st_, coluna)));
  case SQLITE_BLOB: {
    const void* dados = sqlite3_column_blob(st_, coluna);
    return QVariant(QByteArray(static_cast<const char*>(dados), sqlite3_column_bytes(st_, coluna)));
  }
  default:
    return QVariant();
  }
}
