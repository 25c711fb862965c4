/*
 * Turns a QLocale into the program's own snapshot of date, time and decimal settings. The locale's
 * short date and time formats are split into field letters and literal text, from which the
 * separators, the clock type and the place of the AM/PM mark are worked out. The result lies in
 * one static object, filled on the first request if nothing was stored before, and replaced whole
 * by each later read.
 */
#include "ConfiguracoesRegionais.h"

#include <QLocale>

namespace {
TConfiguracoesRegionais& armazenado() {
  static TConfiguracoesRegionais configuracoes;
  return configuracoes;
}

bool& lido() {
  static bool l = false;
  return l;
}

bool ehCampo(QChar c) {
  return c.isLetter();
}

// The literal text of a Qt date/time format from position i up to the next field letter, quotes removed.
QString literalAte(const QString& formato, qsizetype& i) {
  QString texto;
  while (i < formato.size() && !ehCampo(formato[i])) {
    if (formato[i] == u'\'') {
      ++i;
      while (i < formato.size() && formato[i] != u'\'')
        texto += formato[i++];
      if (i < formato.size())
        ++i;
    } else {
      texto += formato[i++];
    }
  }
  return texto;
}

struct TPedaco {
  bool campo;
  QString bruto; // as written in the format
};

// A field is a run of one letter, so "dd/MM/yyyy" gives dd, /, MM, /, yyyy. Literals keep their
// quotes in bruto, and two never stand side by side.
QList<TPedaco> pedacos(const QString& formato) {
  QList<TPedaco> lista;
  for (qsizetype i = 0; i < formato.size();) {
    const qsizetype inicio = i;
    if (ehCampo(formato[i])) {
      while (i < formato.size() && formato[i] == formato[inicio])
        ++i;
      lista.append({true, formato.mid(inicio, i - inicio)});
    } else {
      literalAte(formato, i);
      lista.append({false, formato.mid(inicio, i - inicio)});
    }
  }
  return lista;
}

// Qt gives the short date with its separator written out; the picture keeps "/" for the separator, as the
// regional settings' date pictures do, so that the separator can be read and changed on its own.
void leData(const QLocale& local, TConfiguracoesRegionais& c) {
  const QList<TPedaco> lista = pedacos(local.dateFormat(QLocale::ShortFormat));
  QString separador;
  // The first unquoted literal between two fields is the separator: "dd.MM.yyyy" gives "." and the
  // picture "dd/MM/yyyy".
  for (qsizetype k = 1; k + 1 < lista.size() && separador.isEmpty(); ++k)
    if (!lista[k].campo && lista[k - 1].campo && lista[k + 1].campo && !lista[k].bruto.contains(u'\''))
      separador = lista[k].bruto;
  c.separadorData = separador.isEmpty() ? QStringLiteral("/") : separador;
  c.formatoDataCurta.clear();
  for (qsizetype k = 0; k < lista.size(); ++k) {
    const TPedaco& p = lista[k];
    const bool entreCampos = k > 0 && k + 1 < lista.size() && lista[k - 1].campo && lista[k + 1].campo;
    if (p.campo)
      c.formatoDataCurta += p.bruto;
    else if (entreCampos && !separador.isEmpty() && p.bruto == separador)
      c.formatoDataCurta += u'/';
    else if (p.bruto.contains(u'\''))
      c.formatoDataCurta += p.bruto;
    else
      c.formatoDataCurta += QString(p.bruto).replace(QStringLiteral("/"), QStringLiteral("'/'"));
  }
}

void leHora(const QLocale& local, TConfiguracoesRegionais& c) {
  const QString formato = local.timeFormat(QLocale::ShortFormat);
  c.relogio12Horas = false;
  c.horaComZero = false;
  c.designadorAntes = false;
  c.separadorHora = QStringLiteral(":");
  qsizetype posHora = -1;
  qsizetype posDesignador = -1;
  for (qsizetype i = 0; i < formato.size();) {
    const QChar letra = formato[i];
    // Quoted text is skipped whole, so an h or a inside it is not taken for a field.
    if (letra == u'\'') {
      literalAte(formato, i);
      continue;
    }
    if (!ehCampo(letra)) {
      ++i;
      continue;
    }
    qsizetype n = 0;
    while (i + n < formato.size() && formato[i + n] == letra)
      ++n;
    if ((letra == u'h' || letra == u'H') && posHora < 0) {
      posHora = i;
      c.horaComZero = n >= 2;
      // A copy of the position is used, so the main loop still advances by the field alone. "h:mm
      // AP" gives ":", no leading zero and a 12-hour clock.
      qsizetype j = i + n;
      const QString separador = literalAte(formato, j);
      if (!separador.isEmpty())
        c.separadorHora = separador;
    } else if (letra == u'A' || letra == u'a') {
      posDesignador = i;
      c.relogio12Horas = true;
    }
    i += n;
  }
  c.designadorAntes = posDesignador >= 0 && posHora >= 0 && posDesignador < posHora;
  c.designadorAM = local.amText();
  c.designadorPM = local.pmText();
}
} // namespace

// The reference is to the shared snapshot, so a later read shows through it.
const TConfiguracoesRegionais& configuracoesRegionais() {
  if (!lido())
    leConfiguracoesRegionais();
  return armazenado();
}

void leConfiguracoesRegionais() {
  defineConfiguracoesRegionais(configuracoesDoLocal(QLocale::system()));
}

TConfiguracoesRegionais configuracoesDoLocal(const QLocale& local) {
  TConfiguracoesRegionais c;
  const QString decimal = local.decimalPoint();
  // Only printable ASCII fits the single char: "," is kept, while the Arabic U+066B becomes '.'.
  c.separadorDecimal = !decimal.isEmpty() && decimal[0].unicode() > 0x20 && decimal[0].unicode() < 0x7F
                           ? static_cast<char>(decimal[0].unicode())
                           : '.';
  leData(local, c);
  leHora(local, c);
  return c;
}

void defineConfiguracoesRegionais(const TConfiguracoesRegionais& configuracoes) {
  armazenado() = configuracoes;
  // Marks the snapshot as read, so the first request does not overwrite it with the system's
  // settings.
  lido() = true;
}
