// Finding the running instance by its exact window title, bringing it forward (restored when minimised), and the
// mutex that stops a second start at the same moment, across two processes.
#include "Instancia.h"

#include <QApplication>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <windows.h>

namespace {
const QString titulo = QStringLiteral("Cálculo de ICMS: janela de teste");

// Another process asking for the lock: this same test program started again in its helper mode.
int travaEmOutroProcesso(const QString& tituloTrava) {
  QProcess outro;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("TESTE_TRAVA_TITULO", tituloTrava);
  outro.setProcessEnvironment(ambiente);
  outro.start(QCoreApplication::applicationFilePath(), {});
  if (!outro.waitForFinished(20000))
    return -1;
  return outro.exitCode();
}

HWND janelaDe(QWidget& w) {
  return reinterpret_cast<HWND>(w.winId());
}
} // namespace

class TesteInstanciaWindows : public QObject {
  Q_OBJECT

private slots:
  void achaSoOTituloExato_data() {
    QTest::addColumn<QString>("procurado");
    QTest::addColumn<bool>("acha");
    QTest::newRow("igual") << titulo << true;
    QTest::newRow("começo") << titulo.left(10) << false;
    QTest::newRow("com mais no fim") << titulo + QStringLiteral(" ") << false;
    QTest::newRow("outro") << QStringLiteral("Bloco de notas") << false;
  }

  void achaSoOTituloExato() {
    QFETCH(QString, procurado);
    QFETCH(bool, acha);
    QWidget janela;
    janela.setWindowTitle(titulo);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QCOMPARE(trazJanelaParaFrente(procurado), acha);
  }

  void trazParaFrenteERestauraMinimizada() {
    QWidget janela;
    janela.setWindowTitle(titulo);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QWidget outra;
    outra.setWindowTitle(QStringLiteral("Outra janela"));
    outra.show();
    QVERIFY(QTest::qWaitForWindowExposed(&outra));
    outra.activateWindow();
    QTRY_VERIFY(GetForegroundWindow() == janelaDe(outra));

    ShowWindow(janelaDe(janela), SW_MINIMIZE);
    QTRY_VERIFY(IsIconic(janelaDe(janela)));
    QVERIFY(trazJanelaParaFrente(titulo));
    QTRY_VERIFY(!IsIconic(janelaDe(janela)));
    QTRY_VERIFY(GetForegroundWindow() == janelaDe(janela));
  }

  void travaUmaVezPorTitulo() {
    const QString proprio = QStringLiteral("trava de teste %1").arg(QCoreApplication::applicationPid());
    QCOMPARE(travaEmOutroProcesso(proprio), 0); // free: the other process takes it and ends, releasing it
    QVERIFY(obtemTravaInstancia(proprio));
    QCOMPARE(travaEmOutroProcesso(proprio), 1);                       // held by this process
    QCOMPARE(travaEmOutroProcesso(proprio + QStringLiteral("x")), 0); // another title is another lock
  }
};

int main(int argc, char* argv[]) {
  // Helper mode: exit 0 when the lock was had, 1 when another process holds it.
  const QString tituloTrava = qEnvironmentVariable("TESTE_TRAVA_TITULO");
  if (!tituloTrava.isEmpty())
    return obtemTravaInstancia(tituloTrava) ? 0 : 1;
  QApplication aplicacao(argc, argv);
  TesteInstanciaWindows teste;
  return QTest::qExec(&teste, argc, argv);
}

#include "TesteInstanciaWindows.moc"
