// What every main-window test needs: the rate tables written fresh, the boxes recorded, the window opened.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

#include "AmbienteTeste.h"
#include "UTabelaCifrada.h"

class TfrmMain;

struct TTabelasTeste {
  QList<TLinhaTabela> fcp;
  QList<TLinhaTabela> icms;
};

// BA 2/18 as in the worked example; AC has no FCP row, AL no internal-rate row.
TTabelasTeste tabelasPadrao();
// Writes TabFCPUFDest.db and TabICMSUFDest.db into pasta with the build's table password.
void gravaTabelas(const QString& pasta, const TTabelasTeste& tabelas);

// The boxes shown since the last call, as "mensagem: ..." / "erro: ..." / "senha: ..." / "pergunta: ...",
// then forgotten (with any answers still queued).
QStringList caixasVistas();
QString caixaMensagem(const QString& texto);
QString caixaErro(const QString& texto);

void defineSeparador(char separador);

// Shows the window and makes it the active one (offscreen needs it for the focus to move).
bool ativaJanela(TfrmMain& janela);
