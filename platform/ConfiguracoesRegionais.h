// Snapshot of the user's regional settings, read at start and again when the system announces a change.
#pragma once

#include <QLocale>
#include <QString>

struct TConfiguracoesRegionais {
  char separadorDecimal = '.'; // first char of the decimal symbol; '.' when it cannot be read
  QString formatoDataCurta;    // date picture, e.g. "dd/MM/yyyy"
  QString separadorData;       // e.g. "/"
  QString separadorHora;       // e.g. ":"
  bool relogio12Horas = false;
  bool horaComZero = true; // leading zero on hours
  QString designadorAM;
  QString designadorPM;
  bool designadorAntes = false; // AM/PM before the time
};

const TConfiguracoesRegionais& configuracoesRegionais();
// Reads the settings from the system again (start-up, QEvent::LocaleChange).
void leConfiguracoesRegionais();
// The settings a locale gives (what leConfiguracoesRegionais takes from QLocale::system()).
TConfiguracoesRegionais configuracoesDoLocal(const QLocale& local);
// Tests: replace the snapshot.
void defineConfiguracoesRegionais(const TConfiguracoesRegionais& configuracoes);
