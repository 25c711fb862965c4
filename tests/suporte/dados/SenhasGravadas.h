// The table engine's password provider for the tests below the windows: it notes each table file it is asked about
// and gives the queued answers in turn (Cancel when none is left), as a user at the prompt would.
#pragma once

#include <QQueue>
#include <QString>
#include <QStringList>
#include <optional>

#include "TSession.h"

struct TSenhasGravadas {
  QQueue<std::optional<QString>> respostas; // nullopt is Cancel
  QStringList pedidas;                      // the table files asked about, in order

  // Valid while this object lives: the session forgets it on Close.
  TProvedorSenha provedor() {
    return [this](const QString& nomeArquivo) -> std::optional<QString> {
      pedidas << nomeArquivo;
      return respostas.isEmpty() ? std::nullopt : respostas.dequeue();
    };
  }
};
