// The table engine's error: its code and its message lines (description first, then context such as the file).
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

class EDBEngineError : public std::runtime_error {
public:
  EDBEngineError(int codigo, const QStringList& linhas);
  int codigo() const { return codigo_; }
  const QStringList& linhas() const { return linhas_; }
  // The distinct non-empty lines, one per line; "Database engine error $XXXX" when there are none.
  QString mensagem() const;

private:
  int codigo_;
  QStringList linhas_;
};

// The engine could not be started (library missing, cipher not available, ...).
inline constexpr int codigoErroInicializacao = 0x2108;
