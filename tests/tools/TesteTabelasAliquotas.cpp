// The table tool: the repository's CSV, the tables made from it (by the library, the exe and the build),
// the CSV checks and the whole-file replacement.
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <memory>

#include "ConfiguracaoBuild.h"
#include "FixtureTabelas.h"
#include "TSession.h"
#include "UConsultaAliquotas.h"
#include "UCsvAliquotas.h"

namespace {

const QString csvRepositorio = QStringLiteral(CSV_ALIQUOTAS);
const QString pastaPrograma = QStringLiteral(PASTA_PROGRAMA);
const QString cabecalho = QStringLiteral("UF,aliquotaInterna,aliquotaFCP,vigencia,fonteLegal,confirmado,observacao\n");

void escreve(const QString& arquivo, const QByteArray& conteudo) {
  QFile f(arquivo);
  QVERIFY(f.open(QIODevice::WriteOnly));
  QCOMPARE(f.write(conteudo), conteudo.size());
}

// Every state of the CSV reads back its two figures through the lookup.
void confereTabelasComCsv(const TFixtureTabelas& f) {
  const QList<TAliquotaUF> aliquotas = leCsvAliquotas(csvRepositorio);
  QObject dono;
  for (const TAliquotaUF& a : aliquotas) {
    const TAliquotasUFDest r = consultaAliquotasUFDest(&dono, f.pasta.path(), a.uf);
    QCOMPARE(r.resultado, TResultadoConsulta::encontrado);
    QCOMPARE(r.aliquotaFCP, a.aliquotaFCP.value_or(0));
    QCOMPARE(r.aliquotaInterna, a.aliquotaInterna.value_or(0));
  }
  QVERIFY(f.senhas.pedidas.isEmpty());
  QCOMPARE(Session.aberturasDeTabela(), 2);
}

} // namespace

class TesteTabelasAliquotas : public QObject {
  Q_OBJECT

  std::unique_ptr<TFixtureTabelas> f;

private slots:
  void init() { f = std::make_unique<TFixtureTabelas>(); }
  void cleanup() {
    Session.Close();
    f.reset();
  }

  void csvDoRepositorio() {
    const QList<TAliquotaUF> aliquotas = leCsvAliquotas(csvRepositorio);
    QCOMPARE(aliquotas.size(), 27);
    QSet<QString> ufs;
    for (const TAliquotaUF& a : aliquotas) {
      ufs.insert(a.uf);
      QVERIFY2(a.aliquotaInterna && a.aliquotaFCP, qPrintable(a.uf));
    }
    QCOMPARE(ufs.size(), 27);
    auto de = [&](const char* uf) {
      for (const TAliquotaUF& a : aliquotas)
        if (a.uf == QLatin1String(uf))
          return a;
      return TAliquotaUF{};
    };
    // The figures that most often go wrong: FCP on top of the rate, half points, recent changes.
    QCOMPARE(de("RJ").aliquotaInterna, 20.0);
    QCOMPARE(de("RJ").aliquotaFCP, 2.0);
    QCOMPARE(de("SE").aliquotaFCP, 1.0);
    QVERIFY(!de("SE").confirmado);
    QVERIFY(!de("AC").confirmado);
    QCOMPARE(de("AL").aliquotaInterna, 20.5);
    QCOMPARE(de("AL").vigencia, QStringLiteral("2026-04-01"));
    QCOMPARE(de("PI").aliquotaInterna, 22.5);
    QCOMPARE(de("MA").aliquotaInterna, 23.0);
    QCOMPARE(de("SP").aliquotaInterna, 18.0);
  }

  void tabelasDoCsvLeemOsValores() {
    geraTabelasAliquotas(csvRepositorio, f->pasta.path(), senhaTeste);
    f->preparaSessao();
    confereTabelasComCsv(*f);
  }

  // The exe, with a password from standard input as fixtures use it.
  void executavelComSenhaDaEntrada() {
    QProcess ferramenta;
    ferramenta.start(QDir(pastaPrograma).filePath(QStringLiteral("geraTabelasAliquotas")),
                     {csvRepositorio, f->pasta.path(), QStringLiteral("--senha-da-entrada")});
    QVERIFY(ferramenta.waitForStarted());
    ferramenta.write(senhaTeste.toUtf8() + "\n");
    ferramenta.closeWriteChannel();
    QVERIFY(ferramenta.waitForFinished());
    QCOMPARE(ferramenta.exitCode(), 0);
    f->preparaSessao();
    confereTabelasComCsv(*f);
  }

  // The tables the build leaves beside the executable open with the build's password and hold the CSV's figures.
  void tabelasDaCompilacao() {
    for (const QString& nome : {tabelasAliquotas::arquivoFCP, tabelasAliquotas::arquivoICMS})
      QVERIFY(QFile::copy(QDir(pastaPrograma).filePath(nome), f->pasta.filePath(nome)));
    f->preparaSessao(QString::fromUtf8(configuracaoBuild::senhaTabelas));
    confereTabelasComCsv(*f);
  }

  void csvAceito() {
    const QString csv = f->pasta.filePath(QStringLiteral("a.csv"));
    // A mark, CR LF, quotes with a comma and a doubled quote inside, a blank value and an empty line.
    escreve(csv, "\xEF\xBB\xBF" + cabecalho.toUtf8().replace("\n", "\r\n") +
                     "RJ,20,2,2024-03-20,Lei 10.253/2023,sim,\"FCP de 2%, \"\"somado\"\"\"\r\n"
                     "\r\n"
                     "SE,19,,2023,,NAO,\n");
    const QList<TAliquotaUF> a = leCsvAliquotas(csv);
    QCOMPARE(a.size(), 2);
    QCOMPARE(a.at(0).observacao, QStringLiteral("FCP de 2%, \"somado\""));
    QVERIFY(a.at(0).confirmado);
    QCOMPARE(a.at(1).aliquotaFCP, std::nullopt);
    QVERIFY(!a.at(1).confirmado);
  }

  void csvComDefeito_data() {
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("trecho");
    const QByteArray c = cabecalho.toUtf8();
    QTest::newRow("cabeçalho diferente") << QByteArray("UF;aliquotaInterna\nRJ;20\n") << "linha 1";
    QTest::newRow("vírgula decimal") << c + "RJ,20,0,,,sim,\nPR,19,5,0,,,sim,\n"
                                     << "linha 3";
    QTest::newRow("ponto e vírgula no número") << c + "RJ,20;5,0,,,sim,\n"
                                               << "linha 2";
    QTest::newRow("acima de 100") << c + "RJ,200,0,,,sim,\n"
                                  << "linha 2";
    QTest::newRow("UF repetida") << c + "RJ,20,2,,,sim,\nSP,18,0,,,sim,\nRJ,20,2,,,sim,\n"
                                 << "linha 4";
    QTest::newRow("UF minúscula") << c + "rj,20,2,,,sim,\n"
                                  << "linha 2";
    QTest::newRow("data inválida") << c + "RJ,20,2,2024-02-30,,sim,\n"
                                   << "linha 2";
    QTest::newRow("data brasileira") << c + "RJ,20,2,20/03/2024,,sim,\n"
                                     << "linha 2";
    QTest::newRow("confirmado sem sim nem nao") << c + "RJ,20,2,,,talvez,\n"
                                                << "linha 2";
    QTest::newRow("aspas sem fechamento") << c + "RJ,20,2,,,sim,\"aberta\n"
                                          << "linha 2";
  }

  void csvComDefeito() {
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, trecho);
    const QString csv = f->pasta.filePath(QStringLiteral("a.csv"));
    escreve(csv, conteudo);
    try {
      leCsvAliquotas(csv);
      QFAIL("o CSV com defeito foi aceito");
    } catch (const EErroTabelas& erro) {
      QVERIFY2(QString::fromStdString(erro.what()).contains(trecho), erro.what());
    }
    // Nothing is written from a faulty CSV.
    QVERIFY_THROWS_EXCEPTION(EErroTabelas, geraTabelasAliquotas(csv, f->pasta.path(), senhaTeste));
    QVERIFY(!QFile::exists(f->pasta.filePath(tabelasAliquotas::arquivoFCP)));
  }

  // A table is replaced whole and no temporary file stays behind.
  void gravacaoSubstituiATabela() {
    f->gravaFCP({{"RJ", 2}});
    f->gravaICMS({{"RJ", 20}});
    f->gravaFCP({{"RJ", 3}});
    QCOMPARE(QDir(f->pasta.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{tabelasAliquotas::arquivoFCP, tabelasAliquotas::arquivoICMS}));
    f->preparaSessao();
    QObject dono;
    QCOMPARE(consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ")).aliquotaFCP, 3.0);
  }

  // A table that cannot be written leaves the old one in place.
  void falhaNaoEstragaATabela() {
    f->gravaFCP({{"RJ", 2}});
    QVERIFY_THROWS_EXCEPTION(EErroTabelas, gravaTabelaAliquotas(f->pasta.filePath(QStringLiteral("TabFCPUFDest.db")),
                                                                QStringLiteral("UF"), {{"RJ", 9}}, senhaTeste));
    QCOMPARE(QDir(f->pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{tabelasAliquotas::arquivoFCP});
    f->gravaICMS({{"RJ", 20}});
    f->preparaSessao();
    QObject dono;
    QCOMPARE(consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ")).aliquotaFCP, 2.0);
  }
};

QTEST_MAIN(TesteTabelasAliquotas)
#include "TesteTabelasAliquotas.moc"
