// The session's engine state: its folders, its passwords and its open table files, kept for the run.
// Private to data/.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "USqlCipher.h"

// One table file, opened once with a password that fits and kept open.
struct TTabelaAberta {
  QString arquivo;    // the file as found in the folder
  QString nomeTabela; // the table's name inside the file
  TBaseSqlCipher base;
  // Statements prepared on this connection, kept for the next query with the same text. Declared after the
  // connection so that they are finalized before it closes.
  std::map<QByteArray, std::unique_ptr<TInstrucaoSqlCipher>> instrucoes;
};

class TConexoesTabelas {
public:
  ~TConexoesTabelas();

  QString netFileDir;
  QString privateDir;
  std::function<std::optional<QString>(const QString&)> provedorSenha; // none: Cancel
  // Recorded while inactive; an active session moves its temporary files at once.
  void definePastaPrivada(const QString& pasta);

  bool ativa() const { return ativa_; }
  // Starts the engine when not started: SQLCipher initialised and checked, the folders applied.
  void inicia();
  void registraSenha(const QString& senha);
  // The open table that the statement's name names in pasta, letter case ignored; opened on first use.
  TTabelaAberta& tabela(const QString& pasta, const QString& nomeTabela);
  int aberturas() const { return aberturas_; }
  void encerra();

private:
  QString localizaArquivo(const QString& pasta, const QString& nomeTabela) const;
  std::unique_ptr<TTabelaAberta> abreTabela(const QString& arquivo);
  bool tentaSenha(TTabelaAberta& tabela, const QByteArray& senha);
  void aplicaPastaPrivada();

  bool ativa_ = false;
  QList<QByteArray> senhas_;
  std::map<QString, std::unique_ptr<TTabelaAberta>> abertas_; // by folder and lower-case table name
  int aberturas_ = 0;
};
