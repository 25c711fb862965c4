// The dated rates, read whole from their table: the calculator and the checker look up in them the figure in force
// on an issue date.
#pragma once

#include <QString>

#include "UVigencias.h"

// Every row of TabVigenciaUFDest.db in pasta, opened read-only with senha and closed again. Throws EDBEngineError:
// codigoTabelaInexistente when the folder has no such file (or it holds no such table), codigoSenhaInvalida when
// senha does not open it, codigoAliquotaInvalida for a row the table tool never writes (naming the row and the field),
// or SQLCipher's own error.
nfe::TTabelaVigencias leTabelaVigencias(const QString& pasta, const QString& senha);
