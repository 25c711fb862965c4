// The machine-wide application-data folder and text files in the ANSI code page, as the Windows shell gives them.
#include "Arquivos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

namespace {
QByteArray conteudo(const QString& caminho) {
  QFile f(caminho);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}
} // namespace

class TesteArquivosWindows : public QObject {
  Q_OBJECT

private slots:
  void pastaDadosEhAComumDaMaquina() {
    const auto pasta = pastaDadosAplicacoesSistema(false);
    QVERIFY(pasta.has_value());
    // The shell's folder for every user: %ProgramData% (C:\ProgramData), not the user's own AppData.
    QCOMPARE(QDir(*pasta).canonicalPath().toLower(),
             QDir(qEnvironmentVariable("ProgramData")).canonicalPath().toLower());
    QVERIFY(QFileInfo(*pasta).isDir());
  }

  void pastaDadosDeTeste() {
    // The tests' own folder stands for the machine's, made when missing; a file in its way means no folder.
    QTemporaryDir tmp;
    const QString pasta = tmp.filePath(QStringLiteral("dados/comum"));
    definePastaDadosAplicacoes(pasta);
    QCOMPARE(pastaDadosAplicacoesSistema(false), std::optional<QString>(pasta));
    QVERIFY(QFileInfo(pasta).isDir());
    QFile arquivo(tmp.filePath(QStringLiteral("arquivo")));
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    definePastaDadosAplicacoes(tmp.filePath(QStringLiteral("arquivo/dados")));
    QCOMPARE(pastaDadosAplicacoesSistema(true), std::nullopt);
    definePastaDadosAplicacoes({});
    QCOMPARE(QDir(pastaDadosAplicacoesSistema(false).value_or(QString())).canonicalPath().toLower(),
             QDir(qEnvironmentVariable("ProgramData")).canonicalPath().toLower());
  }

  void raizEhODiscoC() { QCOMPARE(raizSistema(), QStringLiteral("C:/")); }

  void gravaELeNaPaginaAnsi_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("lido");
    QTest::newRow("acentos") << QStringLiteral("Não foi localizada ação")
                             << QByteArray("N\xE3o foi localizada a\xE7\xE3o")
                             << QStringLiteral("Não foi localizada ação");
    QTest::newRow("euro") << QStringLiteral("R$ 1,00 €") << QByteArray("R$ 1,00 \x80") << QStringLiteral("R$ 1,00 €");
    QTest::newRow("fim de linha") << QStringLiteral("a\r\nb\r\n") << QByteArray("a\r\nb\r\n")
                                  << QStringLiteral("a\r\nb\r\n");
    // Outside the code page: a similar letter where the system knows one, else the code page's own "?".
    QTest::newRow("fora da página") << QStringLiteral("Łódź 中")
                                    << QByteArray("L\xF3"
                                                  "dz ?")
                                    << QStringLiteral("Lódz ?");
  }

  void gravaELeNaPaginaAnsi() {
    if (GetACP() != 1252)
      QSKIP("the expected bytes are those of code page 1252 (Western European)");
    QFETCH(QString, texto);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, lido);
    QTemporaryDir tmp;
    const QString caminho = tmp.filePath(QStringLiteral("apuradorDifal.log"));
    gravaTextoArquivo(caminho, texto);
    QCOMPARE(conteudo(caminho), bytes);
    QCOMPARE(leTextoArquivo(caminho), lido);
  }

  void acrescentaNaPaginaAnsi() {
    if (GetACP() != 1252)
      QSKIP("the expected bytes are those of code page 1252 (Western European)");
    // Earlier lines kept byte for byte, breaks made CR LF, the new line in the code page with best-fit.
    QTemporaryDir tmp;
    const QString caminho = tmp.filePath(QStringLiteral("apuradorDifal.log"));
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("N\xE3o\nb\xC3\xA3");
    arquivo.close();
    acrescentaLinhaArquivo(caminho, QStringLiteral("ação Łódź"));
    QCOMPARE(conteudo(caminho), QByteArray("N\xE3o\r\nb\xC3\xA3\r\na\xE7\xE3o L\xF3"
                                           "dz\r\n"));
  }

  void regravaSubstituiInteiro() {
    QTemporaryDir tmp;
    const QString caminho = tmp.filePath(QStringLiteral("apuradorDifal.log"));
    gravaTextoArquivo(caminho, QStringLiteral("uma linha longa que fica para trás\r\n"));
    gravaTextoArquivo(caminho, QStringLiteral("curta\r\n"));
    QCOMPARE(conteudo(caminho), QByteArray("curta\r\n"));
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("apuradorDifal.log")});
  }
};

QTEST_GUILESS_MAIN(TesteArquivosWindows)
#include "TesteArquivosWindows.moc"
