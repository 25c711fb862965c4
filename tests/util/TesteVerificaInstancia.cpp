// verificaInstancia: the title trimmed, a start under way (its lock held) ends the next one with exit code 0.
// Each case starts this program again in its helper mode, as a second start of the program would be.
#include "UJUtils.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int voltou = 3; // the helper's exit code when verificaInstancia returned

int outraPartida(const QString& titulo) {
  QProcess outro;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("TESTE_VERIFICA_TITULO", titulo);
  outro.setProcessEnvironment(ambiente);
  outro.start(QCoreApplication::applicationFilePath(), {});
  if (!outro.waitForFinished(10000) || outro.exitStatus() != QProcess::NormalExit)
    return -1;
  return outro.exitCode();
}
} // namespace

class TesteVerificaInstancia : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    QVERIFY(runtime_.isValid());
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    qunsetenv("DISPLAY"); // no window search here: the lock alone decides
  }

  void semOutraInstanciaVolta() { QCOMPARE(outraPartida(QStringLiteral("Título livre")), voltou); }

  void partidaEmCursoEncerraASeguinte_data() {
    QTest::addColumn<QString>("titulo");
    QTest::newRow("igual") << QStringLiteral("Cálculo de ICMS");
    QTest::newRow("brancos e controles nas pontas") << QStringLiteral(" \t\x01"
                                                                      "Cálculo de ICMS\r\n ");
  }
  void partidaEmCursoEncerraASeguinte() {
    QFETCH(QString, titulo);
    verificaInstancia(QStringLiteral("  Cálculo de ICMS  ")); // this process: the first start, which goes on
    QCOMPARE(outraPartida(titulo), 0);
    QCOMPARE(outraPartida(QStringLiteral("Cálculo de ICMS e mais")), voltou);
  }

private:
  QTemporaryDir runtime_;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (qEnvironmentVariableIsSet("TESTE_VERIFICA_TITULO")) {
    verificaInstancia(qEnvironmentVariable("TESTE_VERIFICA_TITULO"));
    return voltou;
  }
  TesteVerificaInstancia teste;
  return QTest::qExec(&teste, argc, argv);
}
#include "TesteVerificaInstancia.moc"
