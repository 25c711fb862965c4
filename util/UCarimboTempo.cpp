#include "UCarimboTempo.h"

#include <QLocale>

namespace {
QString numero(int valor, int digitos) {
  return QStringLiteral("%1").arg(valor, digitos, 10, QLatin1Char('0'));
}

QString campoData(QChar letra, qsizetype n, const QDate& data) {
  const QLocale local = QLocale::system();
  if (letra == u'd') {
    if (n <= 2)
      return numero(data.day(), int(n));
    return local.dayName(data.dayOfWeek(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
  }
  if (letra == u'M') {
    if (n <= 2)
      return numero(data.month(), int(n));
    return local.monthName(data.month(), n == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
  }
  // "y" is the year within the century without a leading zero, "yy" with one; three or more letters, the full year.
  if (n <= 2)
    return numero(data.year() % 100, int(n));
  return numero(data.year(), int(std::max<qsizetype>(n, 4)));
}
} // namespace

QString formataDataCurta(const QDate& data, const TConfiguracoesRegionais& configuracoes) {
  const QString& picture = configuracoes.formatoDataCurta;
  QString texto;
  for (qsizetype i = 0; i < picture.size();) {
    const QChar c = picture[i];
    if (c == u'd' || c == u'M' || c == u'y') {
      qsizetype n = 0;
      while (i + n < picture.size() && picture[i + n] == c)
        ++n;
      texto += campoData(c, n, data);
      i += n;
    } else if (c == u'/') {
      texto += configuracoes.separadorData;
      ++i;
    } else if (c == u'\'') {
      for (++i; i < picture.size() && picture[i] != u'\''; ++i)
        texto += picture[i];
      ++i;
    } else {
      texto += c;
      ++i;
    }
  }
  return texto;
}

QString formataHoraLonga(const QTime& hora, const TConfiguracoesRegionais& configuracoes) {
  int h = hora.hour();
  if (configuracoes.relogio12Horas) {
    h %= 12;
    if (h == 0)
      h = 12;
  }
  const QString& sep = configuracoes.separadorHora;
  const QString tempo =
      numero(h, configuracoes.horaComZero ? 2 : 1) + sep + numero(hora.minute(), 2) + sep + numero(hora.second(), 2);
  if (!configuracoes.relogio12Horas)
    return tempo;
  const QString& designador = hora.hour() < 12 ? configuracoes.designadorAM : configuracoes.designadorPM;
  if (designador.isEmpty())
    return tempo;
  return configuracoes.designadorAntes ? designador + u' ' + tempo : tempo + u' ' + designador;
}

QString carimboTempo(const QDateTime& momento, const TConfiguracoesRegionais& configuracoes) {
  const QString data = formataDataCurta(momento.date(), configuracoes);
  const QTime hora = momento.time();
  if (hora.hour() == 0 && hora.minute() == 0 && hora.second() == 0)
    return data;
  return data + u' ' + formataHoraLonga(hora, configuracoes);
}
