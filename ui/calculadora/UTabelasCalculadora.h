// The calculator's view of the rate tables: the session set up for reading only, and the destination's figures in
// force on the issue date as exact percentages, or the reason the fields stay for the user to fill. It reports; the
// window shows.
#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "UTiposExatos.h"
#include "UVigencias.h"

struct TAliquotasTabela {
  std::optional<nota::TPercentual> interna;
  std::optional<nota::TPercentual> fcp;
  QString aviso; // why a figure is missing, or why it is today's rather than the issue date's ("" when neither)
};

class TTabelasCalculadora {
public:
  // pasta: where the tables lie (the executable's folder). The session gets the folder, the build's password and
  // the existing password prompt; it makes no folder and removes no file (the calculator writes nothing).
  TTabelasCalculadora(QObject* dono, const QString& pasta);

  // Whether the lookup can run at all; aviso() says why not.
  bool disponiveis() const { return aviso_.isEmpty(); }
  const QString& aviso() const { return aviso_; }
  // The destination's figures on emissao. Today's two tables stay the gate, as before: the engine asks for their
  // password, and an engine error (a cancelled password, a damaged file) makes the tables unavailable for the rest of
  // the run, so the user is not asked again at every change. The dated table then gives the row in force on emissao;
  // without it (missing, or unreadable) the figures are today's, with an aviso that says so.
  TAliquotasTabela consulta(const QString& uf, const QDate& emissao);
  // The dated table as consulta reads it, read once: what an opened note is checked against. nullptr when it is
  // missing or unreadable (avisoVigencias says why).
  const nfe::TTabelaVigencias* vigencias();
  const QString& avisoVigencias() const { return avisoVigencias_; }

private:
  // The dated table, read whole once, with the build's password or one the user typed at the prompt.
  void leVigencias();

  QObject* dono_;
  QString pasta_;
  QString aviso_;
  // What the user typed at the prompt for today's tables: the dated table was written with the same password.
  std::shared_ptr<QStringList> senhasDigitadas_ = std::make_shared<QStringList>();
  bool vigenciasLidas_ = false;
  std::optional<nfe::TTabelaVigencias> vigencias_;
  QString avisoVigencias_; // why today's figures stand in for the dated ones
};

// A table figure (a double from 0 to 100) as an exact percentage with four decimals.
nota::TPercentual percentualDaTabela(double aliquota);
