// pastaEspecial, the application folders and their creation.
#include "AmbienteUtil.h"

// Checks the paths built below the data folder and the folders that criaPastasDeTrabalho makes
// there. init and cleanup surround each test and each data row, so every one starts with a new
// temporary folder. Two failures are kept apart: an application folder that can't be made passes
// in silence, while an unavailable data folder throws EErroPasta.
class TestePastasTrabalho : public QObject {
  Q_OBJECT

private slots:
  void init() { ambiente_ = std::make_unique<TAmbienteUtil>(); }
  void cleanup() { ambiente_.reset(); }

  void caminhos() {
    const QString dados = ambiente_->dados;
    QCOMPARE(pastaEspecial(CSIDL_COMMON_APPDATA, false), dados);
    // The last part is a folder, despite its .exe ending; the log and temp lie inside it.
    QCOMPARE(pastaApp(), dados + "/VORDAN/apuradorDifal.exe");
    QCOMPARE(pastaTemp(), dados + "/VORDAN/apuradorDifal.exe/temp");
    QCOMPARE(caminhoLog(), dados + "/VORDAN/apuradorDifal.exe/apuradorDifal.log");
  }

  void criaAsDuasPastas() {
    criaPastasDeTrabalho();
    QVERIFY(QFileInfo(pastaApp()).isDir());
    QVERIFY(QFileInfo(pastaTemp()).isDir());
    // Both present: nothing changes.
    QVERIFY(gravaBytes(pastaTemp() + "/fica.txt", "x"));
    criaPastasDeTrabalho();
    QCOMPARE(leBytes(pastaTemp() + "/fica.txt"), QByteArray("x"));
  }

  void pastaQueNaoPodeSerFeitaPassaEmSilencio() {
    QVERIFY(QDir().mkpath(ambiente_->dados + "/VORDAN"));
    // A regular file holding the folder's name prevents its creation, and must still be a file
    // afterwards.
    QVERIFY(gravaBytes(pastaApp(), "um arquivo no lugar da pasta"));
    criaPastasDeTrabalho();
    QVERIFY(QFileInfo(pastaApp()).isFile());
    QVERIFY(caixasDeTeste::vistas().isEmpty());
  }

  void pastaDeDadosIndisponivel_data() {
    QTest::addColumn<int>("rotina");
    QTest::newRow("pastaEspecial") << 0;
    QTest::newRow("criaPastasDeTrabalho") << 1;
    QTest::newRow("pastaApp") << 2;
    QTest::newRow("outra pasta especial") << 3;
  }
  void pastaDeDadosIndisponivel() {
    QFETCH(int, rotina);
    QVERIFY(gravaBytes(ambiente_->tmp.filePath("arquivo"), "x"));
    // Below a regular file no folder can exist, so the data folder is unavailable. Row 3 keeps the
    // usable one, which shows that the unsupported folder number fails by itself.
    if (rotina != 3)
      ambiente_->defineDados(ambiente_->tmp.filePath("arquivo/dados"));
    try {
      switch (rotina) {
      case 0:
        pastaEspecial(CSIDL_COMMON_APPDATA, false);
        break;
      case 1:
        criaPastasDeTrabalho();
        break;
      case 2:
        pastaApp();
        break;
      default:
        pastaEspecial(0x1A, false);
        break;
      }
      // Reached only when nothing was thrown.
      QFAIL("deveria falhar");
    } catch (const EErroPasta& e) {
      QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Erro ao solicitar a pasta."));
    }
  }

private:
  std::unique_ptr<TAmbienteUtil> ambiente_;
};

QTEST_GUILESS_MAIN(TestePastasTrabalho)
#include "TestePastasTrabalho.moc"
