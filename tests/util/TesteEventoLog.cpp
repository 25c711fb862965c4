// The event log: one line appended per call, earlier lines kept byte for byte, every break CR LF, the old log whole
// on failure.
#include "AmbienteUtil.h"
#include "Arquivos.h"

#include <csignal>
#include <sys/resource.h>

namespace {
const QByteArray entrada = "05/03/2016 14:07:09 - Não foi localizada uma tabela do banco de dados!\r\n";
const QString mensagem = QStringLiteral("Não foi localizada uma tabela do banco de dados!");

QByteArray utf16(const QByteArray& utf8, bool bigEndian) {
  QByteArray bytes;
  for (QChar c : QString::fromUtf8(utf8)) {
    const char alto = char(c.unicode() >> 8), baixo = char(c.unicode() & 0xFF);
    bytes += bigEndian ? QByteArray{&alto, 1} + QByteArray{&baixo, 1} : QByteArray{&baixo, 1} + QByteArray{&alto, 1};
  }
  return bytes;
}
} // namespace

class TesteEventoLog : public QObject {
  Q_OBJECT

private slots:
  void init() {
    ambiente_ = std::make_unique<TAmbienteUtil>();
    QVERIFY(QDir().mkpath(pastaApp()));
  }
  void cleanup() { ambiente_.reset(); }

  void acrescentaUmaLinha_data() {
    QTest::addColumn<QByteArray>("antes"); // "<ausente>": no file
    QTest::addColumn<QByteArray>("depois");
    QTest::newRow("sem log") << QByteArray("<ausente>") << entrada;
    QTest::newRow("log vazio") << QByteArray() << entrada;
    QTest::newRow("N linhas") << QByteArray("a\r\nb b\r\n\r\nc\r\n") << "a\r\nb b\r\n\r\nc\r\n" + entrada;
    QTest::newRow("última sem quebra") << QByteArray("a\r\nb") << "a\r\nb\r\n" + entrada;
    QTest::newRow("CR sozinho") << QByteArray("a\rb\r") << "a\r\nb\r\n" + entrada;
    QTest::newRow("LF sozinho") << QByteArray("a\nb\n") << "a\r\nb\r\n" + entrada;
    QTest::newRow("LF CR são duas quebras") << QByteArray("a\n\rb") << "a\r\n\r\nb\r\n" + entrada;
    // Earlier bytes stay as they were, even where they are no text of the system's code page.
    QTest::newRow("Latin-1 num locale UTF-8")
        << QByteArray("caf\xE9\r\n\xFF\xFE x\n") << "caf\xE9\r\n\xFF\xFE x\r\n" + entrada;
    QTest::newRow("marca UTF-8 mantida") << QByteArray("\xEF\xBB\xBFN\xC3\xA3o\r\n")
                                         << "\xEF\xBB\xBFN\xC3\xA3o\r\n" + entrada;
    QTest::newRow("U+FEFF depois da marca UTF-8")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBFx\r\n") << "\xEF\xBB\xBF\xEF\xBB\xBFx\r\n" + entrada;
    QTest::newRow("marca UTF-8 e CR sozinho")
        << QByteArray("\xEF\xBB\xBF") + "x\r" << QByteArray("\xEF\xBB\xBF") + "x\r\n" + entrada;
    // A file marked UTF-16 stays UTF-16: its lines as they were, the new entry in its byte order.
    QTest::newRow("marca UTF-16 LE") << QByteArray("\xFF\xFEN\x00\xE3\x00o\x00\r\x00\n\x00", 12)
                                     << QByteArray("\xFF\xFEN\x00\xE3\x00o\x00\r\x00\n\x00", 12) +
                                            utf16(entrada, false);
    QTest::newRow("marca UTF-16 BE, LF sozinho")
        << QByteArray("\xFE\xFF\x00N\xD8\x3D\xDE\x00\x00\n", 10)
        << QByteArray("\xFE\xFF\x00N\xD8\x3D\xDE\x00\x00\r\x00\n", 12) + utf16(entrada, true);
    QTest::newRow("só quebras") << QByteArray("\r\n\n") << "\r\n\r\n" + entrada;
  }
  void acrescentaUmaLinha() {
    QFETCH(QByteArray, antes);
    QFETCH(QByteArray, depois);
    if (antes != "<ausente>")
      QVERIFY(gravaBytes(caminhoLog(), antes));
    QVERIFY(gravaLog(mensagem));
    QCOMPARE(leBytes(caminhoLog()), depois);
    QVERIFY(caixasDeTeste::vistas().isEmpty());
    QCOMPARE(QDir(pastaApp()).entryList(QDir::Files), QStringList{"apuradorDifal.log"}); // no temporary left
  }

  void meiaNoiteSoAData() {
    defineRelogio([] { return QDateTime(QDate(2016, 3, 5), QTime(0, 0, 0)); });
    QVERIFY(gravaLog(QStringLiteral("x")));
    QCOMPARE(leBytes(caminhoLog()), QByteArray("05/03/2016 - x\r\n"));
  }

  void configuracoesLidasDeNovo() {
    TConfiguracoesRegionais outra = configuracoesPtBR();
    outra.separadorData = QStringLiteral("-");
    defineConfiguracoesRegionais(outra);
    QVERIFY(gravaLog(QStringLiteral("x")));
    QCOMPARE(leBytes(caminhoLog()), QByteArray("05-03-2016 14:07:09 - x\r\n"));
  }

  // The caller shows the message; the log only says whether it wrote.
  void gravaSemMostrar() {
    QVERIFY(gravaLog(mensagem));
    QCOMPARE(leBytes(caminhoLog()), entrada);
    QVERIFY(caixasDeTeste::vistas().isEmpty());
  }

  void pastaAppAusenteFalhaSemCriarNemMostrar() {
    QVERIFY(QDir(pastaApp()).removeRecursively());
    QVERIFY(QDir(ambiente_->dados).removeRecursively() && QDir().mkpath(ambiente_->dados));
    QVERIFY(!gravaLog(mensagem));
    QVERIFY(QDir(ambiente_->dados).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    QVERIFY(caixasDeTeste::vistas().isEmpty());
  }

  void pastaDeDadosImpossivelFalha() {
    QVERIFY(gravaBytes(ambiente_->tmp.filePath("arquivo"), "x"));
    ambiente_->defineDados(ambiente_->tmp.filePath("arquivo/dados"));
    QVERIFY(!gravaLog(mensagem));
    QVERIFY(!QFileInfo::exists(ambiente_->tmp.filePath("arquivo/dados")));
    QVERIFY(caixasDeTeste::vistas().isEmpty());
  }

  void logQueEPastaNaoELido() {
    QVERIFY(QDir().mkpath(caminhoLog()));
    QVERIFY(!gravaLog(mensagem));
    QVERIFY(QFileInfo(caminhoLog()).isDir());
    QVERIFY(caixasDeTeste::vistas().isEmpty());
  }

  // A write that stops half way (here: the largest file this process may write is lowered, as a full disk would
  // do) must leave every earlier entry in place. Rewriting the log in place would have cut it short.
  void gravacaoInterrompidaDeixaOLogAntigoInteiro() {
    QByteArray antigo;
    for (int i = 0; i < 100; ++i)
      antigo += "04/03/2016 10:00:00 - entrada antiga " + QByteArray::number(i) + "\r\n";
    QVERIFY(gravaBytes(caminhoLog(), antigo));
    rlimit anterior{};
    getrlimit(RLIMIT_FSIZE, &anterior);
    auto sinal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limite = anterior;
    limite.rlim_cur = rlim_t(antigo.size()); // the new content is one line longer
    setrlimit(RLIMIT_FSIZE, &limite);
    const bool falhou = !gravaLog(mensagem);
    setrlimit(RLIMIT_FSIZE, &anterior);
    std::signal(SIGXFSZ, sinal);
    QVERIFY(falhou);
    QCOMPARE(leBytes(caminhoLog()), antigo);
    QCOMPARE(QDir(pastaApp()).entryList(QDir::Files), QStringList{"apuradorDifal.log"});
    QVERIFY(caixasDeTeste::vistas().isEmpty());
  }

private:
  std::unique_ptr<TAmbienteUtil> ambiente_;
};

QTEST_GUILESS_MAIN(TesteEventoLog)
#include "TesteEventoLog.moc"
