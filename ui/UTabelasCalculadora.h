// The calculator's view of the two rate tables: the session set up for reading only, and the destination's figures
// as exact percentages, or the reason the fields stay for the user to fill. It reports; the window shows.
#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include "UCalculoDetalhado.h"

struct TAliquotasTabela {
  std::optional<TPercentual> interna;
  std::optional<TPercentual> fcp;
  QString aviso; // why a figure is missing ("" when both were found)
};

class TTabelasCalculadora {
public:
  // pasta: where the tables lie (the executable's folder). The session gets the folder, the build's password and
  // the existing password prompt; it makes no folder and removes no file (the calculator writes nothing).
  TTabelasCalculadora(QObject* dono, const QString& pasta);

  // Whether the lookup can run at all; aviso() says why not.
  bool disponiveis() const { return aviso_.isEmpty(); }
  const QString& aviso() const { return aviso_; }
  // The destination's figures. An engine error (a cancelled password, a damaged file) makes the tables unavailable
  // for the rest of the run, so the user is not asked again at every change.
  TAliquotasTabela consulta(const QString& uf);

private:
  QObject* dono_;
  QString pasta_;
  QString aviso_;
};

// A table figure (a double from 0 to 100) as an exact percentage with four decimals.
TPercentual percentualDaTabela(double aliquota);
