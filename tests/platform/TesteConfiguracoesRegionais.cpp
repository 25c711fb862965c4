// The regional settings as the locale gives them: what the event log's time stamp and the value fields use.
#include "ConfiguracoesRegionais.h"

#include <QTest>

class TesteConfiguracoesRegionais : public QObject {
  Q_OBJECT

private slots:
  void doLocal_data() {
    QTest::addColumn<QString>("local");
    QTest::addColumn<char>("decimal");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("separadorData");
    QTest::addColumn<QString>("separadorHora");
    QTest::addColumn<bool>("doze");
    QTest::addColumn<bool>("zero");
    QTest::addColumn<bool>("antes");
    QTest::newRow("pt_BR") << "pt_BR" << ',' << "dd/MM/yyyy"
                           << "/"
                           << ":" << false << true << false;
    QTest::newRow("en_US") << "en_US" << '.' << "M/d/yy"
                           << "/"
                           << ":" << true << false << false;
    QTest::newRow("de_DE: separador ponto") << "de_DE" << ',' << "dd/MM/yy"
                                            << "."
                                            << ":" << false << true << false;
    QTest::newRow("fr_CA: hífen") << "fr_CA" << ',' << "yyyy/MM/dd"
                                  << "-"
                                  << " h " << false << true << false;
    QTest::newRow("ko_KR: designador antes") << "ko_KR" << '.' << "yy/M/d."
                                             << ". "
                                             << ":" << true << false << true;
    // The Arabic decimal separator is not ASCII: the full stop stands in.
    QTest::newRow("ar_EG") << "ar_EG" << '.' << "d/M/yyyy" << QString::fromUtf8("\u200F/") << ":" << true << false
                           << false;
  }
  void doLocal() {
    QFETCH(QString, local);
    QFETCH(char, decimal);
    QFETCH(QString, data);
    QFETCH(QString, separadorData);
    QFETCH(QString, separadorHora);
    QFETCH(bool, doze);
    QFETCH(bool, zero);
    QFETCH(bool, antes);
    const TConfiguracoesRegionais c = configuracoesDoLocal(QLocale(local));
    QCOMPARE(c.separadorDecimal, decimal);
    QCOMPARE(c.formatoDataCurta, data);
    QCOMPARE(c.separadorData, separadorData);
    QCOMPARE(c.separadorHora, separadorHora);
    QCOMPARE(c.relogio12Horas, doze);
    QCOMPARE(c.horaComZero, zero);
    QCOMPARE(c.designadorAntes, antes);
    QCOMPARE(c.designadorAM, QLocale(local).amText());
    QCOMPARE(c.designadorPM, QLocale(local).pmText());
  }

  // The tests run under pt_BR.UTF-8: the snapshot is read from there, and read again on request.
  void instantaneoDoSistema() {
    QCOMPARE(configuracoesRegionais().separadorDecimal, ',');
    TConfiguracoesRegionais outra;
    outra.separadorDecimal = '.';
    defineConfiguracoesRegionais(outra);
    QCOMPARE(configuracoesRegionais().separadorDecimal, '.');
    leConfiguracoesRegionais();
    QCOMPARE(configuracoesRegionais().separadorDecimal, ',');
    QCOMPARE(configuracoesRegionais().formatoDataCurta, QStringLiteral("dd/MM/yyyy"));
  }
};

QTEST_GUILESS_MAIN(TesteConfiguracoesRegionais)
#include "TesteConfiguracoesRegionais.moc"
