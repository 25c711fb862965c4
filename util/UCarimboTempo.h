// The event log's time stamp: the short date, then the long time unless it is exactly midnight.
#pragma once

#include "ConfiguracoesRegionais.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The date by the settings' picture: d/dd/ddd/dddd, M/MM/MMM/MMMM, y/yy/yyyy fields, "/" for the date
// separator, text in single quotes as it stands.
QString formataDataCurta(const QDate& data, const TConfiguracoesRegionais& configuracoes);
// Hour (two digits when asked), minutes and seconds with the time separator; AM/PM for a 12-hour clock.
QString formataHoraLonga(const QTime& hora, const TConfiguracoesRegionais& configuracoes);
QString carimboTempo(const QDateTime& momento, const TConfiguracoesRegionais& configuracoes);
