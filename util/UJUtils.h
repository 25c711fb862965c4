// Free routines of the program: application folders, event log, database session, single instance.
#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

inline constexpr int CSIDL_COMMON_APPDATA = 0x23;

// "Erro ao solicitar a pasta."
class EErroPasta : public std::runtime_error {
public:
  EErroPasta();
};

QString pastaEspecial(int csidl, bool criar);
QString pastaApp();   // <common app data>/VORDAN/apuradorDifal.exe
QString pastaTemp();  // pastaApp()/temp
QString caminhoLog(); // pastaApp()/apuradorDifal.log

void criaPastasDeTrabalho();
// Appends "<time stamp> - <mensagem>" to the event log. False when the log could not be written (no folder, a file
// error); the log is then as it was.
[[nodiscard]] bool gravaLog(const QString& mensagem);
// Stale lock files removed, NetFileDir, PrivateDir, table password. When pastaTemp cannot be made it stops before the
// private folder and the password and returns that folder; the caller tells the user and ends the program.
// "Erro ao solicitar a pasta." (EErroPasta) passes through before anything is touched.
[[nodiscard]] std::optional<QString> preparaSessaoBD();
// Returns only when no running instance was found; otherwise brings it forward and ends the program.
void verificaInstancia(const QString& titulo);

// Tests: the folder where the fixed network control file "PDOXUSRS.NET" is looked for (the root by default).
void defineRaizArquivoRedeFixo(const QString& pasta);
