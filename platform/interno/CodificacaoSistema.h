// The system code page of text files (private to platform/): the locale's character set on Linux, CP_ACP on Windows.
#pragma once

#include <QByteArray>
#include <QString>

// Characters the code page lacks become a similar one, else "?".
QByteArray codificaPaginaSistema(const QString& texto);
QString decodificaPaginaSistema(const QByteArray& bytes);
