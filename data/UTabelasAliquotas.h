// The rate tables: their files, the names their statements use and their fields. Read by the start-up check, the
// lookup and the dated-rate reader, written by the table tool, used by the tests.
#pragma once

#include <QString>

namespace tabelasAliquotas {
// Files beside the executable; each holds one table named after the file's stem.
inline const QString arquivoFCP = QStringLiteral("TabFCPUFDest.db");
inline const QString arquivoICMS = QStringLiteral("TabICMSUFDest.db");
// The dated rows, a file of their own so that the two tables the specified tool reads keep their form.
inline const QString arquivoVigencia = QStringLiteral("TabVigenciaUFDest.db");
// The tables as the lookup's statements name them (the engine ignores letter case).
inline const QString tabelaFCP = QStringLiteral("tabFCPUFDest");
inline const QString tabelaICMS = QStringLiteral("tabICMSUFDest");
inline const QString tabelaVigencia = QStringLiteral("tabVigenciaUFDest");
inline const QString campoUF = QStringLiteral("UF");
inline const QString campoFCP = QStringLiteral("aliquotaFCP");
inline const QString campoInterna = QStringLiteral("aliquotaInterna");
// The dated table's other fields, all text: dates as YYYY-MM-DD (fim NULL while in force), the two rates (campoInterna,
// campoFCP) as exact decimals with a point ("20.50"), never a binary number.
inline const QString campoInicio = QStringLiteral("inicio");
inline const QString campoFim = QStringLiteral("fim");
inline const QString campoLei = QStringLiteral("lei");
inline const QString campoFonte = QStringLiteral("fonte");
inline const QString campoConfianca = QStringLiteral("confianca");
inline const QString campoObservacao = QStringLiteral("observacao");
} // namespace tabelasAliquotas
