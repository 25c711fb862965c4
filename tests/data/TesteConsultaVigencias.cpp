// The dated table against real encrypted files: written by the table writer and read back exactly, a wrong password
// and a missing file refused, and every row the writer never makes refused with the field it breaks.
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTest>
#include <memory>

#include "EDBEngineError.h"
#include "FixtureTabelas.h"
#include "UConsultaVigencias.h"
#include "UTabelaCifrada.h"
#include "UTabelasAliquotas.h"

using nota::TPercentual;

using TValores = QList<QVariantList>;
Q_DECLARE_METATYPE(TValores)

namespace {

nfe::TVigencia vigencia(const char* uf, nfe::TData inicio, std::optional<nfe::TData> fim, TPercentual interna,
                        TPercentual fcp, const char* confianca) {
  nfe::TVigencia v;
  v.uf = uf;
  v.inicio = inicio;
  v.fim = fim;
  v.interna = interna;
  v.fcp = fcp;
  v.lei = std::string("Lei de ") + uf + " (não é número)";
  v.fonte = "https://exemplo.example/" + std::string(uf);
  v.confianca = confianca;
  return v;
}

// The dated table's columns, for rows written by hand as no tool of ours writes them; the internal rate may have
// another type, as in a table made by hand.
QList<TColunaTabela> colunas(const QString& tipoInterna) {
  using namespace tabelasAliquotas;
  QList<TColunaTabela> c;
  for (const QString& nome :
       {campoUF, campoInicio, campoFim, campoInterna, campoFCP, campoLei, campoFonte, campoConfianca, campoObservacao})
    c.append({nome, nome == campoInterna ? tipoInterna : QStringLiteral("TEXT")});
  return c;
}

QVariantList linhaBoa() {
  return {QStringLiteral("RJ"),    QStringLiteral("2016-01-01"), QVariant(),
          QStringLiteral("20"),    QStringLiteral("2"),          QStringLiteral("Lei"),
          QStringLiteral("fonte"), QStringLiteral("alta"),       QVariant()};
}

QVariantList trocada(int coluna, const QVariant& valor) {
  QVariantList linha = linhaBoa();
  linha[coluna] = valor;
  return linha;
}

} // namespace

class TesteConsultaVigencias : public QObject {
  Q_OBJECT

  std::unique_ptr<TFixtureTabelas> f;
  QString arquivo() const { return f->pasta.filePath(tabelasAliquotas::arquivoVigencia); }

private slots:
  void init() {
    f = std::make_unique<TFixtureTabelas>();
    QVERIFY(f->pasta.isValid());
  }
  void cleanup() { f.reset(); }

  // Every field of every row comes back as written: exact rates (half points, four decimals, 0 and 100), both ends of
  // a period, an open end, accents, a blank note.
  void escritaELeituraExatas() {
    const QList<TLinhaVigenciaTabela> escritas{
        {vigencia("AL", {2016, 1, 1}, nfe::TData{2023, 3, 31}, 170000, 0, "baixa"),
         QStringLiteral("nota, com vírgula")},
        {vigencia("AL", {2023, 4, 1}, nfe::TData{2026, 3, 31}, 190000, 1, "alta"), QString()},
        {vigencia("AL", {2026, 4, 1}, std::nullopt, 205000, 9999, "média"), QStringLiteral("\"aspas\"")},
        {vigencia("RJ", {2016, 1, 1}, std::nullopt, 1000000, 20000, "alta"), QString()},
    };
    gravaTabelaVigencias(arquivo(), escritas, senhaTeste);
    const nfe::TTabelaVigencias lida = leTabelaVigencias(f->pasta.path(), senhaTeste);
    QCOMPARE(lida.linhas().size(), std::size_t(escritas.size()));
    for (const TLinhaVigenciaTabela& escrita : escritas) {
      const nfe::TVigencia& e = escrita.vigencia;
      const nfe::TVigencia* l = lida.emVigor(e.uf, e.inicio);
      QVERIFY(l);
      QCOMPARE(l->uf, e.uf);
      QCOMPARE(l->inicio, e.inicio);
      QCOMPARE(l->fim, e.fim);
      QCOMPARE(l->interna, e.interna);
      QCOMPARE(l->fcp, e.fcp);
      QCOMPARE(l->lei, e.lei);
      QCOMPARE(l->fonte, e.fonte);
      QCOMPARE(l->confianca, e.confianca);
    }
    // the lookup by date over what was read
    QCOMPARE(lida.emVigor("AL", {2026, 3, 31})->interna, 190000);
    QCOMPARE(lida.emVigor("AL", {2026, 4, 1})->interna, 205000);
    QCOMPARE(lida.emVigor("AL", {2015, 12, 31}), nullptr);
  }

  // A file on a case-sensitive system spelled in other letters is still the table, as for the engine.
  void nomeEmOutraCaixa() {
    gravaTabelaVigencias(f->pasta.filePath(QStringLiteral("tabvigenciaufdest.db")),
                         {{vigencia("SP", {2016, 1, 1}, std::nullopt, 180000, 0, "média"), QString()}}, senhaTeste);
    QCOMPARE(leTabelaVigencias(f->pasta.path(), senhaTeste).linhas().size(), std::size_t(1));
  }

  void senhaErradaRecusada() {
    gravaTabelaVigencias(arquivo(), {{vigencia("SP", {2016, 1, 1}, std::nullopt, 180000, 0, "média"), QString()}},
                         senhaTeste);
    try {
      leTabelaVigencias(f->pasta.path(), QStringLiteral("outrasen"));
      QFAIL("a senha errada abriu a tabela");
    } catch (const EDBEngineError& erro) {
      QCOMPARE(erro.codigo(), codigoSenhaInvalida);
      QCOMPARE(erro.linhas(), (QStringList{QStringLiteral("Senha inválida."),
                                           QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(arquivo())}));
    }
  }

  void tabelaAusente() {
    try {
      leTabelaVigencias(f->pasta.path(), senhaTeste);
      QFAIL("leu uma tabela que não existe");
    } catch (const EDBEngineError& erro) {
      QCOMPARE(erro.codigo(), codigoTabelaInexistente);
      QVERIFY2(erro.mensagem().contains(tabelasAliquotas::arquivoVigencia), qPrintable(erro.mensagem()));
    }
  }

  // Another table of ours under the dated table's name: its columns are not there.
  void outraTabelaNoLugar() {
    gravaTabelaAliquotas(arquivo(), tabelasAliquotas::campoFCP, {{QStringLiteral("RJ"), 2.0}}, senhaTeste);
    QVERIFY_THROWS_EXCEPTION(EDBEngineError, leTabelaVigencias(f->pasta.path(), senhaTeste));
  }

  void linhaMalformada_data() {
    QTest::addColumn<TValores>("linhas");
    QTest::addColumn<QString>("trecho");
    QTest::addColumn<QString>("tipoInterna");
    QTest::newRow("UF desconhecida") << TValores{trocada(0, QStringLiteral("XX"))} << "o campo UF (\"XX\")"
                                     << "TEXT";
    QTest::newRow("UF com espaço") << TValores{trocada(0, QStringLiteral(" RJ"))} << "o campo UF"
                                   << "TEXT";
    QTest::newRow("data brasileira") << TValores{trocada(1, QStringLiteral("01/01/2016"))} << "o campo inicio"
                                     << "TEXT";
    QTest::newRow("data inexistente") << TValores{trocada(2, QStringLiteral("2023-02-29"))} << "o campo fim"
                                      << "TEXT";
    QTest::newRow("fim antes do início") << TValores{trocada(2, QStringLiteral("2015-12-31"))}
                                         << "o campo fim (\"2015-12-31\") é anterior ao início"
                                         << "TEXT";
    QTest::newRow("vírgula decimal") << TValores{trocada(3, QStringLiteral("20,5"))} << "o campo aliquotaInterna"
                                     << "TEXT";
    QTest::newRow("acima de 100") << TValores{trocada(3, QStringLiteral("100.5"))} << "o campo aliquotaInterna"
                                  << "TEXT";
    QTest::newRow("cinco decimais") << TValores{trocada(4, QStringLiteral("2.00001"))} << "o campo aliquotaFCP"
                                    << "TEXT";
    QTest::newRow("número binário") << TValores{trocada(3, 20.5)} << "o campo aliquotaInterna (\"20.5\") não é texto"
                                    << "NUMERIC";
    QTest::newRow("alíquota vazia") << TValores{trocada(4, QVariant())} << "o campo aliquotaFCP (\"\") está vazio"
                                    << "TEXT";
    QTest::newRow("sem lei") << TValores{trocada(5, QVariant())} << "o campo lei"
                             << "TEXT";
    QTest::newRow("fonte em branco") << TValores{trocada(6, QStringLiteral("  "))} << "o campo fonte"
                                     << "TEXT";
    QTest::newRow("confiança fora da lista") << TValores{trocada(7, QStringLiteral("certa"))} << "o campo confianca"
                                             << "TEXT";
    QTest::newRow("a segunda linha") << TValores{linhaBoa(), trocada(0, QStringLiteral("rj"))} << "Linha 2 "
                                     << "TEXT";
    QTest::newRow("duas em vigor no mesmo dia")
        << TValores{linhaBoa(), trocada(1, QStringLiteral("2024-03-20"))} << "duas linhas de RJ em vigor em 20/03/2024"
        << "TEXT";
  }

  void linhaMalformada() {
    QFETCH(TValores, linhas);
    QFETCH(QString, trecho);
    QFETCH(QString, tipoInterna);
    gravaTabelaCifrada(arquivo(), colunas(tipoInterna), linhas, senhaTeste);
    try {
      leTabelaVigencias(f->pasta.path(), senhaTeste);
      QFAIL("a linha malformada foi aceita");
    } catch (const EDBEngineError& erro) {
      QCOMPARE(erro.codigo(), codigoAliquotaInvalida);
      QVERIFY2(erro.mensagem().contains(trecho), qPrintable(erro.mensagem()));
      QVERIFY2(erro.mensagem().contains(QDir::toNativeSeparators(arquivo())), qPrintable(erro.mensagem()));
    }
  }
};

QTEST_MAIN(TesteConsultaVigencias)
#include "TesteConsultaVigencias.moc"
