/*
 * Adds two Tahoma files to Qt's font database, from a static initialiser that runs only once.
 */
#include "Fontes.h"

#include <QFontDatabase>
#include <QString>

void carregaFontes() {
  static const bool carregadas = [] {
    for (const char* arquivo : {"/usr/share/wine/fonts/tahoma.ttf", "/usr/share/wine/fonts/tahomabd.ttf"})
      QFontDatabase::addApplicationFont(QString::fromLatin1(arquivo));
    return true;
  }();
  (void)carregadas;
}
