// Every seam a test may need, set when the object is made and restored when it goes: the application-data folder
// (XDG_DATA_HOME on Linux), the XDG runtime folder, the executable's path and the root of the fixed control file in a
// private temporary folder; the clock fixed; the boxes recorded; the program's end thrown as TEncerrado; addresses
// recorded instead of opened; pt_BR settings.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "ConfiguracoesRegionais.h"

// Thrown by the end-of-program seam, so that a test sees the program end without ending.
struct TEncerrado {};

// Brazilian Portuguese as the tests expect it, whatever the machine's settings.
TConfiguracoesRegionais configuracoesPtBR();

class TAmbienteTeste {
public:
  TAmbienteTeste();
  ~TAmbienteTeste();
  TAmbienteTeste(const TAmbienteTeste&) = delete;
  TAmbienteTeste& operator=(const TAmbienteTeste&) = delete;

  // The clock answers this from now on.
  void defineAgora(const QDateTime& agora);
  // The application-data folder is this from now on (restored at the end like the rest).
  void defineDados(const QString& pasta);

  QTemporaryDir tmp;
  const QString dados = tmp.filePath(QStringLiteral("dados"));       // the application-data folder
  const QString programa = tmp.filePath(QStringLiteral("programa")); // the executable's folder
  const QString raiz = tmp.filePath(QStringLiteral("raiz"));         // where the fixed control file is looked for
  QStringList enderecosAbertos;

private:
  QByteArray runtimeAntes_;
  bool tinhaRuntime_ = false;
};
