// The table engine beneath the lookup: error texts, statements it refuses, parameters, fields, read-only use.
#include <sqlcipher/sqlite3.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTest>
#include <memory>

#include "EDBEngineError.h"
#include "FixtureTabelas.h"
#include "TQuery.h"
#include "TSession.h"
#include "UConsultaAliquotas.h"

namespace {

const QString instrucaoFCP = QStringLiteral("SELECT aliquotaFCP FROM tabFCPUFDest WHERE UF = :pUF");

QByteArray resumo(const QString& arquivo) {
  QFile f(arquivo);
  if (!f.open(QIODevice::ReadOnly))
    return {};
  return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Every file below the folder, with its digest.
QMap<QString, QByteArray> conteudo(const QString& pasta) {
  QMap<QString, QByteArray> arquivos;
  QDirIterator it(pasta, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString arquivo = it.next();
    arquivos.insert(arquivo, resumo(arquivo));
  }
  return arquivos;
}

// Gives the file's table another name, as a table made by another tool could have.
bool renomeiaTabela(const QString& arquivo, const QString& de, const QString& para) {
  const auto identificador = [](QString nome) {
    return QLatin1Char('"') + nome.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
  };
  sqlite3* db = nullptr;
  // SQLite takes file names in UTF-8 on every system.
  bool ok = sqlite3_open_v2(arquivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  const QByteArray chave = senhaTeste.toUtf8();
  ok = ok && sqlite3_key(db, chave.constData(), int(chave.size())) == SQLITE_OK;
  const QByteArray sql =
      QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(identificador(de), identificador(para)).toUtf8();
  ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// The code of the engine error that fn raises, or -1.
template <typename F> int codigoDoErro(F&& fn, QString* mensagem = nullptr) {
  try {
    fn();
  } catch (const EDBEngineError& erro) {
    if (mensagem)
      *mensagem = erro.mensagem();
    return erro.codigo();
  }
  return -1;
}

} // namespace

class TesteMotorTabelas : public QObject {
  Q_OBJECT

  std::unique_ptr<TFixtureTabelas> f;

  void preparaTabelasComuns() {
    f->gravaFCP({{"RJ", 2}, {"SP", 0}});
    f->gravaICMS({{"RJ", 20}, {"SP", 18}});
    f->preparaSessao();
  }

private slots:
  void init() { f = std::make_unique<TFixtureTabelas>(); }
  void cleanup() {
    Session.Close();
    f.reset();
  }

  void mensagemDoErro_data() {
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("descrição e contexto") << 0x2A01 << QStringList{"A tabela não existe.", "Arquivo: /x/T.db"}
                                          << "A tabela não existe.\nArquivo: /x/T.db";
    QTest::newRow("linhas repetidas e vazias uma vez")
        << 0x2B01 << QStringList{"no such column: x", "", "Arquivo: /x/T.db", "no such column: x"}
        << "no such column: x\nArquivo: /x/T.db";
    QTest::newRow("sem texto: o código em quatro dígitos")
        << 0x12 << QStringList{"", ""} << "Database engine error $0012";
    QTest::newRow("sem texto: código maior em maiúsculas") << 0x2b0a << QStringList{} << "Database engine error $2B0A";
  }

  void mensagemDoErro() {
    QFETCH(int, codigo);
    QFETCH(QStringList, linhas);
    QFETCH(QString, mensagem);
    const EDBEngineError erro(codigo, linhas);
    QCOMPARE(erro.mensagem(), mensagem);
    QCOMPARE(QString::fromStdString(erro.what()), mensagem);
    QCOMPARE(erro.codigo(), codigo);
  }

  void mensagemDeInicializacao() {
    Session.Close();
    Session.setPrivateDir(f->pasta.filePath(QStringLiteral("não existe")));
    QString mensagem;
    QCOMPARE(codigoDoErro([] { Session.AddPassword(senhaTeste); }, &mensagem), codigoPastaInvalida);
    QVERIFY(!Session.Active());
    QVERIFY2(mensagem.contains(QStringLiteral("não existe")), qPrintable(mensagem));
  }

  // Only "SELECT ... FROM <one table> ..." runs; nothing may change a table.
  void instrucaoRecusada_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("codigo");
    QTest::newRow("DELETE") << "DELETE FROM tabFCPUFDest" << codigoInstrucaoNaoSuportada;
    QTest::newRow("UPDATE") << "UPDATE tabFCPUFDest SET aliquotaFCP = 9" << codigoInstrucaoNaoSuportada;
    QTest::newRow("segunda instrução") << "SELECT aliquotaFCP FROM tabFCPUFDest; DELETE FROM tabFCPUFDest"
                                       << codigoInstrucaoNaoSuportada;
    QTest::newRow("esquema antes da tabela")
        << "SELECT aliquotaFCP FROM main.tabFCPUFDest" << codigoInstrucaoNaoSuportada;
    QTest::newRow("duas tabelas") << "SELECT aliquotaFCP FROM tabFCPUFDest, tabICMSUFDest"
                                  << codigoInstrucaoNaoSuportada;
    QTest::newRow("sem FROM") << "SELECT 1" << codigoInstrucaoNaoSuportada;
    QTest::newRow("campo inexistente: erro do SQLCipher")
        << "SELECT aliquotaX FROM tabFCPUFDest" << codigoBaseSqlCipher + 1;
    QTest::newRow("tabela inexistente") << "SELECT aliquotaFCP FROM tabNada" << codigoTabelaInexistente;
  }

  void instrucaoRecusada() {
    QFETCH(QString, sql);
    QFETCH(int, codigo);
    preparaTabelasComuns();
    const auto antes = conteudo(f->pasta.path());
    TQuery qry(nullptr);
    qry.DatabaseName = f->pasta.path();
    qry.setSQL(sql);
    QString mensagem;
    QCOMPARE(codigoDoErro([&] { qry.Open(); }, &mensagem), codigo);
    QVERIFY(!qry.Active());
    QVERIFY(!mensagem.isEmpty());
    QCOMPARE(conteudo(f->pasta.path()), antes);
  }

  void erroDoSqlCipherTrazOArquivo() {
    preparaTabelasComuns();
    TQuery qry(nullptr);
    qry.DatabaseName = f->pasta.path();
    qry.setSQL(QStringLiteral("SELECT aliquotaX FROM tabFCPUFDest"));
    QString mensagem;
    codigoDoErro([&] { qry.Open(); }, &mensagem);
    const QStringList linhas = mensagem.split(QLatin1Char('\n'));
    QCOMPARE(linhas.size(), 2);
    QVERIFY2(linhas.at(0).contains(QStringLiteral("aliquotaX")), qPrintable(mensagem));
    QCOMPARE(linhas.at(1), QStringLiteral("Arquivo: ") +
                               QDir::toNativeSeparators(f->pasta.filePath(QStringLiteral("TabFCPUFDest.db"))));
  }

  // The name put into the statement is the file's own table name, quoted: a quote in it is doubled and never ends
  // the name. The statement's name may be quoted too, a doubled quote standing for one.
  void nomeDeTabelaComAspas_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("tabelaNoArquivo"); // empty: the one the table tool names after the file
    QTest::addColumn<QString>("sql");
    QTest::newRow("aspas no nome do arquivo") << "Tab\"Aspas.db"
                                              << ""
                                              << "SELECT aliquotaFCP FROM \"tab\"\"aspas\" WHERE UF = :pUF";
    // Windows allows no quote in a file name, but the file's only table may have one.
    QTest::newRow("aspas só na tabela do arquivo") << "Tab Aspas.db"
                                                   << "Tab\" Aspas"
                                                   << "SELECT aliquotaFCP FROM \"tab aspas\" WHERE UF = :pUF";
  }

  void nomeDeTabelaComAspas() {
    QFETCH(QString, arquivo);
    QFETCH(QString, tabelaNoArquivo);
    QFETCH(QString, sql);
    const QString caminho = f->pasta.filePath(arquivo);
    {
      QFile prova(caminho);
      if (!prova.open(QIODevice::WriteOnly))
        QSKIP("the file system refuses this file name");
    }
    gravaTabelaAliquotas(caminho, QStringLiteral("aliquotaFCP"), {{"RJ", 2}}, senhaTeste);
    if (!tabelaNoArquivo.isEmpty())
      QVERIFY(renomeiaTabela(caminho, QFileInfo(caminho).completeBaseName(), tabelaNoArquivo));
    f->preparaSessao();
    TQuery qry(nullptr);
    qry.DatabaseName = f->pasta.path();
    qry.setSQL(sql);
    qry.ParamByName(QStringLiteral("pUF")).setAsString(QStringLiteral("RJ"));
    qry.Open();
    QCOMPARE(qry.RecordCount(), 1);
    QCOMPARE(qry.FieldByName(QStringLiteral("aliquotaFCP")).AsFloat(), 2.0);
  }

  // A doubled quote in a quoted name of the statement is one quote of the name, whatever the file system allows.
  void nomeCitadoNaInstrucao() {
    preparaTabelasComuns();
    TQuery qry(nullptr);
    qry.DatabaseName = f->pasta.path();
    qry.setSQL(QStringLiteral("SELECT aliquotaFCP FROM \"tab\"\"nada\""));
    QString mensagem;
    QCOMPARE(codigoDoErro([&] { qry.Open(); }, &mensagem), codigoTabelaInexistente);
    QVERIFY2(mensagem.split(QLatin1Char('\n')).contains(QStringLiteral("Tabela: tab\"nada")), qPrintable(mensagem));
  }

  void parametros() {
    preparaTabelasComuns();
    TQuery qry(nullptr);
    qry.DatabaseName = f->pasta.path();
    qry.setSQL(instrucaoFCP);
    QCOMPARE(codigoDoErro([&] { qry.ParamByName(QStringLiteral("outro")); }), codigoParametroInexistente);
    // Declared but never given a value.
    QCOMPARE(codigoDoErro([&] { qry.Open(); }), codigoParametroSemValor);
    // Letter case of the parameter's name does not matter.
    qry.ParamByName(QStringLiteral("puf")).setAsString(QStringLiteral("RJ"));
    qry.Open();
    QCOMPARE(qry.RecordCount(), 1);
    // A new statement drops the earlier binding.
    qry.setSQL(instrucaoFCP);
    QVERIFY(!qry.Active());
    QCOMPARE(codigoDoErro([&] { qry.Open(); }), codigoParametroSemValor);
    // A marker inside a quoted text is no parameter.
    qry.setSQL(QStringLiteral("SELECT aliquotaFCP FROM tabFCPUFDest WHERE UF = ':pUF'"));
    QCOMPARE(codigoDoErro([&] { qry.ParamByName(QStringLiteral("pUF")); }), codigoParametroInexistente);
  }

  void camposEContagem() {
    preparaTabelasComuns();
    TQuery qry(nullptr);
    qry.DatabaseName = f->pasta.path();
    qry.setSQL(instrucaoFCP);
    qry.ParamByName(QStringLiteral("pUF")).setAsString(QStringLiteral("SP"));
    QCOMPARE(qry.RecordCount(), -1);
    QCOMPARE(codigoDoErro([&] { qry.FieldByName(QStringLiteral("aliquotaFCP")); }), codigoConsultaFechada);
    qry.Open();
    QCOMPARE(qry.RecordCount(), 1);
    QCOMPARE(qry.FieldByName(QStringLiteral("ALIQUOTAFCP")).AsFloat(), 0.0);
    QCOMPARE(codigoDoErro([&] { qry.FieldByName(QStringLiteral("UF")); }), codigoCampoInexistente);
    qry.Close();
    QCOMPARE(qry.RecordCount(), -1);
    // The result is a copy: it stays readable after the session's connection and the table file are gone (an open
    // connection could still read a deleted file on Linux, and keeps it from being deleted on Windows).
    qry.ParamByName(QStringLiteral("pUF")).setAsString(QStringLiteral("RJ"));
    qry.Open();
    Session.Close();
    QVERIFY(QFile::remove(f->pasta.filePath(QStringLiteral("TabFCPUFDest.db"))));
    QCOMPARE(qry.FieldByName(QStringLiteral("aliquotaFCP")).AsFloat(), 2.0);
  }

  // Two files that both answer to the name on a case-sensitive file system: neither is guessed.
  void nomeAmbiguo() {
    f->gravaFCP({{"RJ", 2}}, senhaTeste, QStringLiteral("tabfcpufdest.db"));
    f->gravaFCP({{"RJ", 5}}, senhaTeste, QStringLiteral("TABFCPUFDEST.db"));
    if (QDir(f->pasta.path()).entryList(QDir::Files).size() != 2)
      QSKIP("the file system ignores letter case");
    f->gravaICMS({{"RJ", 20}});
    f->preparaSessao();
    QObject dono;
    QCOMPARE(codigoDoErro([&] { consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ")); }),
             codigoNomeAmbiguo);
  }

  // The folder below the executable may hold any letters: file names reach the engine whole.
  void pastaComAcentos() {
    const QString pasta = f->pasta.filePath(QStringLiteral("Cálculo ção"));
    QVERIFY(QDir().mkpath(pasta));
    gravaTabelaAliquotas(QDir(pasta).filePath(QStringLiteral("TabFCPUFDest.db")), QStringLiteral("aliquotaFCP"),
                         {{"RJ", 2}}, senhaTeste);
    gravaTabelaAliquotas(QDir(pasta).filePath(QStringLiteral("TabICMSUFDest.db")), QStringLiteral("aliquotaInterna"),
                         {{"RJ", 20}}, senhaTeste);
    f->preparaSessao();
    Session.setPrivateDir(pasta);
    QObject dono;
    const TAliquotasUFDest r = consultaAliquotasUFDest(&dono, pasta, QStringLiteral("RJ"));
    QCOMPARE(r.resultado, TResultadoConsulta::encontrado);
    QCOMPARE(r.aliquotaInterna, 20.0);
  }

  // The engine never writes a table, and leaves no file of its own beside them.
  void somenteLeitura() {
    preparaTabelasComuns();
    const auto antes = conteudo(f->pasta.path());
    QObject dono;
    for (const QString uf : {"RJ", "SP", "AM"})
      consultaAliquotasUFDest(&dono, f->pasta.path(), uf);
    QCOMPARE(conteudo(f->pasta.path()), antes);
  }
};

QTEST_MAIN(TesteMotorTabelas)
#include "TesteMotorTabelas.moc"
