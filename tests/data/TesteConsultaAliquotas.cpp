// The rate lookup against real encrypted tables: outcomes, messages, the query's lifetime, passwords, connections.
#include <sqlcipher/sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

#include "Arquivos.h"
#include "EDBEngineError.h"
#include "FixtureTabelas.h"
#include "TQuery.h"
#include "TSession.h"
#include "UConsultaAliquotas.h"

using TLinhas = QList<TLinhaTabela>;
Q_DECLARE_METATYPE(TLinhas)
Q_DECLARE_METATYPE(TResultadoConsulta)

namespace {

const QString cancelar = QStringLiteral("<cancelar>");

int consultasVivas(const QObject& dono) {
  return int(dono.findChildren<TQuery*>().size());
}

// Stores a text in the value field of uf's row, as a table edited by hand could hold it (the table tool writes
// numbers only).
bool gravaTexto(const QString& arquivo, const QString& campo, const QString& uf, const QString& texto) {
  sqlite3* db = nullptr;
  // SQLite takes file names in UTF-8 on every system.
  bool ok = sqlite3_open_v2(arquivo.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  const QByteArray chave = senhaTeste.toUtf8();
  ok = ok && sqlite3_key(db, chave.constData(), int(chave.size())) == SQLITE_OK;
  const QByteArray sql = QStringLiteral("UPDATE \"%1\" SET \"%2\" = '%3' WHERE UF = '%4'")
                             .arg(QFileInfo(arquivo).completeBaseName(), campo, texto, uf)
                             .toUtf8();
  ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK && sqlite3_changes(db) == 1;
  sqlite3_close(db);
  return ok;
}

} // namespace

class TesteConsultaAliquotas : public QObject {
  Q_OBJECT

  std::unique_ptr<TFixtureTabelas> f;

private slots:
  void init() { f = std::make_unique<TFixtureTabelas>(); }
  void cleanup() {
    Session.Close();
    f.reset();
  }

  void consulta_data() {
    QTest::addColumn<TLinhas>("fcp");
    QTest::addColumn<TLinhas>("icms");
    QTest::addColumn<QString>("uf");
    QTest::addColumn<TResultadoConsulta>("resultado");
    QTest::addColumn<double>("aliquotaFCP");
    QTest::addColumn<double>("aliquotaInterna");
    QTest::addColumn<int>("aberturas");

    const TLinhas fcp{{"BA", 0}, {"RJ", 2}, {"SP", 0}};
    const TLinhas icms{{"BA", 20.5}, {"RJ", 20}, {"SP", 18}};
    QTest::newRow("encontrada") << fcp << icms << "RJ" << TResultadoConsulta::encontrado << 2.0 << 20.0 << 2;
    QTest::newRow("outra UF da mesma tabela")
        << fcp << icms << "BA" << TResultadoConsulta::encontrado << 0.0 << 20.5 << 2;
    QTest::newRow("sem linha de FCP: só a mensagem de FCP, a segunda tabela não é aberta")
        << TLinhas{{"SP", 0}} << icms << "RJ" << TResultadoConsulta::fcpNaoEncontrado << 0.0 << 0.0 << 1;
    QTest::newRow("sem linha de alíquota interna")
        << fcp << TLinhas{{"SP", 18}} << "RJ" << TResultadoConsulta::internaNaoEncontrada << 0.0 << 0.0 << 2;
    QTest::newRow("tabela de FCP vazia") << TLinhas{} << icms << "SP" << TResultadoConsulta::fcpNaoEncontrado << 0.0
                                         << 0.0 << 1;
    QTest::newRow("linhas repetidas: vale a primeira entregue")
        << TLinhas{{"RJ", 2}, {"RJ", 5}} << TLinhas{{"RJ", 20}, {"RJ", 22}} << "RJ" << TResultadoConsulta::encontrado
        << 2.0 << 20.0 << 2;
    QTest::newRow("FCP em branco lê 0") << TLinhas{{"SE", std::nullopt}} << TLinhas{{"SE", 19}} << "SE"
                                        << TResultadoConsulta::encontrado << 0.0 << 19.0 << 2;
    QTest::newRow("alíquota interna em branco lê 0") << TLinhas{{"SE", 1}} << TLinhas{{"SE", std::nullopt}} << "SE"
                                                     << TResultadoConsulta::encontrado << 1.0 << 0.0 << 2;
    QTest::newRow("os limites 0 e 100") << TLinhas{{"PI", 0}} << TLinhas{{"PI", 100}} << "PI"
                                        << TResultadoConsulta::encontrado << 0.0 << 100.0 << 2;
    QTest::newRow("valor com casas decimais")
        << TLinhas{{"PI", 0.5}} << TLinhas{{"PI", 22.5}} << "PI" << TResultadoConsulta::encontrado << 0.5 << 22.5 << 2;
    // The abbreviation is bound as a value: quotes in it never reach the statement.
    QTest::newRow("parâmetro ligado, não colado na instrução")
        << fcp << icms << "RJ' OR '1'='1" << TResultadoConsulta::fcpNaoEncontrado << 0.0 << 0.0 << 1;
  }

  void consulta() {
    QFETCH(TLinhas, fcp);
    QFETCH(TLinhas, icms);
    QFETCH(QString, uf);
    QFETCH(TResultadoConsulta, resultado);
    QFETCH(double, aliquotaFCP);
    QFETCH(double, aliquotaInterna);
    QFETCH(int, aberturas);

    f->gravaFCP(fcp);
    f->gravaICMS(icms);
    f->preparaSessao();
    QObject dono;
    const TAliquotasUFDest r = consultaAliquotasUFDest(&dono, f->pasta.path(), uf);

    QCOMPARE(r.resultado, resultado);
    QCOMPARE(r.aliquotaFCP, aliquotaFCP);
    QCOMPARE(r.aliquotaInterna, aliquotaInterna);
    QVERIFY(f->senhas.pedidas.isEmpty()); // nobody was asked: the outcome is the caller's to tell
    QCOMPARE(Session.aberturasDeTabela(), aberturas);
    QCOMPARE(consultasVivas(dono), 0);
  }

  // Were the second table read, its other password would bring up the prompt, and Cancel an error.
  void fcpAusenteNaoLeASegundaTabela() {
    f->gravaFCP({{"SP", 0}});
    f->gravaICMS({{"RJ", 20}}, QStringLiteral("outrasen"));
    f->preparaSessao();
    QObject dono;
    const TAliquotasUFDest r = consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ"));
    QCOMPARE(r.resultado, TResultadoConsulta::fcpNaoEncontrado);
    QVERIFY(f->senhas.pedidas.isEmpty());
    QCOMPARE(Session.aberturasDeTabela(), 1);
  }

  void nomeDoArquivoEmOutraCaixa_data() {
    QTest::addColumn<QString>("arquivoFCP");
    QTest::addColumn<QString>("arquivoICMS");
    QTest::newRow("como entregues") << "TabFCPUFDest.db"
                                    << "TabICMSUFDest.db";
    QTest::newRow("minúsculas") << "tabfcpufdest.db"
                                << "tabicmsufdest.db";
    QTest::newRow("maiúsculas, extensão também") << "TABFCPUFDEST.DB"
                                                 << "TABICMSUFDEST.DB";
  }

  void nomeDoArquivoEmOutraCaixa() {
    QFETCH(QString, arquivoFCP);
    QFETCH(QString, arquivoICMS);
    f->gravaFCP({{"RJ", 2}}, senhaTeste, arquivoFCP);
    f->gravaICMS({{"RJ", 20}}, senhaTeste, arquivoICMS);
    f->preparaSessao();
    QObject dono;
    const TAliquotasUFDest r = consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ"));
    QCOMPARE(r.resultado, TResultadoConsulta::encontrado);
    QCOMPARE(r.aliquotaFCP, 2.0);
    QCOMPARE(r.aliquotaInterna, 20.0);
    QVERIFY(f->senhas.pedidas.isEmpty());
  }

  // The prompt and the engine's message name the file as it is on disk (with the system's separators), not as the
  // statement spells the table: on a file system that ignores letter case both spellings open the file.
  void arquivoNomeadoComoNoDisco_data() { nomeDoArquivoEmOutraCaixa_data(); }

  void arquivoNomeadoComoNoDisco() {
    QFETCH(QString, arquivoFCP);
    QFETCH(QString, arquivoICMS);
    f->gravaFCP({{"RJ", 2}}, senhaTeste, arquivoFCP);
    f->gravaICMS({{"RJ", 20}}, senhaTeste, arquivoICMS);
    f->preparaSessao(QStringLiteral("errada00"));
    f->senhas.respostas.enqueue(std::nullopt);
    QObject dono;
    try {
      consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ"));
      QFAIL("a senha errada foi aceita");
    } catch (const EDBEngineError& erro) {
      QCOMPARE(erro.codigo(), codigoSenhaInvalida);
      QCOMPARE(erro.linhas().value(1),
               QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(QDir(f->pasta.path()).filePath(arquivoFCP)));
    }
    QCOMPARE(f->senhas.pedidas, QStringList{arquivoFCP});
  }

  void tabelaRemovida_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<bool>("depoisDeAberta");
    QTest::newRow("FCP removida antes do primeiro uso") << "TabFCPUFDest.db" << false;
    QTest::newRow("FCP removida depois de aberta") << "TabFCPUFDest.db" << true;
    QTest::newRow("interna removida antes do primeiro uso") << "TabICMSUFDest.db" << false;
    QTest::newRow("interna removida depois de aberta") << "TabICMSUFDest.db" << true;
  }

  void tabelaRemovida() {
    QFETCH(QString, arquivo);
    QFETCH(bool, depoisDeAberta);
    f->gravaFCP({{"RJ", 2}});
    f->gravaICMS({{"RJ", 20}});
    f->preparaSessao();
    QObject dono;
    if (depoisDeAberta) {
      QCOMPARE(consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ")).resultado,
               TResultadoConsulta::encontrado);
      QCOMPARE(Session.aberturasDeTabela(), 2);
    }
    // Windows refuses to delete a table the engine holds open: the user is told the file is in use, and the table
    // stays whole and readable.
    if (depoisDeAberta && !permiteApagarArquivoAberto()) {
      QVERIFY(!QFile::remove(f->pasta.filePath(arquivo)));
      const TAliquotasUFDest r = consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ"));
      QCOMPARE(r.resultado, TResultadoConsulta::encontrado);
      QCOMPARE(r.aliquotaFCP, 2.0);
      QCOMPARE(r.aliquotaInterna, 20.0);
      QCOMPARE(Session.aberturasDeTabela(), 2);
      QVERIFY(f->senhas.pedidas.isEmpty());
      QCOMPARE(consultasVivas(dono), 0);
      return;
    }
    QVERIFY(QFile::remove(f->pasta.filePath(arquivo)));

    try {
      consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ"));
      QFAIL("a tabela removida não deu erro do motor");
    } catch (const EDBEngineError& erro) {
      QCOMPARE(erro.codigo(), codigoTabelaInexistente);
      QVERIFY2(erro.mensagem().contains(arquivo, Qt::CaseInsensitive), qPrintable(erro.mensagem()));
    }
    QVERIFY(f->senhas.pedidas.isEmpty());
    // Left with its owner, which releases it when it goes.
    QCOMPARE(consultasVivas(dono), 1);
  }

  void senha_data() {
    QTest::addColumn<QString>("senhaDaSessao"); // empty: the session was never given one
    QTest::addColumn<QStringList>("respostas");
    QTest::addColumn<int>("pedidos");
    QTest::addColumn<bool>("encontra");
    QTest::newRow("senha da sessão serve") << senhaTeste << QStringList{} << 0 << true;
    QTest::newRow("senha errada, resposta certa: a segunda tabela não pede")
        << "errada00" << QStringList{senhaTeste} << 1 << true;
    QTest::newRow("resposta errada, depois certa") << "errada00" << QStringList{"outra000", senhaTeste} << 2 << true;
    QTest::newRow("sessão nunca iniciada, resposta certa") << "" << QStringList{senhaTeste} << 1 << true;
    QTest::newRow("cancelar dá o erro do motor") << "errada00" << QStringList{cancelar} << 1 << false;
    QTest::newRow("resposta errada, depois cancelar") << "errada00" << QStringList{"outra000", cancelar} << 2 << false;
  }

  void senha() {
    QFETCH(QString, senhaDaSessao);
    QFETCH(QStringList, respostas);
    QFETCH(int, pedidos);
    QFETCH(bool, encontra);
    f->gravaFCP({{"RJ", 2}});
    f->gravaICMS({{"RJ", 20}});
    f->preparaSessao(senhaDaSessao);
    for (const QString& resposta : respostas)
      f->senhas.respostas.enqueue(resposta == cancelar ? std::nullopt : std::optional<QString>(resposta));

    QObject dono;
    bool encontrou = false;
    try {
      const TAliquotasUFDest r = consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ"));
      encontrou = r.resultado == TResultadoConsulta::encontrado && r.aliquotaFCP == 2.0 && r.aliquotaInterna == 20.0;
      QCOMPARE(consultasVivas(dono), 0);
    } catch (const EDBEngineError& erro) {
      QCOMPARE(erro.codigo(), codigoSenhaInvalida);
      QVERIFY2(erro.mensagem().contains(QStringLiteral("TabFCPUFDest.db")), qPrintable(erro.mensagem()));
      QCOMPARE(consultasVivas(dono), 1);
    }
    QCOMPARE(encontrou, encontra);
    QStringList esperadas;
    for (int i = 0; i < pedidos; ++i)
      esperadas << QStringLiteral("TabFCPUFDest.db");
    QCOMPARE(f->senhas.pedidas, esperadas);
  }

  // An engine with nobody to ask takes it as Cancel, and shows nothing itself.
  void semProvedorECancelar() {
    f->gravaFCP({{"RJ", 2}});
    f->gravaICMS({{"RJ", 20}});
    f->preparaSessao(QStringLiteral("errada00"));
    Session.setProvedorSenha({});
    QObject dono;
    try {
      consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ"));
      QFAIL("a senha errada foi aceita");
    } catch (const EDBEngineError& erro) {
      QCOMPARE(erro.codigo(), codigoSenhaInvalida);
    }
    QVERIFY(f->senhas.pedidas.isEmpty());
  }

  // After a Cancel the session still lacks the password: the next lookup asks again.
  void depoisDeCancelarPedeDeNovo() {
    f->gravaFCP({{"RJ", 2}});
    f->gravaICMS({{"RJ", 20}});
    f->preparaSessao(QStringLiteral("errada00"));
    QObject dono;
    f->senhas.respostas.enqueue(std::nullopt);
    QVERIFY_THROWS_EXCEPTION(EDBEngineError, consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ")));
    f->senhas.respostas.enqueue(senhaTeste);
    QCOMPARE(consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ")).resultado,
             TResultadoConsulta::encontrado);
    QCOMPARE(f->senhas.pedidas.size(), 2);
  }

  // A rate that no real table holds would be shown as "INF%" or a negative tax: the lookup refuses it with an engine
  // error naming the table and the state.
  void aliquotaImpossivel_data() {
    QTest::addColumn<bool>("naTabelaFCP"); // else in the internal-rate table
    QTest::addColumn<double>("numero");
    QTest::addColumn<QString>("texto"); // stored instead of the number when not empty
    QTest::addColumn<int>("codigo");
    const double infinito = std::numeric_limits<double>::infinity();
    QTest::newRow("FCP infinita") << true << infinito << "" << codigoAliquotaInvalida;
    QTest::newRow("FCP 1e308") << true << 1e308 << "" << codigoAliquotaInvalida;
    QTest::newRow("FCP negativa") << true << -50.0 << "" << codigoAliquotaInvalida;
    QTest::newRow("FCP em texto NaN") << true << 0.0 << "NaN" << codigoValorNaoNumerico;
    QTest::newRow("interna acima de 100") << false << 100.5 << "" << codigoAliquotaInvalida;
    QTest::newRow("interna menos infinito") << false << -infinito << "" << codigoAliquotaInvalida;
    QTest::newRow("interna em texto") << false << 0.0 << "dezoito" << codigoValorNaoNumerico;
  }

  void aliquotaImpossivel() {
    QFETCH(bool, naTabelaFCP);
    QFETCH(double, numero);
    QFETCH(QString, texto);
    QFETCH(int, codigo);
    f->gravaFCP({{"SP", 1}, {"BA", naTabelaFCP ? numero : 2.0}});
    f->gravaICMS({{"SP", 18}, {"BA", naTabelaFCP ? 18.0 : numero}});
    if (!texto.isEmpty())
      QVERIFY(gravaTexto(f->pasta.filePath(naTabelaFCP ? "TabFCPUFDest.db" : "TabICMSUFDest.db"),
                         naTabelaFCP ? "aliquotaFCP" : "aliquotaInterna", "BA", texto));
    f->preparaSessao();
    QObject dono;
    QString mensagem;
    try {
      consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("BA"));
      QFAIL("a alíquota impossível foi aceita");
    } catch (const EDBEngineError& erro) {
      QCOMPARE(erro.codigo(), codigo);
      mensagem = erro.mensagem();
    }
    const QString tabela = naTabelaFCP ? QStringLiteral("tabFCPUFDest") : QStringLiteral("tabICMSUFDest");
    QVERIFY2(mensagem.contains(QStringLiteral("Tabela: ") + tabela), qPrintable(mensagem));
    QVERIFY2(mensagem.contains(QStringLiteral("UF: BA")), qPrintable(mensagem));
    QVERIFY(f->senhas.pedidas.isEmpty());
    // another state of the same tables still reads
    const TAliquotasUFDest r = consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("SP"));
    QCOMPARE(r.resultado, TResultadoConsulta::encontrado);
    QCOMPARE(r.aliquotaFCP, 1.0);
  }

  // The user fixes or replaces a table while the program runs and asks again: the table is read as it is on disk
  // now. A table that has not changed is not opened again (each opening pays the key derivation).
  void tabelaSubstituida_data() {
    QTest::addColumn<QString>("modo");
    QTest::newRow("copiada por cima, no lugar") << "no lugar";
    QTest::newRow("renomeada por cima") << "renomeada";
    QTest::newRow("inalterada") << "inalterada";
  }

  void tabelaSubstituida() {
    QFETCH(QString, modo);
    f->gravaFCP({{"SP", 1}});
    f->gravaICMS({{"SP", 18}, {"RJ", 20}});
    f->preparaSessao();
    QObject dono;
    QCOMPARE(consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ")).resultado,
             TResultadoConsulta::fcpNaoEncontrado);
    QCOMPARE(Session.aberturasDeTabela(), 1);

    // the fixed table, written elsewhere and brought in
    QTemporaryDir outra;
    const QString nova = outra.filePath(QStringLiteral("TabFCPUFDest.db"));
    gravaTabelaAliquotas(nova, QStringLiteral("aliquotaFCP"), {{"SP", 1}, {"RJ", 3}}, senhaTeste);
    const QString destino = f->pasta.filePath(QStringLiteral("TabFCPUFDest.db"));
    if (modo == QLatin1String("no lugar")) {
      QFile origem(nova);
      QFile alvo(destino);
      QVERIFY(origem.open(QIODevice::ReadOnly));
      QVERIFY(alvo.open(QIODevice::WriteOnly | QIODevice::Truncate));
      QCOMPARE(alvo.write(origem.readAll()), origem.size());
    } else if (modo == QLatin1String("renomeada")) {
      const QString aoLado = destino + QStringLiteral(".novo");
      QVERIFY(QFile::copy(nova, aoLado));
      std::error_code erro;
      std::filesystem::rename(std::filesystem::path(aoLado.toStdU16String()),
                              std::filesystem::path(destino.toStdU16String()), erro);
      // Windows refuses to rename over a table the engine holds open: the old table stays and is read as before.
      QCOMPARE(!erro, permiteApagarArquivoAberto());
    }

    const bool mudou =
        modo == QLatin1String("no lugar") || (modo == QLatin1String("renomeada") && permiteApagarArquivoAberto());
    for (int pedido = 0; pedido < 2; ++pedido) {
      const TAliquotasUFDest r = consultaAliquotasUFDest(&dono, f->pasta.path(), QStringLiteral("RJ"));
      QCOMPARE(r.resultado, mudou ? TResultadoConsulta::encontrado : TResultadoConsulta::fcpNaoEncontrado);
      QCOMPARE(r.aliquotaFCP, mudou ? 3.0 : 0.0);
      // the changed table opened once more, the internal-rate table once; nothing reopened by the second request
      QCOMPARE(Session.aberturasDeTabela(), mudou ? 3 : 1);
    }
    QCOMPARE(consultasVivas(dono), 0);
  }

  void variasConsultasAbremCadaTabelaUmaVez() {
    f->gravaFCP({{"BA", 0}, {"RJ", 2}, {"SE", 1}});
    f->gravaICMS({{"BA", 20.5}, {"RJ", 20}, {"SE", 19}});
    f->preparaSessao();
    QObject dono;
    const QStringList ufs{"RJ", "BA", "SE", "RJ", "AM", "SE"};
    for (const QString& uf : ufs)
      consultaAliquotasUFDest(&dono, f->pasta.path(), uf);
    QCOMPARE(Session.aberturasDeTabela(), 2);
    QCOMPARE(consultasVivas(dono), 0);
    QVERIFY(f->senhas.pedidas.isEmpty());
  }
};

QTEST_MAIN(TesteConsultaAliquotas)
#include "TesteConsultaAliquotas.moc"
