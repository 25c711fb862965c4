// The destination state's FCP percentage and internal ICMS rate, from the two rate tables.
#pragma once

#include <QObject>
#include <QString>

enum class TResultadoConsulta { encontrado, fcpNaoEncontrado, internaNaoEncontrada };

struct TAliquotasUFDest {
  TResultadoConsulta resultado = TResultadoConsulta::encontrado;
  double aliquotaFCP = 0;
  double aliquotaInterna = 0;
};

// pastaDados: the folder of the tables. dono: owner of the query (the main window), which keeps it when the
// engine raises. The FCP table is read first; a row not found ends the lookup with that outcome, and the caller
// tells the user. Engine errors pass through untouched.
TAliquotasUFDest consultaAliquotasUFDest(QObject* dono, const QString& pastaDados, const QString& pUF);
