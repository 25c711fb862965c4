// The "intl" settings broadcast reaches our windows as QEvent::LocaleChange, once per window; other broadcasts do not.
#include "AvisoRegional.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <windows.h>

namespace {
class TJanelaContadora : public QWidget {
public:
  int mudancas = 0;

protected:
  void changeEvent(QEvent* evento) override {
    if (evento->type() == QEvent::LocaleChange)
      ++mudancas;
    QWidget::changeEvent(evento);
  }
};
} // namespace

class TesteAvisoRegional : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { instalaAvisoMudancaRegional(); }

  void anuncioDoSistema_data() {
    QTest::addColumn<QString>("secao");
    QTest::addColumn<int>("mudancas");
    QTest::newRow("configurações regionais") << QStringLiteral("intl") << 1;
    QTest::newRow("variáveis de ambiente") << QStringLiteral("Environment") << 0;
  }

  void anuncioDoSistema() {
    QFETCH(QString, secao);
    QFETCH(int, mudancas);
    TJanelaContadora janela;
    janela.setWindowTitle(QStringLiteral("Janela de teste"));
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    const int antes = janela.mudancas;
    // What the system sends to every top-level window when the user changes a setting.
    SendMessageW(reinterpret_cast<HWND>(janela.winId()), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(secao.utf16()));
    QCoreApplication::sendPostedEvents(); // what the message posted is delivered now
    QCOMPARE(janela.mudancas - antes, mudancas);
  }
};

QTEST_MAIN(TesteAvisoRegional)
#include "TesteAvisoRegional.moc"
