// The three boxes: real Qt dialogs with our title and texts, and the seam that answers them in tests.
#include "Caixas.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// Runs acao on the modal box once it is up (the caller then blocks in exec()).
void quandoAbrir(std::function<void(QWidget*)> acao) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, acao] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      timer->stop();
      timer->deleteLater();
      acao(modal);
    }
  });
  timer->start(10);
}
} // namespace

class TesteCaixas : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() { defineTituloAplicacao(QStringLiteral("Título da aplicação")); }

  void textoCaixaErro_data() {
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QString>("texto");
    QTest::newRow("letra") << "Erro ao solicitar a pasta"
                           << "Erro ao solicitar a pasta.";
    QTest::newRow("ponto") << "Erro."
                           << "Erro.";
    QTest::newRow("exclamação") << "Erro!"
                                << "Erro!";
    QTest::newRow("aspa (abaixo do ponto)") << "'x'"
                                            << "'x'";
    QTest::newRow("barra (acima do ponto)") << "a/"
                                            << "a/.";
    QTest::newRow("dígito") << "erro 2108"
                            << "erro 2108.";
    QTest::newRow("vazia") << ""
                           << "";
  }
  void textoCaixaErro() {
    QFETCH(QString, mensagem);
    QFETCH(QString, texto);
    QCOMPARE(::textoCaixaErro(mensagem), texto);
  }

  void mensagemReal() {
    QString titulo, texto;
    QMessageBox::Icon icone = QMessageBox::Warning;
    Qt::TextFormat formato = Qt::RichText;
    quandoAbrir([&](QWidget* w) {
      auto* caixa = qobject_cast<QMessageBox*>(w);
      QVERIFY(caixa);
      titulo = caixa->windowTitle();
      texto = caixa->text();
      icone = caixa->icon();
      formato = caixa->textFormat();
      QCOMPARE(caixa->buttons().size(), 1);
      caixa->button(QMessageBox::Ok)->click();
    });
    const int antes = caixasMostradas();
    mostraMensagem(QStringLiteral("<b>Não</b> foi localizada"));
    QCOMPARE(caixasMostradas(), antes + 1);
    QCOMPARE(titulo, QStringLiteral("Título da aplicação"));
    QCOMPARE(texto, QStringLiteral("<b>Não</b> foi localizada"));
    QCOMPARE(icone, QMessageBox::NoIcon);
    QCOMPARE(formato, Qt::PlainText); // text from outside is never read as markup
  }

  void erroReal() {
    QString titulo, texto;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    quandoAbrir([&](QWidget* w) {
      auto* caixa = qobject_cast<QMessageBox*>(w);
      QVERIFY(caixa);
      titulo = caixa->windowTitle();
      texto = caixa->text();
      icone = caixa->icon();
      caixa->button(QMessageBox::Ok)->click();
    });
    const int antes = caixasMostradas();
    mostraErro(QStringLiteral("Erro ao solicitar a pasta"));
    QCOMPARE(caixasMostradas(), antes + 1);
    QCOMPARE(titulo, QStringLiteral("Título da aplicação"));
    QCOMPARE(texto, QStringLiteral("Erro ao solicitar a pasta."));
    QCOMPARE(icone, QMessageBox::Critical);
  }

  void senhaReal_data() {
    QTest::addColumn<bool>("aceita");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancelar") << false;
  }
  void senhaReal() {
    QFETCH(bool, aceita);
    QLineEdit::EchoMode eco = QLineEdit::Normal;
    QStringList botoes;
    quandoAbrir([&](QWidget* w) {
      auto* campo = w->findChild<QLineEdit*>();
      QVERIFY(campo);
      eco = campo->echoMode();
      QTest::keyClicks(campo, QStringLiteral("segredo"));
      for (auto* b : w->findChildren<QPushButton*>())
        botoes << b->text();
      auto* dialogo = qobject_cast<QDialog*>(w);
      aceita ? dialogo->accept() : dialogo->reject();
    });
    const int antes = caixasMostradas();
    const std::optional<QString> senha = pedeSenha(QStringLiteral("TabFCPUFDest"));
    QCOMPARE(caixasMostradas(), antes); // the engine's question is not counted
    QCOMPARE(eco, QLineEdit::Password);
    botoes.sort();
    QCOMPARE(botoes, (QStringList{"Cancelar", "OK"}));
    QCOMPARE(senha, aceita ? std::optional<QString>(QStringLiteral("segredo")) : std::nullopt);
  }

  // The question's answer by each way out of the box: Não is the default and the way out by Escape.
  void perguntaReal_data() {
    QTest::addColumn<QString>("acao");
    QTest::addColumn<bool>("resposta");
    QTest::newRow("clica Sim") << "Sim" << true;
    QTest::newRow("clica Não") << "Não" << false;
    QTest::newRow("Enter (padrão)") << "Enter" << false;
    QTest::newRow("Esc") << "Esc" << false;
  }
  void perguntaReal() {
    QFETCH(QString, acao);
    QFETCH(bool, resposta);
    QString titulo, texto, padrao;
    QStringList botoes;
    Qt::TextFormat formato = Qt::RichText;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    quandoAbrir([&](QWidget* w) {
      auto* caixa = qobject_cast<QMessageBox*>(w);
      QVERIFY(caixa);
      titulo = caixa->windowTitle();
      texto = caixa->text();
      formato = caixa->textFormat();
      icone = caixa->icon();
      for (QAbstractButton* b : caixa->buttons())
        botoes << b->text();
      padrao = caixa->defaultButton() ? caixa->defaultButton()->text() : QString();
      if (acao == u"Enter")
        QTest::keyClick(caixa, Qt::Key_Return);
      else if (acao == u"Esc")
        QTest::keyClick(caixa, Qt::Key_Escape);
      else
        for (QAbstractButton* b : caixa->buttons())
          if (b->text() == acao)
            b->click();
    });
    const int antes = caixasMostradas();
    const bool sim = perguntaSimNao(QStringLiteral("Remover o item <b>2</b>?"));
    QCOMPARE(sim, resposta);
    QCOMPARE(caixasMostradas(), antes + 1);
    QCOMPARE(titulo, QStringLiteral("Título da aplicação"));
    QCOMPARE(texto, QStringLiteral("Remover o item <b>2</b>?"));
    QCOMPARE(formato, Qt::PlainText);
    QCOMPARE(icone, QMessageBox::Question);
    botoes.sort();
    QCOMPARE(botoes, (QStringList{"Não", "Sim"}));
    QCOMPARE(padrao, QStringLiteral("Não"));
  }

  // Last: once the seam is on it stays on for the process.
  void seamRespondeEAnota() {
    caixasDeTeste::ativa();
    caixasDeTeste::limpa();
    caixasDeTeste::enfileiraSenha(QStringLiteral("abc"));
    caixasDeTeste::enfileiraSenha(std::nullopt);
    caixasDeTeste::enfileiraResposta(true);
    caixasDeTeste::enfileiraResposta(false);
    const int antes = caixasMostradas();
    mostraMensagem(QStringLiteral("m"));
    mostraErro(QStringLiteral("e"));
    QCOMPARE(pedeSenha(QStringLiteral("T1")), std::optional<QString>(QStringLiteral("abc")));
    QCOMPARE(pedeSenha(QStringLiteral("T2")), std::nullopt);
    QCOMPARE(pedeSenha(QStringLiteral("T3")), std::nullopt); // none queued: Cancel
    QCOMPARE(perguntaSimNao(QStringLiteral("p1")), true);
    QCOMPARE(perguntaSimNao(QStringLiteral("p2")), false);
    QCOMPARE(perguntaSimNao(QStringLiteral("p3")), false); // none queued: Não
    using caixasDeTeste::TTipoCaixa;
    const QList<caixasDeTeste::TCaixaVista> esperado{{TTipoCaixa::mensagem, "m"},  {TTipoCaixa::erro, "e."},
                                                     {TTipoCaixa::senha, "T1"},    {TTipoCaixa::senha, "T2"},
                                                     {TTipoCaixa::senha, "T3"},    {TTipoCaixa::pergunta, "p1"},
                                                     {TTipoCaixa::pergunta, "p2"}, {TTipoCaixa::pergunta, "p3"}};
    QVERIFY(caixasDeTeste::vistas() == esperado);
    QCOMPARE(caixasMostradas(), antes + 5); // recorded boxes count like shown ones; password prompts never
    caixasDeTeste::enfileiraResposta(true);
    caixasDeTeste::limpa(); // the queue goes too
    QCOMPARE(perguntaSimNao(QStringLiteral("p4")), false);
    caixasDeTeste::limpa();
    QVERIFY(caixasDeTeste::vistas().isEmpty());
  }
};

QTEST_MAIN(TesteCaixas)
#include "TesteCaixas.moc"
