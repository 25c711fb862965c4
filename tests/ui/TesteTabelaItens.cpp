// The calculator's items table driven like a user, offscreen: cells typed with Tab, rows added, duplicated and
// removed by keys and buttons (the question answered through the box seam), blocks pasted from the clipboard, the
// limit of 990 items, the rates that follow the table, the spreads and the marks. Every box is recorded; a box that a
// test did not expect fails it.
#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "AmbienteJanela.h"
#include "AmbienteTeste.h"
#include "Caixas.h"
#include "TTabelaItens.h"

namespace {
using TLinhaTextos = QStringList; // the texts shown in one row, column by column

const QString msgLimite = QStringLiteral("A NF-e aceita no máximo 990 itens.");
const QString msgInformeProdutos = QStringLiteral("Informe o valor dos produtos.");
const QString msgInformeAliquota = QStringLiteral("Informe a alíquota.");

QString qs(std::string_view texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

QString origem(int codigo) {
  return QString::number(codigo) + QStringLiteral(" - ") + qs(textoOrigem(codigo));
}

QString perguntaRemocao(int item) {
  return QStringLiteral("pergunta: Remover o item %1? Os valores digitados nele serão perdidos.").arg(item);
}

// A row of the clipboard block: the cells given, tab-separated.
QString linhaColada(const QStringList& celulas) {
  return celulas.join(u'\t');
}
} // namespace

class TesteTabelaItens : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void estadoInicial();
  void digitaUmaLinhaComTab();
  void tabSaiDaTabelaNasPontas();
  void insereEDuplica();
  void removeLinha_data();
  void removeLinha();
  void colaTresLinhasComUmaCelulaRuim();
  void colaAPartirDaCelulaAtual();
  void origemColada_data();
  void origemColada();
  void limiteDe990Itens();
  void edicaoNaoRefazOModelo();
  void aliquotasSeguemATabela();
  void menuDeContexto_data();
  void menuDeContexto();
  void novoDestinoSubstituiAsDigitadas();
  void rateioMostradoComoCalculado();
  void marcasDoCalculo();
  void separadorDecimalNovo();

private:
  QTableView* tbl() const { return tabela_->tabela(); }
  TModeloItens* modelo() const { return tabela_->modelo(); }
  QString texto(int linha, int coluna) const { return modelo()->index(linha, coluna).data().toString(); }
  TLinhaTextos textosDaLinha(int linha) const;
  TMarcaCelula marca(int linha, int coluna) const {
    return static_cast<TMarcaCelula>(modelo()->index(linha, coluna).data(TModeloItens::papelMarca).toInt());
  }
  QString dica(int linha, int coluna) const { return modelo()->index(linha, coluna).data(Qt::ToolTipRole).toString(); }
  QString textoAcessivel(int linha, int coluna) const;
  // Types into the focused control one key at a time, as the focus moves from the grid into its editor.
  void digita(const QString& texto);
  void tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), tecla, modificadores);
  }
  // The cell chosen and its text typed over, ended with Enter.
  void digitaCelula(int linha, int coluna, const QString& texto);
  void cola(const QString& texto);
  QAbstractButton* botao(const char* nome) const { return tabela_->findChild<QAbstractButton*>(QLatin1String(nome)); }

  std::unique_ptr<TAmbienteTeste> ambiente_;
  std::unique_ptr<QWidget> janela_; // a field before and after the table, as in the window
  TTabelaItens* tabela_ = nullptr;
  QLineEdit* edtAntes_ = nullptr;
  QLineEdit* edtDepois_ = nullptr;
};

void TesteTabelaItens::initTestCase() {
  defineTituloAplicacao(QStringLiteral("Calculadora DIFAL — cálculo detalhado"));
  caixasDeTeste::ativa();
}

void TesteTabelaItens::init() {
  ambiente_ = std::make_unique<TAmbienteTeste>();
  caixasDeTeste::limpa();
  QApplication::clipboard()->clear();
  janela_ = std::make_unique<QWidget>();
  auto* coluna = new QVBoxLayout(janela_.get());
  edtAntes_ = new QLineEdit(janela_.get());
  edtAntes_->setObjectName(QStringLiteral("edtAntes"));
  tabela_ = new TTabelaItens(janela_.get());
  edtDepois_ = new QLineEdit(janela_.get());
  edtDepois_->setObjectName(QStringLiteral("edtDepois"));
  coluna->addWidget(edtAntes_);
  coluna->addWidget(tabela_);
  coluna->addWidget(edtDepois_);
  janela_->resize(1200, 500);
  janela_->show();
  QApplication::setActiveWindow(janela_.get());
  janela_->activateWindow();
  QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
  QVERIFY(QApplication::activeWindow() == janela_.get());
  tbl()->setFocus();
}

void TesteTabelaItens::cleanup() {
  janela_.reset();
  QApplication::clipboard()->clear();
  const QStringList inesperadas = caixasVistas();
  ambiente_.reset();
  QCOMPARE(inesperadas, QStringList());
}

TLinhaTextos TesteTabelaItens::textosDaLinha(int linha) const {
  TLinhaTextos textos;
  for (int coluna = 0; coluna < quantidadeColunasItens; ++coluna)
    textos << texto(linha, coluna);
  return textos;
}

QString TesteTabelaItens::textoAcessivel(int linha, int coluna) const {
  QAccessibleInterface* grade = QAccessible::queryAccessibleInterface(tbl());
  if (!grade || !grade->tableInterface())
    return QStringLiteral("<sem interface de tabela>");
  QAccessibleInterface* celula = grade->tableInterface()->cellAt(linha, coluna);
  return celula ? celula->text(QAccessible::Name) : QStringLiteral("<sem célula>");
}

void TesteTabelaItens::digita(const QString& texto) {
  for (const QChar c : texto)
    QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

void TesteTabelaItens::digitaCelula(int linha, int coluna, const QString& texto) {
  tabela_->selecionaCelula(linha, coluna);
  tbl()->setFocus();
  digita(texto);
  tecla(Qt::Key_Return);
  QCoreApplication::processEvents(); // Enter hands the editor's text over by a queued call
}

void TesteTabelaItens::cola(const QString& texto) {
  QApplication::clipboard()->setText(texto);
  tbl()->setFocus();
  tecla(Qt::Key_V, Qt::ControlModifier);
}

void TesteTabelaItens::estadoInicial() {
  QCOMPARE(modelo()->rowCount(), 1);
  QStringList titulos;
  for (int coluna = 0; coluna < modelo()->columnCount(); ++coluna)
    titulos << modelo()->headerData(coluna, Qt::Horizontal).toString();
  QCOMPARE(titulos, (QStringList{"Descrição", "Origem", "Produtos", "IPI", "Frete", "Seguro", "Outras despesas",
                                 "Desconto", "Alíquota interna", "FCP"}));
  QCOMPARE(textosDaLinha(0), (TLinhaTextos{"", origem(0), "", "", "", "", "", "", "", ""}));
  // waiting to be filled: said, with a sign, not marked as wrong
  QCOMPARE(marca(0, colProdutos), TMarcaCelula::pendente);
  QCOMPARE(dica(0, colProdutos), msgInformeProdutos);
  QCOMPARE(marca(0, colInterna), TMarcaCelula::pendente);
  QCOMPARE(dica(0, colFCP), msgInformeAliquota);
  QCOMPARE(marca(0, colFrete), TMarcaCelula::nenhuma);
  QVERIFY(!modelo()->index(0, colProdutos).data(Qt::DecorationRole).isNull());
  QVERIFY(modelo()->index(0, colProdutos).data(Qt::BackgroundRole).isNull());

  const std::vector<TItemLido> itens = tabela_->itens();
  QCOMPARE(itens.size(), 1u);
  QVERIFY(!itens[0].item);
  QVERIFY(!itens[0].temValores);
  QVERIFY(!tabela_->temValores());

  QCOMPARE(botao("btnAdicionarItem")->text(), QStringLiteral("&Adicionar item"));
  QCOMPARE(botao("btnDuplicarItem")->text(), QStringLiteral("D&uplicar item"));
  QCOMPARE(botao("btnRemoverItem")->text(), QStringLiteral("&Remover item"));
  QCOMPARE(tabela_->acaoUsarTabela()->text().remove(u'&'), QStringLiteral("Usar a alíquota da tabela"));
  QCOMPARE(tabela_->acaoUsarTabela()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
  QCOMPARE(textoAcessivel(0, colProdutos), QStringLiteral("Produtos: vazio. Informe o valor dos produtos."));
  QCOMPARE(textoAcessivel(0, colOrigem), QStringLiteral("Origem: ") + origem(0));
}

void TesteTabelaItens::digitaUmaLinhaComTab() {
  tabela_->defineAliquotasTabela(18 * umPorCento, 2 * umPorCento);
  QSignalSpy alterados(tabela_, &TTabelaItens::itensAlterados);
  tabela_->selecionaCelula(0, colDescricao);
  tbl()->setFocus();
  // typing starts the editing; Tab ends it and moves on, row by row
  const QStringList digitados{"Caneta azul", "1", "1000", "50,5", "10", "", "2.000", "1234,56", "20,5", ""};
  for (const QString& texto : digitados) {
    digita(texto);
    tecla(Qt::Key_Tab);
  }
  QCOMPARE(textosDaLinha(0), (TLinhaTextos{"Caneta azul", origem(1), "1.000,00", "50,50", "10,00", "", "2.000,00",
                                           "1.234,56", "20,50", "2,00"}));
  QVERIFY(alterados.count() >= 8);
  QCOMPARE(marca(0, colInterna), TMarcaCelula::difereDaTabela);
  QCOMPARE(marca(0, colFCP), TMarcaCelula::nenhuma); // left as the table gave it

  const std::vector<TItemLido> itens = tabela_->itens();
  QCOMPARE(itens.size(), 1u);
  QCOMPARE(itens[0].descricao, QStringLiteral("Caneta azul"));
  QVERIFY(itens[0].temValores);
  QVERIFY(itens[0].item);
  const TItemDetalhado& item = *itens[0].item;
  QCOMPARE(item.origem, 1);
  QCOMPARE(item.produtos, 100000);
  QCOMPARE(item.ipi, 5050);
  QCOMPARE(item.frete, 1000);
  QCOMPARE(item.seguro, 0);
  QCOMPARE(item.outras, 200000);
  QCOMPARE(item.desconto, 123456);
  QCOMPARE(item.pICMSUFDest, 205000);
  QCOMPARE(item.pFCPUFDest, 2 * umPorCento);

  // typing over a cell replaces its text, as in a spreadsheet
  digitaCelula(0, colProdutos, QStringLiteral("7"));
  QCOMPARE(texto(0, colProdutos), QStringLiteral("7,00"));
  // a text that does not read stays as typed, marked with the core's reason
  digitaCelula(0, colFrete, QStringLiteral("1,2,3"));
  QCOMPARE(texto(0, colFrete), QStringLiteral("1,2,3"));
  QCOMPARE(marca(0, colFrete), TMarcaCelula::invalida);
  QCOMPARE(dica(0, colFrete), qs(leValorMonetario("1,2,3", ',').erro));
  QVERIFY(!tabela_->itens()[0].item);
}

void TesteTabelaItens::tabSaiDaTabelaNasPontas() {
  QVERIFY(modelo()->insereLinha(1));
  QSignalSpy linhas(tabela_, &TTabelaItens::linhaAtual);
  tabela_->selecionaCelula(0, colFCP);
  tbl()->setFocus();
  tecla(Qt::Key_Tab); // from the row's last cell to the next row's first
  QCOMPARE(tbl()->currentIndex(), modelo()->index(1, colDescricao));
  QCOMPARE(linhas.count(), 1);
  QCOMPARE(linhas.takeFirst().at(0).toInt(), 1);
  tecla(Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(tbl()->currentIndex(), modelo()->index(0, colFCP));

  // past the last cell Tab goes on to the next control, before the first Shift+Tab to the one before (the row
  // buttons above the grid)
  tabela_->selecionaCelula(1, colFCP);
  tbl()->setFocus();
  tecla(Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), edtDepois_);
  tabela_->selecionaCelula(0, colDescricao);
  tbl()->setFocus();
  tecla(Qt::Key_Tab, Qt::ShiftModifier);
  QCOMPARE(QApplication::focusWidget(), botao("btnRemoverItem"));
  tecla(Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), tbl());
}

void TesteTabelaItens::insereEDuplica() {
  tabela_->defineAliquotasTabela(18 * umPorCento, 2 * umPorCento);
  digitaCelula(0, colDescricao, QStringLiteral("A"));
  digitaCelula(0, colProdutos, QStringLiteral("100"));
  digitaCelula(0, colFCP, QStringLiteral("1"));
  tbl()->setFocus();
  tecla(Qt::Key_Insert);
  QCOMPARE(modelo()->rowCount(), 2);
  QCOMPARE(tbl()->currentIndex().row(), 1);
  QCOMPARE(textosDaLinha(1), (TLinhaTextos{"", origem(0), "", "", "", "", "", "", "18,00", "2,00"}));
  digitaCelula(1, colDescricao, QStringLiteral("B"));

  // Insert adds after the current row, not at the end
  tabela_->selecionaCelula(0, colProdutos);
  tecla(Qt::Key_Insert);
  QCOMPARE(modelo()->rowCount(), 3);
  QCOMPARE(texto(1, colDescricao), QString());
  QCOMPARE(texto(2, colDescricao), QStringLiteral("B"));

  // Ctrl+D copies the row below it, its typed rate too, and goes to the copy
  tabela_->selecionaCelula(0, colProdutos);
  tecla(Qt::Key_D, Qt::ControlModifier);
  QCOMPARE(modelo()->rowCount(), 4);
  QCOMPARE(tbl()->currentIndex(), modelo()->index(1, colProdutos));
  QCOMPARE(textosDaLinha(1), textosDaLinha(0));
  QVERIFY(modelo()->aliquotaDigitada(1, colFCP));
  QCOMPARE(marca(1, colFCP), TMarcaCelula::difereDaTabela);

  // the buttons do the same
  QTest::mouseClick(botao("btnDuplicarItem"), Qt::LeftButton);
  QCOMPARE(modelo()->rowCount(), 5);
  QCOMPARE(texto(2, colDescricao), QStringLiteral("A"));
  QTest::mouseClick(botao("btnAdicionarItem"), Qt::LeftButton);
  QCOMPARE(modelo()->rowCount(), 6);
  QCOMPARE(tbl()->currentIndex().row(), 3);
  QCOMPARE(QApplication::focusWidget(), tbl()); // back in the grid for typing
  QCOMPARE(texto(5, colDescricao), QStringLiteral("B"));
}

void TesteTabelaItens::removeLinha_data() {
  QTest::addColumn<int>("linhas");     // rows before; the one removed is the second when there are two
  QTest::addColumn<QString>("digita"); // typed in the row removed, column Produtos ("" for nothing)
  QTest::addColumn<bool>("digitaAliquota");
  QTest::addColumn<bool>("resposta"); // queued for the question
  QTest::addColumn<bool>("perguntou");
  QTest::addColumn<int>("linhasDepois");
  QTest::addColumn<QString>("produtosDepois"); // Produtos of the row left where the removed one was

  QTest::newRow("vazia: sai sem pergunta") << 2 << "" << false << false << false << 1 << "";
  QTest::newRow("com valor, Não: fica") << 2 << "10" << false << false << true << 2 << "10,00";
  QTest::newRow("com valor, Sim: sai") << 2 << "10" << false << true << true << 1 << "";
  QTest::newRow("só a alíquota digitada: pergunta") << 2 << "" << true << true << true << 1 << "";
  QTest::newRow("a única linha, Sim: limpa") << 1 << "10" << false << true << true << 1 << "";
  QTest::newRow("a única linha, Não: fica") << 1 << "10" << false << false << true << 1 << "10,00";
}

void TesteTabelaItens::removeLinha() {
  QFETCH(int, linhas);
  QFETCH(QString, digita);
  QFETCH(bool, digitaAliquota);
  QFETCH(bool, resposta);
  QFETCH(bool, perguntou);
  QFETCH(int, linhasDepois);
  QFETCH(QString, produtosDepois);
  tabela_->defineAliquotasTabela(18 * umPorCento, 2 * umPorCento);
  if (linhas == 2) {
    digitaCelula(0, colProdutos, QStringLiteral("5"));
    QVERIFY(modelo()->insereLinha(1));
  }
  const int alvo = linhas - 1;
  if (!digita.isEmpty())
    digitaCelula(alvo, colProdutos, digita);
  if (digitaAliquota)
    digitaCelula(alvo, colInterna, QStringLiteral("12"));
  // rates filled by the table are not values typed
  QCOMPARE(modelo()->linhaTemValores(alvo), !digita.isEmpty() || digitaAliquota);
  caixasDeTeste::enfileiraResposta(resposta);

  tabela_->selecionaCelula(alvo, colDescricao);
  tbl()->setFocus();
  tecla(Qt::Key_Delete);
  QCOMPARE(caixasVistas(), perguntou ? QStringList{perguntaRemocao(alvo + 1)} : QStringList());
  caixasDeTeste::limpa();
  QCOMPARE(modelo()->rowCount(), linhasDepois);
  QCOMPARE(texto(std::min(alvo, linhasDepois - 1), colProdutos),
           linhasDepois < linhas ? (linhas == 2 ? QStringLiteral("5,00") : QString()) : produtosDepois);
  if (linhas == 1) // cleared, it follows the table again
    QCOMPARE(texto(0, colInterna), QStringLiteral("18,00"));
}

void TesteTabelaItens::colaTresLinhasComUmaCelulaRuim() {
  tabela_->defineAliquotasTabela(18 * umPorCento, 2 * umPorCento);
  QSignalSpy avisos(tabela_, &TTabelaItens::aviso);
  QSignalSpy alterados(tabela_, &TTabelaItens::itensAlterados);
  const QString bloco =
      linhaColada({"Caderno", "0", "1.000,00", "", "10", "", "", "5", "", ""}) + QStringLiteral("\r\n") +
      linhaColada({"Lápis", origem(1), "2x", "1,5", "", "", "", "", "20", "1"}) + QStringLiteral("\r\n") +
      linhaColada({"\"Régua\t30 cm\"", "2", "300", "", "", "", "", "", "", ""}) + QStringLiteral("\r\n");
  tabela_->selecionaCelula(0, 0);
  cola(bloco);
  QCOMPARE(modelo()->rowCount(), 3);
  QCOMPARE(alterados.count(), 1); // one change for the whole block

  QCOMPARE(textosDaLinha(0),
           (TLinhaTextos{"Caderno", origem(0), "1.000,00", "", "10,00", "", "", "5,00", "18,00", "2,00"}));
  QCOMPARE(textosDaLinha(1), (TLinhaTextos{"Lápis", origem(1), "2x", "1,50", "", "", "", "", "20,00", "1,00"}));
  QCOMPARE(textosDaLinha(2), (TLinhaTextos{"Régua\t30 cm", origem(2), "300,00", "", "", "", "", "", "18,00", "2,00"}));
  // the bad cell keeps its text and says why: a sign, a colour, the reason on hovering and for a screen reader
  const QString motivo = qs(leValorMonetario("2x", ',').erro);
  QVERIFY(!motivo.isEmpty());
  QCOMPARE(marca(1, colProdutos), TMarcaCelula::invalida);
  QCOMPARE(dica(1, colProdutos), motivo);
  QVERIFY(!modelo()->index(1, colProdutos).data(Qt::DecorationRole).isNull());
  QVERIFY(!modelo()->index(1, colProdutos).data(Qt::BackgroundRole).isNull());
  QCOMPARE(textoAcessivel(1, colProdutos), QStringLiteral("Produtos: 2x. ") + motivo);
  // pasted rates are typed ones
  QCOMPARE(marca(1, colInterna), TMarcaCelula::difereDaTabela);

  const std::vector<TItemLido> itens = tabela_->itens();
  QCOMPARE(itens.size(), 3u);
  QVERIFY(itens[0].item && itens[2].item);
  QVERIFY(!itens[1].item);
  QCOMPARE(itens[0].item->produtos, 100000);
  QCOMPARE(itens[0].item->frete, 1000);
  QCOMPARE(itens[0].item->desconto, 500);
  QCOMPARE(itens[0].item->pICMSUFDest, 18 * umPorCento);
  QCOMPARE(itens[2].item->origem, 2);
  QCOMPARE(itens[2].item->produtos, 30000);
  // said once in the status line, no box
  QCOMPARE(avisos.count(), 1);
  QCOMPARE(avisos.at(0).at(0).toString(), QStringLiteral("1 célula colada não pôde ser lida: veja a marcada."));
  QCOMPARE(tabela_->rotuloAviso()->text(), avisos.at(0).at(0).toString());

  // corrected by typing: the mark goes
  digitaCelula(1, colProdutos, QStringLiteral("2"));
  QCOMPARE(marca(1, colProdutos), TMarcaCelula::nenhuma);
  QVERIFY(tabela_->itens()[1].item);
}

void TesteTabelaItens::colaAPartirDaCelulaAtual() {
  tabela_->defineAliquotasTabela(18 * umPorCento, 2 * umPorCento);
  digitaCelula(0, colDescricao, QStringLiteral("Primeiro"));
  tabela_->selecionaCelula(0, colProdutos);
  // two columns from Produtos, the rows added as needed; a column past FCP is dropped and said
  cola(QStringLiteral("100\t7\n200\t8\n"));
  QCOMPARE(modelo()->rowCount(), 2);
  QCOMPARE(textosDaLinha(0), (TLinhaTextos{"Primeiro", origem(0), "100,00", "7,00", "", "", "", "", "18,00", "2,00"}));
  QCOMPARE(textosDaLinha(1), (TLinhaTextos{"", origem(0), "200,00", "8,00", "", "", "", "", "18,00", "2,00"}));
  QCOMPARE(tabela_->rotuloAviso()->text(), QString());

  tabela_->selecionaCelula(1, colFCP);
  cola(QStringLiteral("3\t99"));
  QCOMPARE(texto(1, colFCP), QStringLiteral("3,00"));
  QCOMPARE(tabela_->rotuloAviso()->text(), QStringLiteral("As colunas além de FCP foram ignoradas."));
}

void TesteTabelaItens::origemColada_data() {
  QTest::addColumn<QString>("colado");
  QTest::addColumn<int>("codigo"); // -1: does not read
  QTest::newRow("código") << "1" << 1;
  QTest::newRow("código e texto") << origem(1) << 1;
  QTest::newRow("código, traço, outro texto") << "8 - Nacional" << 8;
  QTest::newRow("o texto oficial sozinho") << qs(textoOrigem(3)) << 3;
  QTest::newRow("vazia: a padrão") << "" << 0;
  QTest::newRow("9") << "9" << -1;
  QTest::newRow("12") << "12" << -1;
  QTest::newRow("além de um int") << "99999999999" << -1;
  QTest::newRow("palavra") << "importada" << -1;
  QTest::newRow("código e lixo") << "1x" << -1;
}

void TesteTabelaItens::origemColada() {
  QFETCH(QString, colado);
  QFETCH(int, codigo);
  tabela_->selecionaCelula(0, colDescricao);
  cola(QStringLiteral("x\t") + colado + QStringLiteral("\t100"));
  const std::vector<TItemLido> itens = tabela_->itens();
  if (codigo < 0) {
    QCOMPARE(texto(0, colOrigem), colado);
    QCOMPARE(marca(0, colOrigem), TMarcaCelula::invalida);
    QCOMPARE(dica(0, colOrigem), QStringLiteral("A origem é um código de 0 a 8."));
    QVERIFY(!itens[0].item);
    QVERIFY(itens[0].temValores);
    return;
  }
  QCOMPARE(texto(0, colOrigem), origem(codigo));
  QCOMPARE(marca(0, colOrigem), TMarcaCelula::nenhuma);
  QCOMPARE(modelo()->index(0, colOrigem).data(Qt::EditRole).toInt(), codigo);
}

void TesteTabelaItens::limiteDe990Itens() {
  QSignalSpy avisos(tabela_, &TTabelaItens::aviso);
  QStringList linhas;
  for (int i = 1; i <= 995; ++i)
    linhas << linhaColada({QStringLiteral("item %1").arg(i), "0", QString::number(i)});
  tabela_->selecionaCelula(0, 0);
  cola(linhas.join(u'\n'));
  QCOMPARE(modelo()->rowCount(), maximoItens);
  QCOMPARE(texto(989, colDescricao), QStringLiteral("item 990"));
  QCOMPARE(avisos.count(), 1);
  QCOMPARE(avisos.takeFirst().at(0).toString(),
           QStringLiteral("A NF-e aceita no máximo 990 itens: 5 linha(s) colada(s) ficaram de fora."));

  // by key and by button, refused with the reason in the status line, said once however often it is tried
  tabela_->selecionaCelula(500, colProdutos);
  tbl()->setFocus();
  tecla(Qt::Key_Insert);
  tecla(Qt::Key_D, Qt::ControlModifier);
  QTest::mouseClick(botao("btnAdicionarItem"), Qt::LeftButton);
  QCOMPARE(modelo()->rowCount(), maximoItens);
  QCOMPARE(tabela_->rotuloAviso()->text(), msgLimite);
  QCOMPARE(avisos.count(), 1);
  QCOMPARE(avisos.takeFirst().at(0).toString(), msgLimite);
  QCOMPARE(tabela_->itens().size(), std::size_t(maximoItens));

  // one removed, one more fits again and the reason goes
  caixasDeTeste::enfileiraResposta(true);
  tbl()->setFocus();
  tecla(Qt::Key_Delete);
  QCOMPARE(caixasVistas(), QStringList{perguntaRemocao(501)});
  QCOMPARE(modelo()->rowCount(), maximoItens - 1);
  QCOMPARE(tabela_->rotuloAviso()->text(), QString());
  tecla(Qt::Key_Insert);
  QCOMPARE(modelo()->rowCount(), maximoItens);
}

// A cell typed in a full table tells the view about that cell only.
void TesteTabelaItens::edicaoNaoRefazOModelo() {
  tabela_->defineAliquotasTabela(18 * umPorCento, 2 * umPorCento);
  QStringList linhas;
  for (int i = 0; i < maximoItens; ++i)
    linhas << QStringLiteral("1");
  tabela_->selecionaCelula(0, colProdutos);
  cola(linhas.join(u'\n'));
  QCOMPARE(modelo()->rowCount(), maximoItens);
  QSignalSpy refeito(modelo(), &QAbstractItemModel::modelReset);
  QSignalSpy arranjo(modelo(), &QAbstractItemModel::layoutChanged);
  QSignalSpy mudancas(modelo(), &QAbstractItemModel::dataChanged);
  digitaCelula(700, colIPI, QStringLiteral("3"));
  QCOMPARE(refeito.count(), 0);
  QCOMPARE(arranjo.count(), 0);
  QCOMPARE(mudancas.count(), 1);
  QCOMPARE(mudancas.at(0).at(0).value<QModelIndex>(), modelo()->index(700, colIPI));
  QCOMPARE(mudancas.at(0).at(1).value<QModelIndex>(), modelo()->index(700, colIPI));
  QCOMPARE(texto(700, colIPI), QStringLiteral("3,00"));
  const std::vector<TItemLido> itens = tabela_->itens();
  QVERIFY(itens[700].item);
  QCOMPARE(itens[700].item->ipi, 300);
}

void TesteTabelaItens::aliquotasSeguemATabela() {
  QVERIFY(modelo()->insereLinha(1));
  tabela_->defineAliquotasTabela(19 * umPorCento, 1 * umPorCento);
  QCOMPARE(texto(0, colInterna), QStringLiteral("19,00"));
  QCOMPARE(texto(1, colFCP), QStringLiteral("1,00"));
  QCOMPARE(marca(0, colInterna), TMarcaCelula::nenhuma);

  // a rate typed over the table's: kept, marked, and the table's figure on hovering
  digitaCelula(0, colInterna, QStringLiteral("12"));
  QCOMPARE(texto(0, colInterna), QStringLiteral("12,00"));
  QCOMPARE(marca(0, colInterna), TMarcaCelula::difereDaTabela);
  QCOMPARE(dica(0, colInterna), QStringLiteral("Difere da tabela (19,00)"));
  QVERIFY(!modelo()->index(0, colInterna).data(Qt::DecorationRole).isNull());
  QCOMPARE(textoAcessivel(0, colInterna), QStringLiteral("Alíquota interna: 12,00. Difere da tabela (19,00)"));

  // a new date: the following rows follow, the typed rate stays
  tabela_->defineAliquotasTabela(205000, 1 * umPorCento);
  QCOMPARE(texto(0, colInterna), QStringLiteral("12,00"));
  QCOMPARE(dica(0, colInterna), QStringLiteral("Difere da tabela (20,50)"));
  QCOMPARE(texto(1, colInterna), QStringLiteral("20,50"));
  QCOMPARE(tabela_->itens()[1].item.has_value(), false); // Produtos still empty
  digitaCelula(1, colProdutos, QStringLiteral("10"));
  QVERIFY(tabela_->itens()[1].item);
  QCOMPARE(tabela_->itens()[1].item->pICMSUFDest, 205000);
  QCOMPARE(tabela_->itens()[0].item.has_value(), false);

  // back to the table: Ctrl+T on the cell
  tabela_->selecionaCelula(0, colInterna);
  tbl()->setFocus();
  tecla(Qt::Key_T, Qt::ControlModifier);
  QCOMPARE(texto(0, colInterna), QStringLiteral("20,50"));
  QCOMPARE(marca(0, colInterna), TMarcaCelula::nenhuma);
  QVERIFY(!modelo()->aliquotaDigitada(0, colInterna));

  // and by the menu's action, from any cell of the row: both its rates
  digitaCelula(1, colInterna, QStringLiteral("7"));
  digitaCelula(1, colFCP, QStringLiteral("0"));
  tabela_->selecionaCelula(1, colDescricao);
  tabela_->acaoUsarTabela()->trigger();
  QCOMPARE(texto(1, colInterna), QStringLiteral("20,50"));
  QCOMPARE(texto(1, colFCP), QStringLiteral("1,00"));

  // typed as the table's own figure, or emptied: it follows the table
  digitaCelula(0, colFCP, QStringLiteral("1"));
  QVERIFY(!modelo()->aliquotaDigitada(0, colFCP));
  digitaCelula(0, colFCP, QStringLiteral("3"));
  QVERIFY(modelo()->aliquotaDigitada(0, colFCP));
  tabela_->selecionaCelula(0, colFCP);
  tbl()->setFocus();
  tecla(Qt::Key_F2);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
  tecla(Qt::Key_Backspace);
  tecla(Qt::Key_Return);
  QCoreApplication::processEvents();
  QVERIFY(!modelo()->aliquotaDigitada(0, colFCP));
  QCOMPARE(texto(0, colFCP), QStringLiteral("1,00"));

  // no figure in the table: an empty rate is refused
  tabela_->defineAliquotasTabela(std::nullopt, 1 * umPorCento);
  QCOMPARE(texto(1, colInterna), QString());
  QCOMPARE(marca(1, colInterna), TMarcaCelula::pendente);
  QCOMPARE(dica(1, colInterna), msgInformeAliquota);
  QVERIFY(!tabela_->itens()[1].item);
}

void TesteTabelaItens::menuDeContexto_data() {
  QTest::addColumn<int>("coluna"); // where the menu is opened, on a row with a typed internal rate
  QTest::addColumn<bool>("digitada");
  QTest::addColumn<bool>("usarHabilitada");
  QTest::newRow("na alíquota digitada") << int(colInterna) << true << true;
  QTest::newRow("em outra célula da linha") << int(colProdutos) << true << true;
  QTest::newRow("na alíquota da tabela") << int(colFCP) << false << false;
}

// The menu of a cell, opened as a right click does and answered by the keyboard (its access key).
void TesteTabelaItens::menuDeContexto() {
  QFETCH(int, coluna);
  QFETCH(bool, digitada);
  QFETCH(bool, usarHabilitada);
  tabela_->defineAliquotasTabela(18 * umPorCento, 2 * umPorCento);
  if (digitada)
    digitaCelula(0, colInterna, QStringLiteral("12"));
  tabela_->selecionaCelula(0, coluna);
  QStringList textos;
  bool habilitada = false;
  QTimer::singleShot(0, this, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu);
    for (QAction* acao : menu->actions()) {
      if (acao->isSeparator())
        continue;
      textos << acao->text().remove(u'&');
      if (acao == tabela_->acaoUsarTabela())
        habilitada = acao->isEnabled();
    }
    if (habilitada)
      QTest::keyClick(menu, Qt::Key_T);
    else
      menu->close();
  });
  emit tbl()->customContextMenuRequested(tbl()->visualRect(modelo()->index(0, coluna)).center());
  QCOMPARE(textos,
           (QStringList{"Colar", "Usar a alíquota da tabela", "Adicionar item", "Duplicar item", "Remover item"}));
  QCOMPARE(habilitada, usarHabilitada);
  QCOMPARE(texto(0, colInterna), QStringLiteral("18,00"));
  QVERIFY(!modelo()->aliquotaDigitada(0, colInterna));
  QVERIFY(tabela_->acaoUsarTabela()->isEnabled()); // its key works again after the menu
}

void TesteTabelaItens::novoDestinoSubstituiAsDigitadas() {
  tabela_->defineAliquotasTabela(18 * umPorCento, 2 * umPorCento);
  tabela_->selecionaCelula(0, 0);
  cola(linhaColada({"a", "0", "10", "", "", "", "", "", "12", ""}) + u'\n' +
       linhaColada({"b", "0", "10", "", "", "", "", "", "", ""}) + u'\n' +
       linhaColada({"c", "0", "10", "", "", "", "", "", "25", "0"}) + u'\n' +
       linhaColada({"d", "0", "10", "", "", "", "", "", "17", ""}));
  QVERIFY(modelo()->aliquotaDigitada(0, colInterna));
  QVERIFY(!modelo()->aliquotaDigitada(1, colInterna));
  // rows a and c lose what was typed; d's typed 17 is the new figure itself
  QCOMPARE(tabela_->substituiAliquotasTabela(17 * umPorCento, 1 * umPorCento), 2);
  for (int linha = 0; linha < 4; ++linha) {
    QCOMPARE(texto(linha, colInterna), QStringLiteral("17,00"));
    QCOMPARE(texto(linha, colFCP), QStringLiteral("1,00"));
    QVERIFY(!modelo()->aliquotaDigitada(linha, colInterna));
    QVERIFY(!modelo()->aliquotaDigitada(linha, colFCP));
  }
  // a destination without an FCP figure leaves the typed FCP to the user
  digitaCelula(2, colFCP, QStringLiteral("2"));
  QCOMPARE(tabela_->substituiAliquotasTabela(18 * umPorCento, std::nullopt), 0);
  QCOMPARE(texto(2, colFCP), QStringLiteral("2,00"));
  QCOMPARE(texto(0, colFCP), QString());
  QCOMPARE(marca(0, colFCP), TMarcaCelula::pendente);
}

void TesteTabelaItens::rateioMostradoComoCalculado() {
  tabela_->defineAliquotasTabela(18 * umPorCento, 2 * umPorCento);
  tabela_->selecionaCelula(0, 0);
  cola(linhaColada({"a", "0", "100", "", "10"}) + u'\n' + linhaColada({"b", "0", "200", "", ""}) + u'\n' +
       linhaColada({"c", "0", "300", "", "x"}));
  QCOMPARE(marca(2, colFrete), TMarcaCelula::invalida);
  QVERIFY(!tabela_->itens()[2].item);

  // what the window sets is not told back to it
  QSignalSpy alterados(tabela_, &TTabelaItens::itensAlterados);
  tabela_->mostraRateio(colFrete, std::vector<TCentavos>{1000, 2000, 3000});
  tabela_->defineAliquotasTabela(17 * umPorCento, 2 * umPorCento);
  tabela_->marcaCelula(0, colProdutos, QStringLiteral("motivo"));
  tabela_->limpaMarcasDoCalculo();
  QCOMPARE(alterados.count(), 0);
  QCOMPARE(texto(0, colFrete), QStringLiteral("10,00"));
  QCOMPARE(texto(1, colFrete), QStringLiteral("20,00"));
  QCOMPARE(texto(2, colFrete), QStringLiteral("30,00"));
  for (int linha = 0; linha < 3; ++linha) {
    const QModelIndex celula = modelo()->index(linha, colFrete);
    QCOMPARE(marca(linha, colFrete), TMarcaCelula::rateada);
    QVERIFY(!(celula.flags() & Qt::ItemIsEditable));
    QVERIFY(celula.data(Qt::FontRole).value<QFont>().italic());
    QVERIFY(!celula.data(Qt::BackgroundRole).isNull());
  }
  // the hidden typed text does not stop the item from reading; the parts are what it reads
  const std::vector<TItemLido> rateados = tabela_->itens();
  QVERIFY(rateados[2].item);
  QVERIFY(rateados[1].item);
  QCOMPARE(rateados[1].item->frete, 2000);
  // typing does not reach a computed cell
  tabela_->selecionaCelula(1, colFrete);
  tbl()->setFocus();
  digita(QStringLiteral("9"));
  tecla(Qt::Key_Return);
  QCOMPARE(texto(1, colFrete), QStringLiteral("20,00"));
  // nor does a paste, which says so
  tabela_->selecionaCelula(0, colIPI);
  cola(QStringLiteral("1\t777"));
  QCOMPARE(texto(0, colIPI), QStringLiteral("1,00"));
  QCOMPARE(texto(0, colFrete), QStringLiteral("10,00"));
  QCOMPARE(tabela_->rotuloAviso()->text(),
           QStringLiteral("As colunas rateadas pela nota não receberam os valores colados."));

  // fewer parts than rows (a refused spread gives none): blank, still computed
  tabela_->mostraRateio(colFrete, std::vector<TCentavos>{});
  QCOMPARE(texto(0, colFrete), QString());
  QCOMPARE(marca(0, colFrete), TMarcaCelula::rateada);

  // typed per item again: the texts as they were
  tabela_->mostraRateio(colFrete, std::nullopt);
  QCOMPARE(texto(0, colFrete), QStringLiteral("10,00"));
  QCOMPARE(texto(1, colFrete), QString());
  QCOMPARE(texto(2, colFrete), QStringLiteral("x"));
  QCOMPARE(marca(2, colFrete), TMarcaCelula::invalida);
  QVERIFY(modelo()->index(1, colFrete).flags() & Qt::ItemIsEditable);
  QVERIFY(!modelo()->index(1, colFrete).data(Qt::FontRole).value<QFont>().italic());
  digitaCelula(1, colFrete, QStringLiteral("4"));
  QVERIFY(tabela_->itens()[1].item);
  QCOMPARE(tabela_->itens()[1].item->frete, 400);
}

void TesteTabelaItens::marcasDoCalculo() {
  tabela_->defineAliquotasTabela(18 * umPorCento, 2 * umPorCento);
  digitaCelula(0, colProdutos, QStringLiteral("100"));
  digitaCelula(0, colDesconto, QStringLiteral("200"));
  const QString motivo = qs(mensagemRecusa(TRecusaDetalhada::baseNaoPositiva));
  tabela_->marcaCelula(0, colDesconto, motivo);
  QCOMPARE(marca(0, colDesconto), TMarcaCelula::invalida);
  QCOMPARE(dica(0, colDesconto), motivo);
  QCOMPARE(textoAcessivel(0, colDesconto), QStringLiteral("Desconto: 200,00. ") + motivo);
  // the window's mark does not stop the row from reading: the window decides what it refuses
  QVERIFY(tabela_->itens()[0].item);
  // it moves with its row
  tabela_->selecionaCelula(0, 0);
  tbl()->setFocus();
  QVERIFY(modelo()->insereLinha(0));
  QCOMPARE(marca(1, colDesconto), TMarcaCelula::invalida);
  tabela_->limpaMarcasDoCalculo();
  QCOMPARE(marca(1, colDesconto), TMarcaCelula::nenhuma);
  QCOMPARE(dica(1, colDesconto), QString());
}

void TesteTabelaItens::separadorDecimalNovo() {
  tabela_->defineAliquotasTabela(205000, 2 * umPorCento);
  digitaCelula(0, colProdutos, QStringLiteral("1234,5"));
  digitaCelula(0, colIPI, QStringLiteral("1,5"));
  QCOMPARE(texto(0, colIPI), QStringLiteral("1,50"));
  digitaCelula(0, colFrete, QStringLiteral("1,234.5"));
  QCOMPARE(marca(0, colFrete), TMarcaCelula::invalida);
  // the texts follow the new separator; what did not read is read again with it
  defineSeparador('.');
  QCOMPARE(texto(0, colProdutos), QStringLiteral("1,234.50"));
  QCOMPARE(texto(0, colInterna), QStringLiteral("20.50"));
  QCOMPARE(texto(0, colFrete), QStringLiteral("1,234.50"));
  QCOMPARE(marca(0, colFrete), TMarcaCelula::nenhuma);
  QVERIFY(tabela_->itens()[0].item);
  QCOMPARE(tabela_->itens()[0].item->frete, 123450);
  QCOMPARE(tabela_->itens()[0].item->produtos, 123450);
}

QTEST_MAIN(TesteTabelaItens)
#include "TesteTabelaItens.moc"
