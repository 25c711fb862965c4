// The event log's time stamp under several regional settings.
#include "UCarimboTempo.h"

#include <QTest>

// Gives carimboTempo a moment and a set of regional settings per row and compares the whole text.
// Rows start from ptBR or enUS and change at most two fields, so a failing row points to the rule
// it is named after. The settings travel as a table column, which is why their type is registered
// with Qt's metatypes.
Q_DECLARE_METATYPE(TConfiguracoesRegionais)

namespace {
TConfiguracoesRegionais ptBR() {
  TConfiguracoesRegionais c;
  c.separadorDecimal = ',';
  c.formatoDataCurta = QStringLiteral("dd/MM/yyyy");
  c.separadorData = QStringLiteral("/");
  c.separadorHora = QStringLiteral(":");
  c.relogio12Horas = false;
  c.horaComZero = true;
  c.designadorAM = QStringLiteral("AM");
  c.designadorPM = QStringLiteral("PM");
  return c;
}

// Starts from ptBR, so the separators and the AM and PM texts are the same; a change there reaches
// these rows too.
TConfiguracoesRegionais enUS() {
  TConfiguracoesRegionais c = ptBR();
  c.formatoDataCurta = QStringLiteral("M/d/yy");
  c.relogio12Horas = true;
  c.horaComZero = false;
  return c;
}
} // namespace

class TesteCarimboTempo : public QObject {
  Q_OBJECT

private slots:
  void carimbo_data() {
    QTest::addColumn<TConfiguracoesRegionais>("config");
    QTest::addColumn<QDateTime>("momento");
    QTest::addColumn<QString>("texto");
    const QDate d(2016, 3, 5);
    QTest::newRow("pt_BR") << ptBR() << QDateTime(d, QTime(14, 7, 9)) << "05/03/2016 14:07:09";
    // Milliseconds are cut, not rounded: 9.999 seconds stays 09.
    QTest::newRow("milissegundos nunca") << ptBR() << QDateTime(d, QTime(14, 7, 9, 999)) << "05/03/2016 14:07:09";
    QTest::newRow("meia-noite: só a data") << ptBR() << QDateTime(d, QTime(0, 0, 0)) << "05/03/2016";
    // Midnight is judged on whole seconds, so 00:00:00.500 also loses its time part, while
    // 00:00:01 in the next row keeps it.
    QTest::newRow("meia-noite e meio segundo") << ptBR() << QDateTime(d, QTime(0, 0, 0, 500)) << "05/03/2016";
    QTest::newRow("um segundo depois") << ptBR() << QDateTime(d, QTime(0, 0, 1)) << "05/03/2016 00:00:01";
    TConfiguracoesRegionais semZero = ptBR();
    semZero.horaComZero = false;
    QTest::newRow("hora sem zero") << semZero << QDateTime(d, QTime(9, 5, 3)) << "05/03/2016 9:05:03";
    QTest::newRow("12 horas, tarde") << enUS() << QDateTime(d, QTime(14, 7, 9)) << "3/5/16 2:07:09 PM";
    // On the 12-hour clock noon is 12 PM, and in the next row 0:30 becomes 12:30 AM; neither shows
    // hour 0.
    QTest::newRow("12 horas, meio-dia") << enUS() << QDateTime(d, QTime(12, 0, 1)) << "3/5/16 12:00:01 PM";
    QTest::newRow("12 horas, madrugada") << enUS() << QDateTime(d, QTime(0, 30, 0)) << "3/5/16 12:30:00 AM";
    TConfiguracoesRegionais antes = enUS();
    // Puts the designator between date and time instead of after the time.
    antes.designadorAntes = true;
    antes.designadorAM = QString::fromUtf8("오전");
    QTest::newRow("designador antes") << antes << QDateTime(d, QTime(8, 1, 2))
                                      << QString::fromUtf8("3/5/16 오전 8:01:02");
    // The "/" in the date format is a placeholder for the configured separator, so dd/MM/yyyy
    // gives 05.03.2016 here.
    TConfiguracoesRegionais separadores = ptBR();
    separadores.separadorData = QStringLiteral(".");
    separadores.separadorHora = QStringLiteral(".");
    QTest::newRow("separadores das configurações")
        << separadores << QDateTime(d, QTime(14, 7, 9)) << "05.03.2016 14.07.09";
    TConfiguracoesRegionais iso = ptBR();
    iso.formatoDataCurta = QStringLiteral("yyyy/MM/dd");
    iso.separadorData = QStringLiteral("-");
    QTest::newRow("ano primeiro") << iso << QDateTime(QDate(2007, 1, 2), QTime(0, 0)) << "2007-01-02";
    TConfiguracoesRegionais citado = ptBR();
    // The quoted part is copied as text and a single y gives the year without a leading zero: 2
    // January 2007 becomes "2/1 7".
    citado.formatoDataCurta = QStringLiteral("d'/'M y");
    QTest::newRow("texto citado, ano sem zero") << citado << QDateTime(QDate(2007, 1, 2), QTime(0, 0)) << "2/1 7";
  }
  void carimbo() {
    QFETCH(TConfiguracoesRegionais, config);
    QFETCH(QDateTime, momento);
    QFETCH(QString, texto);
    QCOMPARE(carimboTempo(momento, config), texto);
  }
};

QTEST_GUILESS_MAIN(TesteCarimboTempo)
#include "TesteCarimboTempo.moc"
