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
#include <utility>
#include <vector>

#include "Arquivos.h"
#include "UInstrucaoTabela.h"
#include "USqlCipher.h"

// A statement prepared on a connection, with what every run needs of it worked out once.
struct TInstrucaoPreparada {
  std::unique_ptr<TInstrucaoSqlCipher> instrucao;
  std::vector<int> indices; // each parameter's marker, in the query's order; 0: not in the statement
  QStringList colunas;
};

// One table file, opened once with a password that fits and kept open.
struct TTabelaAberta {
  QString arquivo;                              // the file as found in the folder
  TCaminhoNativo caminhoNativo;                 // the same, as the identity check takes it
  QString nomeTabela;                           // the table's name inside the file
  std::optional<TIdentidadeArquivo> identidade; // the file as it was when opened
  TBaseSqlCipher base;
  // Statements prepared on this connection, by the query's own text (the table's name in it is always this
  // file's). Declared after the connection so that they are finalized before it closes.
  std::map<QString, TInstrucaoPreparada> instrucoes;
};

// A query's text taken apart once: the lookup runs the same two texts every time.
struct TAnaliseInstrucao {
  TInstrucaoTabela instrucao;
  QString nomeMinusculo; // the table's name, letter case ignored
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
  // The statement's parts; throws EDBEngineError for a form the engine does not read.
  const TAnaliseInstrucao& analisa(const QString& sql);
  // QDir(pasta).absolutePath(), remembered for an absolute pasta (a relative one follows the current folder).
  const QString& pastaAbsoluta(const QString& pasta);
  // The open table that the statement's name names in pasta, letter case ignored; opened on first use, and opened
  // again when the file on disk is no longer the one the connection reads (replaced, rewritten, renamed over).
  TTabelaAberta& tabela(const QString& pasta, const TAnaliseInstrucao& analise);
  int aberturas() const { return aberturas_; }
  void encerra();

private:
  QString localizaArquivo(const QString& pasta, const QString& nomeTabela) const;
  std::unique_ptr<TTabelaAberta> abreTabela(const QString& arquivo);
  bool tentaSenha(TTabelaAberta& tabela, const QByteArray& senha);
  void aplicaPastaPrivada();

  bool ativa_ = false;
  QList<QByteArray> senhas_;
  std::map<std::pair<QString, QString>, std::unique_ptr<TTabelaAberta>> abertas_; // by folder, lower-case name
  std::map<QString, TAnaliseInstrucao> analises_;
  QString pastaPedida_;
  QString pastaAbsoluta_;
  int aberturas_ = 0;
};
