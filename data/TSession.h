// The table engine's session: its folders, its passwords and its connections, kept for the run.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TConexoesTabelas; // the engine's open tables, private to data/

// Asked for the password of a table file (its name) that no registered password opens; nullopt is Cancel.
using TProvedorSenha = std::function<std::optional<QString>(const QString& nomeArquivo)>;

class TSession {
public:
  TSession();
  ~TSession();
  TSession(const TSession&) = delete;
  TSession& operator=(const TSession&) = delete;

  // Recorded while inactive; applied when the session starts.
  void setNetFileDir(const QString& pasta);
  QString NetFileDir() const;
  void setPrivateDir(const QString& pasta);
  QString PrivateDir() const;

  // Starts the session when inactive (engine initialised, encrypting build checked), then registers the password.
  // Throws EDBEngineError when the engine cannot start.
  void AddPassword(const QString& senha);
  bool Active() const;
  // Who is asked when no registered password opens a table: the window installs its prompt at start. Without one
  // the engine takes it as Cancel.
  void setProvedorSenha(TProvedorSenha provedor);
  // Closes every connection and forgets folders, passwords and the provider (end of run; tests).
  void Close();

  // How many table files the session has opened so far (each is opened once and kept).
  int aberturasDeTabela() const;

  TConexoesTabelas& conexoes(); // for TQuery

private:
  TConexoesTabelas* conexoes_;
};

// The default session.
extern TSession Session;
