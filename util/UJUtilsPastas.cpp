// The application folders under the common application-data folder.
#include "Arquivos.h"
#include "UJUtils.h"

#include <QDir>

EErroPasta::EErroPasta() : std::runtime_error("Erro ao solicitar a pasta.") {}

QString pastaEspecial(int csidl, bool criar) {
  if (csidl != CSIDL_COMMON_APPDATA)
    throw EErroPasta(); // the program asks for no other folder
  const std::optional<QString> pasta = pastaDadosAplicacoesSistema(criar);
  if (!pasta || pasta->isEmpty())
    throw EErroPasta();
  return *pasta;
}

namespace {
QString junta(const QString& pasta, const QString& nome) {
  return QDir(pasta).filePath(nome);
}
} // namespace

QString pastaApp() {
  return junta(junta(pastaEspecial(CSIDL_COMMON_APPDATA, false), QStringLiteral("VORDAN")),
               QStringLiteral("apuradorDifal.exe"));
}

QString pastaTemp() {
  return junta(pastaApp(), QStringLiteral("temp"));
}

QString caminhoLog() {
  return junta(pastaApp(), QStringLiteral("apuradorDifal.log"));
}

void criaPastasDeTrabalho() {
  // A folder that cannot be made is not reported here: the session preparation looks for pastaTemp again.
  const QString app = pastaApp();
  if (!pastaExiste(app))
    criaPastaComPais(app);
  const QString temp = pastaTemp();
  if (!pastaExiste(temp))
    criaPastaComPais(temp);
}
