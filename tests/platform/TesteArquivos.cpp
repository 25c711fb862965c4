// Files and folders: the data folder, whole-file reading by its mark, writing that never leaves half a file.
#include "Arquivos.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {
QByteArray conteudo(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void grava(const QString& caminho, const QByteArray& bytes) {
  QFile f(caminho);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(bytes), bytes.size());
}

// Lowers the largest file this process may write (the soft limit only, so it can be put back), which makes a
// write fail half way like a full disk. SIGXFSZ is ignored so that the write returns an error instead.
class TLimiteArquivo {
public:
  explicit TLimiteArquivo(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &anterior_);
    sinalAnterior_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit novo = anterior_;
    novo.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &novo);
  }
  ~TLimiteArquivo() {
    setrlimit(RLIMIT_FSIZE, &anterior_);
    std::signal(SIGXFSZ, sinalAnterior_);
  }

private:
  rlimit anterior_{};
  void (*sinalAnterior_)(int) = nullptr;
};
} // namespace

class TesteArquivos : public QObject {
  Q_OBJECT

private slots:
  void pastaDadosSegueXdgDataHome() {
    QTemporaryDir tmp;
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.path()));
    QCOMPARE(pastaDadosAplicacoesSistema(false), std::optional<QString>(tmp.path()));
    // A trailing separator is not kept.
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.path() + "/"));
    QCOMPARE(pastaDadosAplicacoesSistema(false), std::optional<QString>(tmp.path()));
  }

  void pastaDadosAusenteEFeitaComModo0700() {
    QTemporaryDir tmp;
    const QString pasta = tmp.filePath("a/b/dados");
    qputenv("XDG_DATA_HOME", QFile::encodeName(pasta));
    QCOMPARE(pastaDadosAplicacoesSistema(false), std::optional<QString>(pasta));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(pasta).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0700u);
  }

  void pastaDadosRelativaUsaHome() {
    QTemporaryDir tmp;
    qputenv("XDG_DATA_HOME", "relativa/nao/vale");
    qputenv("HOME", QFile::encodeName(tmp.path()));
    QCOMPARE(pastaDadosAplicacoesSistema(false), std::optional<QString>(tmp.filePath(".local/share")));
    QVERIFY(QFileInfo(tmp.filePath(".local/share")).isDir());
  }

  void pastaDadosImpossivel() {
    QTemporaryDir tmp;
    grava(tmp.filePath("arquivo"), "x");
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.filePath("arquivo/dados")));
    QCOMPARE(pastaDadosAplicacoesSistema(false), std::nullopt);
    qputenv("XDG_DATA_HOME", QFile::encodeName(tmp.filePath("arquivo")));
    QCOMPARE(pastaDadosAplicacoesSistema(false), std::nullopt);
  }

  // A file replaced by rename has another identity even with the same size and bytes; an untouched one keeps it.
  void identidadeDoArquivo() {
    QTemporaryDir tmp;
    const QString tabela = tmp.filePath("t.db");
    grava(tabela, "conteudo");
    const auto antes = identidadeArquivo(tabela);
    QVERIFY(antes.has_value());
    QCOMPARE(identidadeArquivo(tabela), antes);
    QCOMPARE(antes->tamanho, 8u);
    grava(tmp.filePath("t.novo"), "conteudo");
    QVERIFY(std::rename(QFile::encodeName(tmp.filePath("t.novo")).constData(), QFile::encodeName(tabela).constData()) ==
            0);
    const auto depois = identidadeArquivo(tabela);
    QVERIFY(depois.has_value());
    QVERIFY(depois != antes);
    QCOMPARE(identidadeArquivo(tmp.filePath("nada")), std::nullopt);
  }

  void arquivoEPastaNaoSeConfundem() {
    QTemporaryDir tmp;
    grava(tmp.filePath("f"), "x");
    QVERIFY(arquivoExiste(tmp.filePath("f")));
    QVERIFY(!pastaExiste(tmp.filePath("f")));
    QVERIFY(!arquivoExiste(tmp.path()));
    QVERIFY(pastaExiste(tmp.path()));
    QVERIFY(!arquivoExiste(tmp.filePath("nada")));
    QVERIFY(!apagaArquivo(tmp.path())); // a folder is not a file to delete
    QVERIFY(pastaExiste(tmp.path()));
    QVERIFY(apagaArquivo(tmp.filePath("f")));
    QVERIFY(!arquivoExiste(tmp.filePath("f")));
    QVERIFY(criaPastaComPais(tmp.filePath("x/y/z")));
    QVERIFY(pastaExiste(tmp.filePath("x/y/z")));
    grava(tmp.filePath("f3"), "x");
    QVERIFY(!criaPastaComPais(tmp.filePath("f3/sub")));
  }

  void leConformeAMarca_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("texto");
    const QString t = QString::fromUtf8("Não foi\r\nação");
    QByteArray le = QByteArray("\xFF\xFE");
    le += QByteArray(reinterpret_cast<const char*>(t.utf16()), t.size() * 2);
    QByteArray be = QByteArray("\xFE\xFF");
    for (QChar c : t)
      be += char(c.unicode() >> 8), be += char(c.unicode() & 0xFF);
    QTest::newRow("UTF-16 LE") << le << t;
    QTest::newRow("UTF-16 BE") << be << t;
    QTest::newRow("UTF-8 com marca") << QByteArray("\xEF\xBB\xBF") + t.toUtf8() << t;
    QTest::newRow("sem marca: página do sistema (UTF-8)") << t.toUtf8() << t;
    QTest::newRow("vazio") << QByteArray() << QString();
    QTest::newRow("só a marca") << QByteArray("\xEF\xBB\xBF") << QString();
    // FF FE is tested first, so a UTF-32 LE mark reads as UTF-16 LE.
    QTest::newRow("FF FE antes de tudo") << QByteArray("\xFF\xFE\x41\x00", 4) << QStringLiteral("A");
  }
  void leConformeAMarca() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, texto);
    QTemporaryDir tmp;
    grava(tmp.filePath("t.txt"), bytes);
    QCOMPARE(leTextoArquivo(tmp.filePath("t.txt")), texto);
  }

  void leituraImpossivelNomeiaOArquivo() {
    QTemporaryDir tmp;
    for (const QString& caminho : {tmp.filePath("nada.log"), tmp.path()}) {
      try {
        leTextoArquivo(caminho);
        QFAIL("deveria falhar");
      } catch (const EErroArquivo& e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(caminho), e.what());
      }
    }
  }

  void gravaSemMarcaNaPaginaDoSistema() {
    QTemporaryDir tmp;
    const QString caminho = tmp.filePath("s.txt");
    grava(caminho, "antigo e mais comprido que o novo");
    gravaTextoArquivo(caminho, QString::fromUtf8("Não\r\n"));
    QCOMPARE(conteudo(caminho), QByteArray("N\xC3\xA3o\r\n"));
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"s.txt"}); // no temporary file left
  }

  void gravacaoFalhaSemPastaENaoCriaNada() {
    QTemporaryDir tmp;
    QVERIFY_THROWS_EXCEPTION(EErroArquivo, gravaTextoArquivo(tmp.filePath("falta/s.txt"), "x"));
    QVERIFY(!QFileInfo::exists(tmp.filePath("falta")));
  }

  void gravacaoInterrompidaDeixaOArquivoAntigoInteiro() {
    QTemporaryDir tmp;
    const QString caminho = tmp.filePath("log.txt");
    const QByteArray antigo = QByteArray(3000, 'a') + "\r\n";
    grava(caminho, antigo);
    {
      TLimiteArquivo limite(1000); // the new content is larger: its write stops half way
      QVERIFY_THROWS_EXCEPTION(EErroArquivo, gravaTextoArquivo(caminho, QString(5000, u'b')));
    }
    QCOMPARE(conteudo(caminho), antigo);
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{"log.txt"});
  }
};

QTEST_GUILESS_MAIN(TesteArquivos)
#include "TesteArquivos.moc"
