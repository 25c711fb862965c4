// The table tool: the repository's two CSVs, the tables made from them (by the library, the exe and the build),
// the checks of each CSV and of the two against each other, and the whole-file replacement.
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <memory>

#include "ConfiguracaoBuild.h"
#include "EDBEngineError.h"
#include "FixtureTabelas.h"
#include "TSession.h"
#include "UConsultaAliquotas.h"
#include "UConsultaVigencias.h"
#include "UCsvAliquotas.h"
#include "UCsvVigencias.h"
#include "UEstados.h"

using nota::TPercentual;

namespace {

// CSV_ALIQUOTAS and PASTA_PROGRAMA must expand to string literals, since QStringLiteral takes
// nothing else. The dated CSV has no macro: csvVigenciasAoLado derives its path from this one.
const QString csvRepositorio = QStringLiteral(CSV_ALIQUOTAS);
const QString pastaPrograma = QStringLiteral(PASTA_PROGRAMA);
const QString cabecalho = QStringLiteral("UF,aliquotaInterna,aliquotaFCP,vigencia,fonteLegal,confirmado,observacao\n");
const QByteArray cabecalhoVigencias = "UF,inicio,fim,aliquotaInterna,aliquotaFCP,lei,fonte,confianca,observacao\n";

// QVERIFY and QCOMPARE leave this function with a plain return when they fail, so it has to stay
// void. Comparing the sizes catches a short write.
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
    // A blank figure in the CSV is an empty optional, and the lookup is expected to answer 0 for
    // it.
    QCOMPARE(r.aliquotaFCP, a.aliquotaFCP.value_or(0));
    QCOMPARE(r.aliquotaInterna, a.aliquotaInterna.value_or(0));
  }
  // preparaSessao registered the password beforehand, so the provider must not have been asked for
  // one.
  QVERIFY(f.senhas.pedidas.isEmpty());
  // One opening of each rate table has to serve every state; reopening both for each of the 27
  // states would give 54. The three tests that call this run in one process and all expect 2, so
  // the count has to start over between them.
  QCOMPARE(Session.aberturasDeTabela(), 2);
}

// The dated table holds every row of the dated CSV, exactly.
void confereVigenciasComCsv(const QString& pasta, const QString& senha) {
  const std::vector<TVigenciaCsv> csv = leCsvVigencias(csvVigenciasAoLado(csvRepositorio));
  const nfe::TTabelaVigencias tabela = leTabelaVigencias(pasta, senha);
  // Equal sizes, together with each CSV row being found below, rule out extra rows in the table as
  // well as lost ones.
  QCOMPARE(tabela.linhas().size(), csv.size());
  for (const TVigenciaCsv& linha : csv) {
    const nfe::TVigencia& v = linha.dados.vigencia;
    // A row is looked up by its own first day. Null means that no row of the state covers that
    // day, and the failure then shows the CSV line.
    const nfe::TVigencia* lida = tabela.emVigor(v.uf, v.inicio);
    QVERIFY2(lida, qPrintable(QString::number(linha.linha)));
    QCOMPARE(lida->fim, v.fim);
    QCOMPARE(lida->interna, v.interna);
    QCOMPARE(lida->fcp, v.fcp);
    QCOMPARE(lida->lei, v.lei);
    QCOMPARE(lida->fonte, v.fonte);
    QCOMPARE(lida->confianca, v.confianca);
  }
}

// A dated CSV where every state has one row, 18 % from 2016 on and no FCP, except the states given, whose rows are
// the given text. With atuais(), the pair agrees.
QByteArray vigencias(const QMap<QString, QByteArray>& trocadas = {}) {
  QByteArray csv = cabecalhoVigencias;
  for (std::string_view uf : UFs) {
    // A string_view need not end in a zero, so the length is passed along.
    const QString sigla = QString::fromLatin1(uf.data(), qsizetype(uf.size()));
    // A replacement stands for the whole row and may hold several, each ending in a newline. Two
    // rows for AM, for instance, push the states after it down one line. A key that is not in UFs
    // is ignored.
    csv += trocadas.value(sigla, sigla.toLatin1() + ",2016-01-01,,18,0,Lei 1/2015,fonte de teste,alta,\n");
  }
  return csv;
}

// Today's rates agreeing with vigencias(): 18 % for every state, no date.
QByteArray atuais(const QMap<QString, QByteArray>& trocadas = {}) {
  QByteArray csv = cabecalho.toUtf8();
  for (std::string_view uf : UFs) {
    const QString sigla = QString::fromLatin1(uf.data(), qsizetype(uf.size()));
    // The vigencia column is blank and so claims no start, which is why the pair agrees although
    // the dated rows begin on 2016-01-01.
    csv += trocadas.value(sigla, sigla.toLatin1() + ",18,0,,,sim,\n");
  }
  return csv;
}

} // namespace

// QTest runs each private slot as a test, and a slot whose name adds _data supplies the rows for
// its namesake. init and cleanup run around every row too, so each row gets an empty folder of its
// own. Session is global and outlives the fixture, so it has to be closed between rows.
class TesteTabelasAliquotas : public QObject {
  Q_OBJECT

  std::unique_ptr<TFixtureTabelas> f;

private slots:
  void init() { f = std::make_unique<TFixtureTabelas>(); }
  // The order matters: the provider installed in Session points into the fixture's senhas and is
  // forgotten on Close, so the fixture must still exist at that moment.
  void cleanup() {
    Session.Close();
    f.reset();
  }

  void csvDoRepositorio() {
    const QList<TAliquotaUF> aliquotas = leCsvAliquotas(csvRepositorio);
    // 27 rows here and 27 different UFs below: together they show that no state has two rows.
    QCOMPARE(aliquotas.size(), 27);
    QSet<QString> ufs;
    for (const TAliquotaUF& a : aliquotas) {
      ufs.insert(a.uf);
      // This asks whether the figures are present, not whether they are above zero: an FCP of 0
      // passes, a blank one does not.
      QVERIFY2(a.aliquotaInterna && a.aliquotaFCP, qPrintable(a.uf));
    }
    QCOMPARE(ufs.size(), 27);
    // Returns a copy. A UF that is not in the list gives an empty TAliquotaUF, whose missing rates
    // fail the comparisons below.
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
    // The date is kept as text. The dated CSV changes AL's rate on this same day, as
    // csvVigenciasDoRepositorio checks.
    QCOMPARE(de("AL").vigencia, QStringLiteral("2026-04-01"));
    QCOMPARE(de("PI").aliquotaInterna, 22.5);
    QCOMPARE(de("MA").aliquotaInterna, 23.0);
    QCOMPARE(de("SP").aliquotaInterna, 18.0);
  }

  void tabelasDoCsvLeemOsValores() {
    // The tables are complete before the session is set up, and both use senhaTeste, so the
    // lookups can open them without asking.
    geraTabelasAliquotas(csvRepositorio, f->pasta.path(), senhaTeste);
    f->preparaSessao();
    confereTabelasComCsv(*f);
    confereVigenciasComCsv(f->pasta.path(), senhaTeste);
  }

  // The exe, with a password from standard input as fixtures use it.
  void executavelComSenhaDaEntrada() {
    QProcess ferramenta;
    ferramenta.start(QDir(pastaPrograma).filePath(QStringLiteral("geraTabelasAliquotas")),
                     {csvRepositorio, f->pasta.path(), QStringLiteral("--senha-da-entrada")});
    QVERIFY(ferramenta.waitForStarted());
    ferramenta.write(senhaTeste.toUtf8() + "\n");
    // Closing the channel marks the end of the input, so the tool cannot be left waiting for more
    // after the password line.
    ferramenta.closeWriteChannel();
    QVERIFY(ferramenta.waitForFinished());
    QCOMPARE(ferramenta.exitCode(), 0);
    f->preparaSessao();
    confereTabelasComCsv(*f);
    confereVigenciasComCsv(f->pasta.path(), senhaTeste);
  }

  // The tables the build leaves beside the executable open with the build's password and hold the CSV's figures.
  void tabelasDaCompilacao() {
    using namespace tabelasAliquotas;
    // QFile::copy refuses a target that exists, so this relies on the fixture's folder being new.
    // The session then works on copies and leaves the program's folder alone.
    for (const QString& nome : {arquivoFCP, arquivoICMS, arquivoVigencia})
      QVERIFY(QFile::copy(QDir(pastaPrograma).filePath(nome), f->pasta.filePath(nome)));
    // preparaSessao registers just the password it is given, so the build's own must replace the
    // default senhaTeste here.
    f->preparaSessao(QString::fromUtf8(configuracaoBuild::senhaTabelas));
    confereTabelasComCsv(*f);
    confereVigenciasComCsv(f->pasta.path(), QString::fromUtf8(configuracaoBuild::senhaTabelas));
  }

  // The dated rows of the repository: every state from 2016 on, and the changes that most often go wrong.
  void csvVigenciasDoRepositorio() {
    const std::vector<TVigenciaCsv> csv = leCsvVigencias(csvVigenciasAoLado(csvRepositorio));
    std::vector<nfe::TVigencia> linhas;
    for (const TVigenciaCsv& v : csv)
      linhas.push_back(v.dados.vigencia);
    // Built in memory from the CSV rows, so no encrypted table or password takes part in this
    // test.
    const nfe::TTabelaVigencias tabela(linhas);
    // Gives the internal rate and the FCP in force on a day. With no row in force both are -1,
    // which matches none of the figures expected below, so the comparison fails without reading a
    // null pointer.
    const auto em = [&](const char* uf, nfe::TData data) {
      const nfe::TVigencia* v = tabela.emVigor(uf, data);
      return v ? std::pair{v->interna, v->fcp} : std::pair{TPercentual(-1), TPercentual(-1)};
    };
    // Only an early and a late day are tried: leCsvVigencias itself refuses a gap between two rows
    // of a state, as csvVigenciasComDefeito checks.
    for (std::string_view uf : UFs)
      QVERIFY2(tabela.emVigor(uf, {2016, 1, 1}) && tabela.emVigor(uf, {2026, 12, 15}), uf.data());
    // Figures are whole ten-thousandths of a percentage point: 19 % is 190000, 20.5 % is 205000
    // and an FCP of 1 % is 10000. Neighbouring days show that a row's last day still belongs to
    // it: 31 March gives 19 %, 1 April 20.5 %. The outer parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    QCOMPARE(em("AL", {2026, 3, 31}), (std::pair{TPercentual(190000), TPercentual(0)}));
    QCOMPARE(em("AL", {2026, 4, 1}), (std::pair{TPercentual(205000), TPercentual(0)}));
    QCOMPARE(em("AM", {2023, 3, 31}).first, 180000);
    QCOMPARE(em("AM", {2023, 4, 1}).first, 200000);
    QCOMPARE(em("DF", {2024, 1, 21}).first, 180000);
    QCOMPARE(em("DF", {2024, 1, 22}).first, 200000);
    // Both figures move here: 22 % without FCP has become 19 % with an FCP of 1 % by 1 April.
    QCOMPARE(em("SE", {2023, 3, 25}), (std::pair{TPercentual(220000), TPercentual(0)}));
    QCOMPARE(em("SE", {2023, 4, 1}), (std::pair{TPercentual(190000), TPercentual(10000)}));
    QCOMPARE(em("RJ", {2016, 3, 27}).second, 10000);
    QCOMPARE(em("RJ", {2024, 3, 20}), (std::pair{TPercentual(200000), TPercentual(20000)}));
    QCOMPARE(em("TO", {2023, 6, 1}).first, 180000); // the state's 20 % of 2023 fell in court
    // what is not sure says so
    const nfe::TVigencia* pr = tabela.emVigor("PR", {2024, 3, 13});
    QVERIFY(pr && pr->confianca == "baixa");
  }

  // A disagreement between the two files stops the build with a message naming both lines.
  void vigenciasDiscordantesRecusadas_data() {
    QTest::addColumn<QByteArray>("datadas");
    QTest::addColumn<QByteArray>("atuaisCsv");
    QTest::addColumn<QStringList>("trechos");
    // The FCP is 2 on both sides, so 20 against 19 is the only disagreement.
    QTest::newRow("alíquota interna") << vigencias({{"RJ", "RJ,2016-01-01,,20,2,Lei 1/2015,fonte,alta,\n"}})
                                      << atuais({{"RJ", "RJ,19,2,,,sim,\n"}})
                                      << QStringList{"aliquotasVigencia.csv, linha 20", "RJ",
                                                     "aliquotasUF.csv, linha 20"};
    // The dated row keeps the default FCP of 0, which the message writes as 0.00, against 1 in
    // today's file.
    QTest::newRow("FCP") << vigencias() << atuais({{"SE", "SE,18,1,,,sim,\n"}})
                         << QStringList{"aliquotasVigencia.csv, linha 26", "SE", "FCP 0.00", "linha 26"};
    QTest::newRow("vigência") << vigencias({{"AM", "AM,2016-01-01,2023-03-31,18,0,Lei 1/2015,fonte,alta,\n"
                                                   "AM,2023-04-01,,18,0,LC 242/2022,fonte,alta,\n"}})
                              << atuais({{"AM", "AM,18,0,2023-03-29,,sim,\n"}})
                              << QStringList{"aliquotasVigencia.csv, linha 6", "2023-04-01", "2023-03-29",
                                             "aliquotasUF.csv, linha 5"};
    // The column may hold a year alone, but 2023 does not fit a row in force since 2016-01-01.
    QTest::newRow("vigência só com o ano")
        << vigencias() << atuais({{"SE", "SE,18,0,2023,,sim,\n"}}) << QStringList{"SE", "2016-01-01", "2023"};
    // The text removed must be exactly the row atuais() writes; otherwise nothing is replaced, the
    // pair agrees and the test fails.
    QTest::newRow("UF fora dos preços de hoje")
        << vigencias() << QByteArray(atuais()).replace("SP,18,0,,,sim,\n", "")
        << QStringList{"aliquotasVigencia.csv", "SP não está em aliquotasUF.csv"};
  }

  void vigenciasDiscordantesRecusadas() {
    QFETCH(QByteArray, datadas);
    QFETCH(QByteArray, atuaisCsv);
    QFETCH(QStringList, trechos);
    // Both CSVs share a folder because the tool looks for the dated one beside today's. The output
    // folder is separate, so its listing shows only what the tool wrote.
    const QString csv = f->pasta.filePath(QStringLiteral("aliquotasUF.csv"));
    escreve(csv, atuaisCsv);
    escreve(f->pasta.filePath(nomeCsvVigencias), datadas);
    const QString saida = f->pasta.filePath(QStringLiteral("saida"));
    QVERIFY(QDir().mkpath(saida));
    // Caught by hand because the message is inspected. QFAIL does not raise EErroTabelas, so the
    // catch cannot mistake it for the refusal.
    try {
      geraTabelasAliquotas(csv, saida, senhaTeste);
      QFAIL("os dois arquivos discordam e as tabelas foram gravadas");
    } catch (const EErroTabelas& erro) {
      for (const QString& trecho : trechos)
        QVERIFY2(QString::fromStdString(erro.what()).contains(trecho), erro.what());
    }
    // Hidden files are listed too, so a leftover temporary file would count. An empty list means
    // the files were compared before anything was written.
    QCOMPARE(QDir(saida).entryList(QDir::Files | QDir::Hidden), QStringList());
  }

  // The pair made by hand agrees: three tables, and the dated one reads back what was written.
  void vigenciasConcordantesGravadas() {
    const QString csv = f->pasta.filePath(QStringLiteral("aliquotasUF.csv"));
    // The rate, FCP and start repeat those of AL's dated row in force (20.5, 0 and 2026-04-01),
    // which makes the pair agree.
    escreve(csv, atuais({{"AL", "AL,20.5,0,2026-04-01,Lei 9.776/2025,sim,\n"}}));
    // The quoted source contains a comma and the note contains doubled quotes, so splitting at
    // every comma would misread the first row. AL's first period ends the day before the second
    // begins, leaving neither gap nor overlap.
    escreve(f->pasta.filePath(nomeCsvVigencias),
            vigencias({{"AL", "AL,2016-01-01,2026-03-31,19,0,Lei 8.779/2022,\"fonte, com vírgula\",média,\n"
                              "AL,2026-04-01,,20.5,0,Lei 9.776/2025,fonte,alta,\"nota\"\"entre aspas\"\"\"\n"}}));
    const QString saida = f->pasta.filePath(QStringLiteral("saida"));
    QVERIFY(QDir().mkpath(saida));
    geraTabelasAliquotas(csv, saida, senhaTeste);
    using namespace tabelasAliquotas;
    QCOMPARE(QDir(saida).entryList(QDir::Files | QDir::Hidden),
             (QStringList{arquivoFCP, arquivoICMS, arquivoVigencia}));
    const nfe::TTabelaVigencias tabela = leTabelaVigencias(saida, senhaTeste);
    // 26 states with one row each, plus AL with two.
    QCOMPARE(tabela.linhas().size(), std::size_t(28));
    const nfe::TVigencia* antes = tabela.emVigor("AL", {2026, 3, 31});
    const nfe::TVigencia* depois = tabela.emVigor("AL", {2026, 4, 1});
    QVERIFY(antes && depois);
    QCOMPARE(antes->interna, 190000);
    QCOMPARE(antes->fonte, std::string("fonte, com vírgula"));
    QCOMPARE(antes->confianca, std::string("média"));
    QCOMPARE(depois->interna, 205000);
    // A row still in force must come back with no end at all, as it was written.
    QCOMPARE(depois->fim, std::nullopt);
  }

  void csvVigenciasComDefeito_data() {
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("trecho");
    const auto rj = [](const QByteArray& linhas) { return vigencias({{"RJ", linhas}}); };
    QTest::newRow("cabeçalho diferente") << QByteArray("UF,inicio,fim,aliquota\n") << "linha 1";
    // RJ has no row here either, yet the message expected is about the bad line: lines are checked
    // before missing states are looked for.
    QTest::newRow("UF desconhecida") << vigencias({{"RJ", "XX,2016-01-01,,18,0,Lei,fonte,alta,\n"}})
                                     << "linha 20: UF \"XX\" não é uma UF";
    QTest::newRow("início depois do fim") << rj("RJ,2016-01-01,2015-12-31,18,0,Lei,fonte,alta,\n")
                                          << "linha 20: fim 2015-12-31 antes do início 2016-01-01";
    QTest::newRow("data brasileira") << rj("RJ,01/01/2016,,18,0,Lei,fonte,alta,\n") << "linha 20: inicio";
    // 2023 is not a leap year. The next row starts on 1 March, so the rows would seem continuous
    // if the impossible date were let through.
    QTest::newRow("data inexistente") << rj("RJ,2016-01-01,2023-02-29,18,0,Lei,fonte,alta,\n"
                                            "RJ,2023-03-01,,18,0,Lei,fonte,alta,\n")
                                      << "linha 20: fim \"2023-02-29\"";
    // The quotes keep 20,5 in one field, so it is the number itself that is refused: figures use a
    // point.
    QTest::newRow("vírgula decimal") << rj("RJ,2016-01-01,,\"20,5\",0,Lei,fonte,alta,\n")
                                     << "linha 20: aliquotaInterna";
    // Four decimals are the finest step a TPercentual can hold; 0.00001 would be a tenth of its
    // unit.
    QTest::newRow("cinco decimais") << rj("RJ,2016-01-01,,18,0.00001,Lei,fonte,alta,\n") << "linha 20: aliquotaFCP";
    QTest::newRow("acima de 100") << rj("RJ,2016-01-01,,100.5,0,Lei,fonte,alta,\n") << "linha 20: aliquotaInterna";
    QTest::newRow("confiança fora da lista") << rj("RJ,2016-01-01,,18,0,Lei,fonte,certa,\n") << "linha 20: confianca";
    QTest::newRow("sem lei") << rj("RJ,2016-01-01,,18,0,,fonte,alta,\n") << "linha 20: lei vazio";
    // The source is a single space, which has to count as empty.
    QTest::newRow("sem fonte") << rj("RJ,2016-01-01,,18,0,Lei, ,alta,\n") << "linha 20: fonte vazio";
    // The row removed must match the default text in vigencias() exactly, or TO stays and the CSV
    // is accepted.
    QTest::newRow("UF sem linhas")
        << QByteArray(vigencias()).replace("TO,2016-01-01,,18,0,Lei 1/2015,fonte de teste,alta,\n", "")
        << "sem linhas de TO";
    // One day late is enough: 2016-01-01 itself must be covered.
    QTest::newRow("começa depois de 2016")
        << rj("RJ,2016-01-02,,18,0,Lei,fonte,alta,\n") << "linha 20: a primeira linha de RJ começa em 2016-01-02";
    // The end date is inclusive, so ending and starting on 2024-03-20 puts that day in both rows.
    QTest::newRow("sobreposição") << rj("RJ,2016-01-01,2024-03-20,18,2,Lei,fonte,alta,\n"
                                        "RJ,2024-03-20,,20,2,Lei,fonte,alta,\n")
                                  << "linha 21: começa em 2024-03-20, dentro do período da linha 20 de RJ (2016-01-01 "
                                     "a 2024-03-20)";
    // A row without an end covers every later day, so no other row of the state may follow it.
    QTest::newRow("duas em vigor")
        << rj("RJ,2016-01-01,,18,2,Lei,fonte,alta,\n"
              "RJ,2024-03-20,,20,2,Lei,fonte,alta,\n")
        << "linha 21: começa em 2024-03-20, dentro do período da linha 20 de RJ (desde 2016-01-01, sem fim)";
    // Ending on the 18th and starting on the 20th leaves one day out, so the missing range starts
    // and ends on the 19th.
    QTest::newRow("lacuna") << rj("RJ,2016-01-01,2024-03-18,18,2,Lei,fonte,alta,\n"
                                  "RJ,2024-03-20,,20,2,Lei,fonte,alta,\n")
                            << "linha 21: começa em 2024-03-20, mas a linha 20 de RJ termina em 2024-03-18: faltam os "
                               "dias de 2024-03-19 a 2024-03-19";
    QTest::newRow("fora de ordem, com lacuna") << rj("RJ,2024-03-20,,20,2,Lei,fonte,alta,\n"
                                                     "RJ,2016-01-01,2024-03-10,18,2,Lei,fonte,alta,\n")
                                               << "linha 20: começa em 2024-03-20, mas a linha 21";
    // The last row must be open, however far ahead its end lies.
    QTest::newRow("última linha fechada") << rj("RJ,2016-01-01,2032-12-31,18,2,Lei,fonte,alta,\n")
                                          << "linha 20: a última linha de RJ termina em 2032-12-31";
  }

  void csvVigenciasComDefeito() {
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, trecho);
    // The file needs this exact name, because the call to geraTabelasAliquotas further down finds
    // it beside aliquotasUF.csv.
    const QString csv = f->pasta.filePath(nomeCsvVigencias);
    escreve(csv, conteudo);
    try {
      leCsvVigencias(csv);
      QFAIL("o CSV com defeito foi aceito");
    } catch (const EErroTabelas& erro) {
      QVERIFY2(QString::fromStdString(erro.what()).contains(trecho), erro.what());
    }
    // Nothing is written from a faulty dated CSV, not even the two tables of today's rates.
    escreve(f->pasta.filePath(QStringLiteral("aliquotasUF.csv")), atuais());
    // Today's rates are valid here, so the refusal comes from the dated file alone.
    QVERIFY_THROWS_EXCEPTION(EErroTabelas, geraTabelasAliquotas(f->pasta.filePath(QStringLiteral("aliquotasUF.csv")),
                                                                f->pasta.path(), senhaTeste));
    QVERIFY(!QFile::exists(f->pasta.filePath(tabelasAliquotas::arquivoFCP)));
  }

  // Without the dated CSV beside today's, the tool says where it looked.
  void csvVigenciasAusente() {
    const QString csv = f->pasta.filePath(QStringLiteral("aliquotasUF.csv"));
    escreve(csv, atuais());
    try {
      geraTabelasAliquotas(csv, f->pasta.path(), senhaTeste);
      QFAIL("gravou sem as alíquotas datadas");
    } catch (const EErroTabelas& erro) {
      // The message has to contain the full path, not just the file's name.
      QVERIFY2(QString::fromStdString(erro.what()).contains(f->pasta.filePath(nomeCsvVigencias)), erro.what());
    }
  }

  void csvAceito() {
    const QString csv = f->pasta.filePath(QStringLiteral("a.csv"));
    // A mark, CR LF, quotes with a comma and a doubled quote inside, a blank value and an empty line.
    escreve(csv, "\xEF\xBB\xBF" + cabecalho.toUtf8().replace("\n", "\r\n") +
                     "RJ,20,2,2024-03-20,Lei 10.253/2023,sim,\"FCP de 2%, \"\"somado\"\"\"\r\n"
                     "\r\n"
                     "SE,19,,2023,,NAO,\n");
    // Two states are enough for this reader: it does not ask for all of them, and the empty line
    // adds no row.
    const QList<TAliquotaUF> a = leCsvAliquotas(csv);
    QCOMPARE(a.size(), 2);
    QCOMPARE(a.at(0).observacao, QStringLiteral("FCP de 2%, \"somado\""));
    QVERIFY(a.at(0).confirmado);
    // A blank rate stays absent here and does not become 0.
    QCOMPARE(a.at(1).aliquotaFCP, std::nullopt);
    // NAO in capitals is accepted as a no.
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
    // 2024 is a leap year, but February still has no 30th.
    QTest::newRow("data inválida") << c + "RJ,20,2,2024-02-30,,sim,\n"
                                   << "linha 2";
    QTest::newRow("data brasileira") << c + "RJ,20,2,20/03/2024,,sim,\n"
                                     << "linha 2";
    QTest::newRow("confirmado sem sim nem nao") << c + "RJ,20,2,,,talvez,\n"
                                                << "linha 2";
    // The open quote runs on to the end of the file, and the error names the line where it
    // started.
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
    // The second FCP write must win over the first, so the lookup at the end has to see 3 and not
    // 2.
    f->gravaFCP({{"RJ", 2}});
    f->gravaICMS({{"RJ", 20}});
    f->gravaFCP({{"RJ", 3}});
    QCOMPARE(QDir(f->pasta.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{tabelasAliquotas::arquivoFCP, tabelasAliquotas::arquivoICMS}));
    // The session is set up after the last write, so the lookup cannot answer from a table it
    // opened earlier.
    f->preparaSessao();
    QObject dono;
    QCOMPARE(consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ")).aliquotaFCP, 3.0);
  }

  // A table that cannot be written leaves the old one in place.
  void falhaNaoEstragaATabela() {
    f->gravaFCP({{"RJ", 2}});
    // Passing UF as the name of the rate field is what makes this write fail. Its rate of 9
    // differs from the 2 already stored, so any change to the old table would show in the lookup.
    QVERIFY_THROWS_EXCEPTION(EErroTabelas, gravaTabelaAliquotas(f->pasta.filePath(QStringLiteral("TabFCPUFDest.db")),
                                                                QStringLiteral("UF"), {{"RJ", 9}}, senhaTeste));
    QCOMPARE(QDir(f->pasta.path()).entryList(QDir::Files | QDir::Hidden), QStringList{tabelasAliquotas::arquivoFCP});
    // The lookup reads both rate tables, so this one is added for it, and only after the listing
    // above, which expects the FCP table alone.
    f->gravaICMS({{"RJ", 20}});
    f->preparaSessao();
    QObject dono;
    QCOMPARE(consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ")).aliquotaFCP, 2.0);
  }
};

// The class is declared in this .cpp, so the moc output has to be included after it; without that,
// the code Q_OBJECT declares would have no definition.
QTEST_MAIN(TesteTabelasAliquotas)
#include "TesteTabelasAliquotas.moc"
