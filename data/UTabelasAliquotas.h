// The two rate tables: their files, the names their statements use and their fields. Read by the start-up check
// and the lookup, written by the table tool, used by the tests.
#pragma once

#include <QString>

namespace tabelasAliquotas {
// Files beside the executable; each holds one table named after the file's stem.
inline const QString arquivoFCP = QStringLiteral("TabFCPUFDest.db");
inline const QString arquivoICMS = QStringLiteral("TabICMSUFDest.db");
// The tables as the lookup's statements name them (the engine ignores letter case).
inline const QString tabelaFCP = QStringLiteral("tabFCPUFDest");
inline const QString tabelaICMS = QStringLiteral("tabICMSUFDest");
inline const QString campoUF = QStringLiteral("UF");
inline const QString campoFCP = QStringLiteral("aliquotaFCP");
inline const QString campoInterna = QStringLiteral("aliquotaInterna");
} // namespace tabelasAliquotas
