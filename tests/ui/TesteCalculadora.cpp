// The detailed calculator's window driven like a user, over real encrypted rate tables: the public examples typed
// into the items table, a note of three items with note-level amounts spread over them, every value and the copy
// texts read back from the clipboard, the method choice, the rates, the typed date, the refusals, the window's size
// on small screens and its closing. Every box is recorded; a box that a test did not expect fails it.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "AmbienteJanela.h"
#include "AmbienteTeste.h"
#include "Caixas.h"
#include "ConfiguracaoBuild.h"
#include "TSession.h"
#include "TTabelaItens.h"
#include "UCalculoDetalhado.h"
#include "UCamposGrupo.h"
#include "UCentraJanela.h"
#include "UDicasMetodo.h"
#include "UEstados.h"
#include "UFrmCalculadora.h"
#include "UNotaDetalhada.h"
#include "UTabelaCifrada.h"
#include "UTabelasAliquotas.h"
#include "UTextoQt.h"
#include "UTextosCopia.h"
#include "UTraducoes.h"
#include "UValorDecimal.h"

using namespace nota;

namespace {
using TTextos = QMap<QString, QString>;          // object name (without its prefix) -> text
using TCelulas = QList<std::pair<int, QString>>; // one item's cells typed, in this order: column -> text

const QColor corDeErro(0xa0, 0x00, 0x00);
const QString msgOperacaoInterna = QStringLiteral("Operação interna: não há DIFAL.");
const QString msgAntesDaPartilha = QStringLiteral("A partilha do DIFAL começou em 01/01/2016.");
const QString msgSemDifal = QStringLiteral("A alíquota interna não é maior que a interestadual: não há DIFAL.");
const QString msgCorrija = QStringLiteral("Corrija os campos marcados para ver o cálculo.");
const QString perguntaFechar = QStringLiteral("pergunta: Fechar a calculadora? Os itens digitados serão perdidos.");

// A field's controls are named after its tag: vBCUFDest gives edtVBCUFDest.
QString nomeDoCampo(std::string_view tag) {
  QString nome = qs(tag);
  nome[0] = nome[0].toUpper();
  return nome;
}

nfe::TVigencia vigencia(const QString& uf, nfe::TData inicio, std::optional<nfe::TData> fim, double interna,
                        double fcp) {
  nfe::TVigencia v;
  v.uf = uf.toStdString();
  v.inicio = inicio;
  v.fim = fim;
  v.interna = std::llround(interna * umPorCento);
  v.fcp = std::llround(fcp * umPorCento);
  v.lei = "Lei de teste";
  v.fonte = "fonte de teste";
  v.confianca = "alta";
  return v;
}

// AL's general rate as it went: 17 until 2023-03-31, 19 until 2026-03-31, 20.5 since.
const QList<TLinhaVigenciaTabela> vigenciasAlagoas{
    {vigencia(QStringLiteral("AL"), {2016, 1, 1}, nfe::TData{2023, 3, 31}, 17, 0), {}},
    {vigencia(QStringLiteral("AL"), {2023, 4, 1}, nfe::TData{2026, 3, 31}, 19, 0), {}},
    {vigencia(QStringLiteral("AL"), {2026, 4, 1}, std::nullopt, 20.5, 0), {}},
};

// Writes the dated table into pasta with the table writer: each state that has both of today's figures, in force
// since 2016 at those figures, unless the extra rows given are that state's.
void gravaVigencias(const QString& pasta, const TTabelasTeste& tabelas, const QList<TLinhaVigenciaTabela>& outras = {},
                    const QString& senha = QString::fromLatin1(configuracaoBuild::senhaTabelas)) {
  QList<TLinhaVigenciaTabela> linhas = outras;
  const auto temOutras = [&](const QString& uf) {
    return std::any_of(outras.begin(), outras.end(),
                       [&](const TLinhaVigenciaTabela& l) { return l.vigencia.uf == uf.toStdString(); });
  };
  for (const TLinhaTabela& icms : tabelas.icms)
    for (const TLinhaTabela& fcp : tabelas.fcp)
      if (fcp.uf == icms.uf && icms.valor && !temOutras(icms.uf))
        linhas.append({vigencia(icms.uf, {2016, 1, 1}, std::nullopt, *icms.valor, fcp.valor.value_or(0)), {}});
  gravaTabelaVigencias(QDir(pasta).filePath(tabelasAliquotas::arquivoVigencia), linhas, senha);
}

// Today's tables with AL at 20.5 and no FCP, as the rest of the fixture.
TTabelasTeste tabelasComAlagoas() {
  TTabelasTeste tabelas = tabelasPadrao();
  tabelas.fcp.removeIf([](const TLinhaTabela& l) { return l.uf == QLatin1String("AL"); });
  tabelas.fcp << TLinhaTabela{QStringLiteral("AL"), 0.0};
  tabelas.icms << TLinhaTabela{QStringLiteral("AL"), 20.5};
  return tabelas;
}

// The width in which a line edit draws its text: the style's contents rectangle less Qt's inner margins (2 pixels a
// side) and the text margins.
int larguraDoTexto(const QLineEdit& campo) {
  QStyleOptionFrame opcao;
  opcao.initFrom(&campo);
  opcao.rect = campo.contentsRect();
  opcao.lineWidth = campo.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opcao, &campo);
  opcao.midLineWidth = 0;
  opcao.state |= QStyle::State_Sunken;
  opcao.features = QStyleOptionFrame::None;
  const QRect conteudo = campo.style()->subElementRect(QStyle::SE_LineEditContents, &opcao, &campo);
  const QMargins margens = campo.textMargins();
  return conteudo.width() - 2 * 2 - margens.left() - margens.right();
}

} // namespace

class TesteCalculadora : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void janela();
  void painelFeitoDaTabelaDeCampos();
  void cresceComAFonte();
  void rotulosENomesAcessiveis_data();
  void rotulosENomesAcessiveis();
  void teclasDeAcessoUnicas();
  void ordemDeTabulacao();
  void atalhosDasColunas();
  void exemplos_data();
  void exemplos();
  void notaDeTresItens();
  void arredondamentoDaNotaInteira_data();
  void arredondamentoDaNotaInteira();
  void acrescimoDaNotaVoltaAoItem();
  void descontoDaNotaMaiorQueItens();
  void copiaCadaValor();
  void copiaAvisada();
  void textosDeCopia();
  void metodoVisivelEEscolhidoPeloUsuario();
  void aliquotasDaTabelaEditaveis();
  void novoDestinoSubstituiAsDigitadas();
  void formataAoSair();
  void recusasNaJanela_data();
  void recusasNaJanela();
  void semDifal();
  void tabelasAusentes();
  void senhaCanceladaNaoPerguntaDeNovo();
  void senhaDigitadaAbreATabela();
  void fecha_data();
  void fecha();
  void dataDigitada_data();
  void dataDigitada();
  void dataDoCalendario();
  void aliquotasDaDataDeEmissao_data();
  void aliquotasDaDataDeEmissao();
  void aliquotasSeguemAData();
  void semTabelaPorDataUsaAsDeHoje_data();
  void semTabelaPorDataUsaAsDeHoje();
  void senhaDigitadaAbreAsAliquotasPorData();
  void maiorValorInteiroNoMenorTamanho();
  void cabeNaTela();
  void tamanhoNaTela_data();
  void tamanhoNaTela();

private:
  template <typename T> T* controle(const QString& nome) const {
    T* achado = janela_->findChild<T*>(nome);
    if (!achado)
      qWarning("controle ausente: %s", qPrintable(nome));
    return achado;
  }
  QLineEdit* campo(const QString& nome) const { return controle<QLineEdit>(QStringLiteral("edt") + nome); }
  QString texto(const QString& nome) const { return campo(nome)->text(); }
  QString nota(const QString& nome) const { return controle<QLabel>(QStringLiteral("lblErro") + nome)->text(); }
  QColor corDaNota(const QString& nome) const {
    return controle<QLabel>(QStringLiteral("lblErro") + nome)->palette().color(QPalette::WindowText);
  }
  QString mensagem() const { return controle<QLabel>(QStringLiteral("lblMensagem"))->text(); }
  QString aviso() const { return controle<QLabel>(QStringLiteral("lblAviso"))->text(); }
  QString avisoTabelas() const { return controle<QLabel>(QStringLiteral("lblAvisoTabelas"))->text(); }
  QString nomeDoFoco() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : ""; }
  TTabelaItens* tabela() const { return janela_->tabelaItens(); }
  QTableView* grade() const { return tabela()->tabela(); }
  QString celula(int linha, int coluna) const { return tabela()->modelo()->index(linha, coluna).data().toString(); }
  TMarcaCelula marcaDaCelula(int linha, int coluna) const {
    return static_cast<TMarcaCelula>(tabela()->modelo()->index(linha, coluna).data(TModeloItens::papelMarca).toInt());
  }
  QString motivoDaCelula(int linha, int coluna) const {
    return tabela()->modelo()->index(linha, coluna).data(Qt::ToolTipRole).toString();
  }

  bool abreJanela();
  void escolhe(const char* lista, const QString& uf);
  void digita(const QString& nome, const QString& texto); // replaces the field's text by typing
  // The item's cell chosen and typed over, one key at a time, ended with Enter.
  void digitaCelula(int linha, int coluna, const QString& texto);
  void digitaItem(int linha, const TCelulas& celulas);
  void adicionaItem();
  void selecionaItem(int linha);
  void tecla(Qt::Key tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), tecla, modificadores);
  }
  QString copiaDe(const QString& botao);
  void defineAno(int ano) { ambiente_->defineAgora(QDateTime(QDate(ano, 6, 15), QTime(10, 30))); }

  std::unique_ptr<TAmbienteTeste> ambiente_; // the tables lie in its executable's folder
  std::unique_ptr<TfrmCalculadora> janela_;
};

void TesteCalculadora::initTestCase() {
  defineTituloAplicacao(QStringLiteral("Calculadora DIFAL — cálculo detalhado"));
  caixasDeTeste::ativa();
  QVERIFY(carregaTraducoesQt());
}

void TesteCalculadora::init() {
  ambiente_ = std::make_unique<TAmbienteTeste>();
  QVERIFY(ambiente_->tmp.isValid());
  defineAno(2024);
  TTabelasTeste tabelas = tabelasPadrao();
  tabelas.fcp << TLinhaTabela{QStringLiteral("MT"), 0.0};
  tabelas.icms << TLinhaTabela{QStringLiteral("MT"), 17.0};
  gravaTabelas(ambiente_->programa, tabelas);
  gravaVigencias(ambiente_->programa, tabelas);
  caixasDeTeste::limpa();
  QApplication::clipboard()->clear();
}

void TesteCalculadora::cleanup() {
  janela_.reset();
  Session.Close();
  QApplication::clipboard()->clear();
  const QStringList inesperadas = caixasVistas();
  ambiente_.reset();
  QCOMPARE(inesperadas, QStringList());
}

bool TesteCalculadora::abreJanela() {
  janela_ = std::make_unique<TfrmCalculadora>();
  janela_->show();
  QApplication::setActiveWindow(janela_.get());
  janela_->activateWindow();
  return QTest::qWaitForWindowExposed(janela_.get()) && QApplication::activeWindow() == janela_.get();
}

void TesteCalculadora::escolhe(const char* lista, const QString& uf) {
  auto* cbx = controle<QComboBox>(QLatin1String(lista));
  cbx->setCurrentIndex(cbx->findText(uf));
}

void TesteCalculadora::digita(const QString& nome, const QString& texto) {
  QLineEdit* edt = campo(nome);
  edt->setFocus(Qt::TabFocusReason);
  edt->selectAll();
  QTest::keyClick(edt, Qt::Key_Delete);
  QTest::keyClicks(edt, texto);
}

void TesteCalculadora::digitaCelula(int linha, int coluna, const QString& texto) {
  tabela()->selecionaCelula(linha, coluna);
  grade()->setFocus();
  // the first key opens the cell's editor, which takes the focus and the rest
  for (const QChar c : texto)
    QTest::keyClicks(QApplication::focusWidget(), QString(c));
  tecla(Qt::Key_Return);
  QCoreApplication::processEvents(); // Enter hands the editor's text over by a queued call
}

void TesteCalculadora::digitaItem(int linha, const TCelulas& celulas) {
  for (const auto& [coluna, texto] : celulas)
    digitaCelula(linha, coluna, texto);
}

void TesteCalculadora::adicionaItem() {
  QTest::mouseClick(controle<QPushButton>(QStringLiteral("btnAdicionarItem")), Qt::LeftButton);
}

void TesteCalculadora::selecionaItem(int linha) {
  tabela()->selecionaCelula(linha, colDescricao);
}

QString TesteCalculadora::copiaDe(const QString& botao) {
  QApplication::clipboard()->clear();
  auto* btn = janela_->findChild<QAbstractButton*>(botao);
  if (!btn || !btn->isEnabled())
    return QStringLiteral("<botão %1 ausente ou desabilitado>").arg(botao);
  QTest::mouseClick(btn, Qt::LeftButton);
  return QApplication::clipboard()->text();
}

void TesteCalculadora::janela() {
  QVERIFY(abreJanela());
  QCOMPARE(janela_->windowTitle(), QStringLiteral("Calculadora DIFAL — cálculo detalhado"));
  QVERIFY(!janela_->windowIcon().isNull());
  // a 1024×768 screen holds it without scroll bars with the default font
  QVERIFY2(
      janela_->minimumSizeHint().width() <= 1024 && janela_->minimumSizeHint().height() <= 715,
      qPrintable(
          QStringLiteral("%1×%2").arg(janela_->minimumSizeHint().width()).arg(janela_->minimumSizeHint().height())));
  QVERIFY(janela_->layout() != nullptr);

  QStringList ufs;
  for (std::string_view uf : UFs)
    ufs << qs(uf);
  for (const char* nome : {"cbxUFRem", "cbxUFDest"}) {
    auto* lista = controle<QComboBox>(QLatin1String(nome));
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i)
      itens << lista->itemText(i);
    QCOMPARE(itens, ufs);
    QCOMPARE(lista->currentIndex(), -1);
  }
  QCOMPARE(texto(QStringLiteral("Emissao")), QStringLiteral("15/06/2024"));
  QVERIFY(controle<QRadioButton>(QStringLiteral("rdbPorFora"))->isChecked());
  QVERIFY(!controle<QRadioButton>(QStringLiteral("rdbPorDentro"))->isChecked());
  for (const char* botao : {"btnCopiarCampos", "btnCopiarTodosItens", "btnCopiarInfCompl"})
    QVERIFY2(!controle<QPushButton>(QLatin1String(botao))->isEnabled(), botao);
  QCOMPARE(nomeDoFoco(), QStringLiteral("cbxUFRem"));
  // one item to type, its origin national; its products waiting to be filled: said, not marked as wrong
  QCOMPARE(tabela()->quantidadeItens(), 1);
  QCOMPARE(celula(0, colOrigem), QStringLiteral("0 - ") + qs(textoOrigem(0)));
  QCOMPARE(marcaDaCelula(0, colProdutos), TMarcaCelula::pendente);
  QCOMPARE(motivoDaCelula(0, colProdutos), QStringLiteral("Informe o valor dos produtos."));
  for (const char* nota : {"Frete", "Seguro", "Outras", "Desconto"})
    QVERIFY(!campo(QLatin1String(nota))->property("invalido").toBool());
  QCOMPARE(mensagem(), QStringLiteral("Escolha a UF do remetente e a do destinatário."));
  QCOMPARE(controle<QGroupBox>(QStringLiteral("grpResultados"))->title(),
           QStringLiteral("Grupo ICMSUFDest da NF-e e ICMS próprio do item 1"));
}

// The result panel's rows and the totals' come from the core's one table of fields: a tag and a caption per field,
// in its order, each value named for a screen reader by both.
void TesteCalculadora::painelFeitoDaTabelaDeCampos() {
  QVERIFY(abreJanela());
  const auto linhaDe = [](QWidget* w) {
    auto* grade = qobject_cast<QGridLayout*>(w->parentWidget()->layout());
    int linha = -1, coluna, vao, largura;
    if (grade)
      grade->getItemPosition(grade->indexOf(w), &linha, &coluna, &vao, &largura);
    return linha;
  };
  int anterior = -1;
  for (const TCampoGrupo& c : camposGrupo()) {
    const QString nome = nomeDoCampo(c.tag);
    QCOMPARE(controle<QLabel>(QStringLiteral("lblTag") + nome)->text(), qs(c.tag));
    QCOMPARE(controle<QLabel>(QStringLiteral("lbl") + nome)->text(), qs(c.legenda));
    QCOMPARE(campo(nome)->accessibleName(), qs(c.legenda) + QStringLiteral(" (") + qs(c.tag) + u')');
    QCOMPARE(controle<QToolButton>(QStringLiteral("btnCopia") + nome)->accessibleName(),
             QStringLiteral("Copiar ") + qs(c.tag) + QStringLiteral(": ") + qs(c.legenda));
    QVERIFY(campo(nome)->isReadOnly());
    const int linha = linhaDe(campo(nome));
    QVERIFY2(linha > anterior, qPrintable(nome)); // in the table's order
    QCOMPARE(linhaDe(controle<QLabel>(QStringLiteral("lblTag") + nome)), linha);
    anterior = linha;
  }
  for (const char* tag : {"vFCPUFDest", "vICMSUFDest", "vICMSUFRemet", "vNF"}) {
    const QString nome = QStringLiteral("Total") + nomeDoCampo(tag);
    QCOMPARE(controle<QLabel>(QStringLiteral("lblTag") + nome)->text(), QLatin1String(tag));
    QCOMPARE(controle<QLabel>(QStringLiteral("lbl") + nome)->text(), qs(campoGrupo(tag)->legenda));
  }
}

void TesteCalculadora::cresceComAFonte() {
  const QFont antes = QApplication::font();
  QFont maior = antes;
  maior.setPointSizeF(antes.pointSizeF() * 1.5);
  QApplication::setFont(maior);
  const bool aberta = abreJanela();
  QApplication::setFont(antes); // the window keeps the font it was made with
  QVERIFY(aberta);
  // the window fits its screen (the offscreen one is small for this font): what it cannot show, it scrolls
  QVERIFY(janela_->width() <= janela_->screen()->availableGeometry().width());
  // every caption and button whole: the layout gave each what its text needs
  for (const QLabel* rotulo : janela_->findChildren<QLabel*>())
    if (!rotulo->wordWrap() && !rotulo->text().isEmpty() &&
        rotulo->sizePolicy().horizontalPolicy() != QSizePolicy::Ignored)
      QVERIFY2(rotulo->width() >= rotulo->minimumSizeHint().width(), qPrintable(rotulo->objectName()));
  for (const QAbstractButton* botao : janela_->findChildren<QAbstractButton*>())
    if (botao->isVisibleTo(janela_.get()))
      QVERIFY2(botao->width() >= botao->minimumSizeHint().width(), qPrintable(botao->objectName()));
}

void TesteCalculadora::rotulosENomesAcessiveis_data() {
  QTest::addColumn<QString>("rotulo");
  QTest::addColumn<QString>("controle");
  QTest::addColumn<QString>("texto");
  const std::tuple<const char*, const char*, const char*> linhas[] = {
      {"lblUFRem", "cbxUFRem", "UF do remetente"},
      {"lblUFDest", "cbxUFDest", "UF do destinatário"},
      {"lblDataEmissao", "edtEmissao", "Data de emissão"},
      {"lblFrete", "edtFrete", "Frete"},
      {"lblSeguro", "edtSeguro", "Seguro"},
      {"lblOutras", "edtOutras", "Outras despesas"},
      {"lblDesconto", "edtDesconto", "Desconto"},
  };
  for (const auto& [rotulo, controle, texto] : linhas)
    QTest::newRow(controle) << rotulo << controle << QString::fromUtf8(texto);
}

void TesteCalculadora::rotulosENomesAcessiveis() {
  QFETCH(QString, rotulo);
  QFETCH(QString, controle);
  QFETCH(QString, texto);
  QVERIFY(abreJanela());
  auto* lbl = this->controle<QLabel>(rotulo);
  QVERIFY(lbl->text().contains(u'&')); // an access key
  QCOMPARE(lbl->text().remove(u'&'), texto);
  QCOMPARE(lbl->buddy(), this->controle<QWidget>(controle));
  QCOMPARE(this->controle<QWidget>(controle)->accessibleName(), texto);
}

// No two controls answer the same Alt+letter: captions, buttons, and the keys that take the keyboard to a column of
// the items table.
void TesteCalculadora::teclasDeAcessoUnicas() {
  QVERIFY(abreJanela());
  QMap<QKeySequence, QStringList> donos;
  const auto guarda = [&](const QString& texto, const QString& dono) {
    const QKeySequence tecla = QKeySequence::mnemonic(texto);
    if (!tecla.isEmpty())
      donos[tecla] << dono;
  };
  for (const QLabel* rotulo : janela_->findChildren<QLabel*>())
    if (rotulo->buddy())
      guarda(rotulo->text(), rotulo->objectName());
  for (const QAbstractButton* botao : janela_->findChildren<QAbstractButton*>())
    guarda(botao->text(), botao->objectName());
  for (const QShortcut* atalho : janela_->findChildren<QShortcut*>())
    donos[atalho->key()] << QStringLiteral("atalho ") + atalho->key().toString();
  QStringList repetidas;
  for (auto i = donos.cbegin(); i != donos.cend(); ++i)
    if (i.value().size() > 1)
      repetidas << i.key().toString() + QStringLiteral(": ") + i.value().join(u',');
  QCOMPARE(repetidas, QStringList());
  // today's keys that still fit
  for (const char* tecla : {"Alt+R", "Alt+D", "Alt+E", "Alt+B", "Alt+M", "Alt+F", "Alt+G", "Alt+T", "Alt+N", "Alt+C",
                            "Alt+X", "Alt+H", "Alt+P", "Alt+A", "Alt+S", "Alt+I"})
    QVERIFY2(donos.contains(QKeySequence(QLatin1String(tecla))), tecla);
}

void TesteCalculadora::ordemDeTabulacao() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("BA"));
  escolhe("cbxUFDest", QStringLiteral("MG"));
  digitaCelula(0, colProdutos, QStringLiteral("1000"));
  controle<QWidget>(QStringLiteral("cbxUFRem"))->setFocus(Qt::TabFocusReason);
  QStringList caminho{nomeDoFoco()};
  // inside the items table Tab goes from cell to cell, and leaves it after the last one
  for (int i = 0; i < 40 && caminho.size() < 18; ++i) {
    tecla(Qt::Key_Tab);
    if (caminho.last() != nomeDoFoco())
      caminho << nomeDoFoco();
  }
  QCOMPARE(caminho, QStringList({"cbxUFRem", "cbxUFDest", "edtEmissao", "btnCalendario", "rdbPorFora", "edtFrete",
                                 "edtSeguro", "edtOutras", "edtDesconto", "btnAdicionarItem", "btnDuplicarItem",
                                 "btnRemoverItem", "tblItens", "edtTotalVFCPUFDest", "btnCopiaTotalVFCPUFDest",
                                 "edtTotalVICMSUFDest", "btnCopiaTotalVICMSUFDest", "edtTotalVICMSUFRemet"}));
}

// The access keys of the fields that moved into the items table take the keyboard to that column of the selected
// item, ready to be typed over.
void TesteCalculadora::atalhosDasColunas() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  adicionaItem();
  selecionaItem(1);
  controle<QWidget>(QStringLiteral("cbxUFRem"))->setFocus();
  const std::pair<Qt::Key, int> atalhos[] = {{Qt::Key_P, colProdutos}, {Qt::Key_A, colInterna}, {Qt::Key_S, colFCP}};
  for (const auto& [letra, coluna] : atalhos) {
    tecla(letra, Qt::AltModifier);
    QCOMPARE(nomeDoFoco(), QStringLiteral("tblItens"));
    QCOMPARE(grade()->currentIndex(), tabela()->modelo()->index(1, coluna));
  }
  // typed straight away, as a user does after the key
  tecla(Qt::Key_P, Qt::AltModifier);
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
  QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("000"));
  tecla(Qt::Key_S, Qt::AltModifier); // leaving the cell by another key hands its text over
  QCOMPARE(celula(1, colProdutos), QStringLiteral("1.000,00"));
}

void TesteCalculadora::exemplos_data() {
  QTest::addColumn<QString>("rem");
  QTest::addColumn<QString>("dest");
  QTest::addColumn<int>("ano");
  QTest::addColumn<TCelulas>("celulas"); // typed into the one item, in this order
  QTest::addColumn<bool>("porDentro");
  QTest::addColumn<TTextos>("esperados");
  QTest::addColumn<QString>("informacoes");

  QTest::newRow("por fora, origem importada: 4%")
      << "SP"
      << "BA" << 2024 << TCelulas{{colOrigem, "1"}, {colProdutos, "1000"}, {colInterna, "18"}, {colFCP, "0"}} << false
      << TTextos{{"VBCUFDest", "1.000,00"},  {"VBCFCPUFDest", "1.000,00"}, {"PICMSInter", "4,00"},
                 {"PICMSUFDest", "18,00"},   {"PFCPUFDest", "0,00"},       {"PICMSInterPart", "100,00"},
                 {"DIFAL", "140,00"},        {"VICMSUFDest", "140,00"},    {"VICMSUFRemet", "0,00"},
                 {"VFCPUFDest", "0,00"},     {"VNF", "1.000,00"},          {"DiferencaValor", ""},
                 {"DiferencaPercentual", ""}}
      << "Valores totais do ICMS Interestadual: DIFAL da UF destino R$140,00 + FCP R$0,00; DIFAL da UF Origem "
         "R$0,00.";
  QTest::newRow("2018: frete, outras, IPI e desconto na base")
      << "BA"
      << "MG" << 2018 << TCelulas{{colProdutos, "845"}, {colFrete, "35"},   {colOutras, "80"}, {colIPI, "50"},
                                  {colDesconto, "10"},  {colInterna, "18"}, {colFCP, "2"}}
      << false << TTextos{{"VBCUFDest", "1.000,00"}, {"VBCFCPUFDest", "1.000,00"}, {"PICMSInter", "12,00"},
                          {"PICMSUFDest", "18,00"},  {"PFCPUFDest", "2,00"},       {"PICMSInterPart", "80,00"},
                          {"DIFAL", "60,00"},        {"VFCPUFDest", "20,00"},      {"VICMSUFDest", "48,00"},
                          {"VICMSUFRemet", "12,00"}, {"VNF", "1.000,00"}}
      << "Valores totais do ICMS Interestadual: DIFAL da UF destino R$48,00 + FCP R$20,00; DIFAL da UF Origem "
         "R$12,00.";
  QTest::newRow("por dentro, 7%")
      << "SP"
      << "MT" << 2024 << TCelulas{{colProdutos, "1000"}, {colInterna, "20,5"}, {colFCP, "2"}} << true
      << TTextos{{"VBCUFDest", "1.290,32"},
                 {"VBCFCPUFDest", "1.290,32"},
                 {"PICMSInter", "7,00"},
                 {"PICMSUFDest", "20,50"},
                 {"PFCPUFDest", "2,00"},
                 {"DIFAL", "174,19"},
                 {"VICMSUFDest", "174,19"},
                 {"VICMSUFRemet", "0,00"},
                 {"VFCPUFDest", "25,81"},
                 {"VICMS", "90,32"},
                 {"PICMS", "7,00"},
                 {"DiferencaValor", "39,19"},
                 {"DiferencaPercentual", "29,0296"}}
      << "Valores totais do ICMS Interestadual: DIFAL da UF destino R$174,19 + FCP R$25,81; DIFAL da UF Origem "
         "R$0,00.";
}

// A one-item note is typed as the single operation was: its group, and its totals the same figures.
void TesteCalculadora::exemplos() {
  QFETCH(QString, rem);
  QFETCH(QString, dest);
  QFETCH(int, ano);
  QFETCH(TCelulas, celulas);
  QFETCH(bool, porDentro);
  QFETCH(TTextos, esperados);
  QFETCH(QString, informacoes);
  defineAno(ano);
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", rem);
  escolhe("cbxUFDest", dest);
  if (porDentro)
    QTest::mouseClick(controle<QRadioButton>(QStringLiteral("rdbPorDentro")), Qt::LeftButton, {}, QPoint(5, 5));
  digitaItem(0, celulas);

  QCOMPARE(mensagem(), QString());
  for (auto i = esperados.cbegin(); i != esperados.cend(); ++i)
    QVERIFY2(texto(i.key()) == i.value(),
             qPrintable(i.key() + QStringLiteral(": ") + texto(i.key()) + QStringLiteral(" ≠ ") + i.value()));
  QVERIFY(janela_->resultado().has_value());
  QCOMPARE(texto(QStringLiteral("TotalVICMSUFDest")), esperados.value(QStringLiteral("VICMSUFDest")));
  QCOMPARE(texto(QStringLiteral("TotalVFCPUFDest")), esperados.value(QStringLiteral("VFCPUFDest")));
  QCOMPARE(copiaDe(QStringLiteral("btnCopiarInfCompl")), informacoes);
  const QString campos = qs(textoCopiaCampos(*janela_->resultado()));
  QCOMPARE(copiaDe(QStringLiteral("btnCopiarCampos")), campos);
  const QStringList todos = copiaDe(QStringLiteral("btnCopiarTodosItens")).split(u'\n');
  QCOMPARE(todos.mid(0, 14).join(u'\n'), QStringLiteral("nItem=1\n") + campos);
  QCOMPARE(todos.value(14), QStringLiteral("ICMSTot"));
  QCOMPARE(todos.size(), 19);
}

// SP to BA in 2018 (80% to the destination): items of 1.000,00 (IPI 50,00; its own freight 9,99, replaced), 300,00
// imported (its own discount 7,77, replaced) and 200,00 (its own other charges 1,00), all at 20,5% and 2%; the
// note's freight of 100,00 and discount of 15,00 spread over them by their products.
void TesteCalculadora::notaDeTresItens() {
  defineAno(2018);
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  adicionaItem();
  adicionaItem();
  QCOMPARE(tabela()->quantidadeItens(), 3);
  digitaItem(0,
             {{colDescricao, "Mesa"}, {colProdutos, "1000"}, {colIPI, "50"}, {colFrete, "9,99"}, {colInterna, "20,5"}});
  digitaItem(1,
             {{colOrigem, "1"}, {colProdutos, "300"}, {colSeguro, "5"}, {colDesconto, "7,77"}, {colInterna, "20,5"}});
  digitaItem(2, {{colProdutos, "200"}, {colOutras, "1"}, {colInterna, "20,5"}});
  digita(QStringLiteral("Frete"), QStringLiteral("100"));
  digita(QStringLiteral("Desconto"), QStringLiteral("15"));

  // each row shows its parts, computed and read-only; the items' own figures of those columns are not used
  const QStringList fretes{"66,67", "20,00", "13,33"};
  const QStringList descontos{"10,00", "3,00", "2,00"};
  for (int linha = 0; linha < 3; ++linha) {
    QCOMPARE(celula(linha, colFrete), fretes[linha]);
    QCOMPARE(celula(linha, colDesconto), descontos[linha]);
    QCOMPARE(marcaDaCelula(linha, colFrete), TMarcaCelula::rateada);
    QVERIFY(!(tabela()->modelo()->flags(tabela()->modelo()->index(linha, colDesconto)) & Qt::ItemIsEditable));
  }
  QCOMPARE(celula(1, colSeguro), QStringLiteral("5,00")); // typed per item: no note-level insurance

  // each item's group when it is selected
  const TTextos esperados[] = {
      {{"VBCUFDest", "1.106,67"},
       {"PICMSInter", "7,00"},
       {"DIFAL", "149,40"},
       {"VFCPUFDest", "22,13"},
       {"VICMSUFDest", "119,52"},
       {"VICMSUFRemet", "29,88"},
       {"VICMS", "77,47"},
       {"VNF", "1.106,67"},
       {"PICMSInterPart", "80,00"}},
      {{"VBCUFDest", "322,00"},
       {"PICMSInter", "4,00"},
       {"DIFAL", "53,13"},
       {"VFCPUFDest", "6,44"},
       {"VICMSUFDest", "42,50"},
       {"VICMSUFRemet", "10,63"},
       {"VICMS", "12,88"},
       {"VNF", "322,00"}},
      {{"VBCUFDest", "212,33"},
       {"PICMSInter", "7,00"},
       {"DIFAL", "28,66"},
       {"VFCPUFDest", "4,25"},
       {"VICMSUFDest", "22,93"},
       {"VICMSUFRemet", "5,73"},
       {"VICMS", "14,86"},
       {"VNF", "212,33"}},
  };
  for (int linha = 0; linha < 3; ++linha) {
    selecionaItem(linha);
    QCOMPARE(controle<QGroupBox>(QStringLiteral("grpResultados"))->title(),
             QStringLiteral("Grupo ICMSUFDest da NF-e e ICMS próprio do item %1").arg(linha + 1));
    for (auto i = esperados[linha].cbegin(); i != esperados[linha].cend(); ++i)
      QVERIFY2(texto(i.key()) == i.value(), qPrintable(QStringLiteral("item %1, ").arg(linha + 1) + i.key() +
                                                       QStringLiteral(": ") + texto(i.key())));
    QCOMPARE(copiaDe(QStringLiteral("btnCopiarCampos")),
             qs(textoCopiaCampos(janela_->nota()->itens[static_cast<std::size_t>(linha)].resultado)));
    QCOMPARE(janela_->avisoDeCopia(), QStringLiteral("Copiado: campos do item %1").arg(linha + 1));
  }

  // the totals are the sums of the items' rounded values
  QCOMPARE(texto(QStringLiteral("TotalVFCPUFDest")), QStringLiteral("32,82"));   // 22,13 + 6,44 + 4,25
  QCOMPARE(texto(QStringLiteral("TotalVICMSUFDest")), QStringLiteral("184,95")); // 119,52 + 42,50 + 22,93
  QCOMPARE(texto(QStringLiteral("TotalVICMSUFRemet")), QStringLiteral("46,24")); // 29,88 + 10,63 + 5,73
  QCOMPARE(texto(QStringLiteral("TotalVNF")), QStringLiteral("1.641,00"));
  QCOMPARE(copiaDe(QStringLiteral("btnCopiaTotalVICMSUFDest")), QStringLiteral("184,95"));
  QCOMPARE(copiaDe(QStringLiteral("btnCopiarInfCompl")),
           QStringLiteral("Valores totais do ICMS Interestadual: DIFAL da UF destino R$184,95 + FCP R$32,82; DIFAL "
                          "da UF Origem R$46,24."));
  QCOMPARE(copiaDe(QStringLiteral("btnCopiarTodosItens")), qs(textoCopiaTodosItens(*janela_->nota())));
  QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("nItem=1\nvBCUFDest=1106.67\n")));
  QVERIFY(QApplication::clipboard()->text().endsWith(
      QStringLiteral("ICMSTot\nvFCPUFDest=32.82\nvICMSUFDest=184.95\nvICMSUFRemet=46.24\nvNF=1641.00")));
  // the note's exact DIFAL, 231,195, rounds to 231,20 once: its 80% is 184,96, a cent above the sum
  QCOMPARE(controle<QLabel>(QStringLiteral("lblNotaInteira"))->text(),
           QStringLiteral("Arredondando a nota inteira de uma vez (como numa rejeição 798 a 800): vICMSUFDest 184,96 "
                          "(soma dos itens: 184,95)."));
}

void TesteCalculadora::arredondamentoDaNotaInteira_data() {
  QTest::addColumn<QString>("rem");
  QTest::addColumn<QString>("dest");
  QTest::addColumn<int>("ano");
  QTest::addColumn<bool>("porDentro");
  QTest::addColumn<QList<TCelulas>>("itens");
  QTest::addColumn<TTextos>("totais");
  QTest::addColumn<QString>("notaInteira");
  // 7% inside and between: no DIFAL, only the FCP. 2% of 100,25 is 2,005 -> 2,00 each; of 300,75, 6,015 -> 6,02.
  const TCelulas item{{colProdutos, "100,25"}, {colInterna, "7"}, {colFCP, "2"}};
  QTest::newRow("FCP abaixo da nota") << "SP"
                                      << "BA" << 2024 << false << QList<TCelulas>{item, item, item}
                                      << TTextos{{"TotalVFCPUFDest", "6,00"}, {"TotalVICMSUFDest", "0,00"}}
                                      << "Arredondando a nota inteira de uma vez (como numa rejeição 798 a 800): "
                                         "vFCPUFDest 6,02 (soma dos itens: 6,00).";
  // Por dentro BA -> SP in 2017 (60%), 17% + 2%: FCP 37,056 -> 37,06 against 24,69 + 12,36; DIFAL 92,64, 60% of it
  // 55,584 -> 55,58 and 37,06 to the sender, against 37,04 + 18,55 and 24,69 + 12,36.
  QTest::newRow("por dentro, os três diferem")
      << "BA"
      << "SP" << 2017 << true
      << QList<TCelulas>{{{colProdutos, "1000"}, {colInterna, "17"}, {colFCP, "2"}},
                         {{colProdutos, "500,77"}, {colInterna, "17"}, {colFCP, "2"}}}
      << TTextos{{"TotalVFCPUFDest", "37,05"}, {"TotalVICMSUFDest", "55,59"}, {"TotalVICMSUFRemet", "37,05"}}
      << "Arredondando a nota inteira de uma vez (como numa rejeição 798 a 800): vFCPUFDest 37,06 (soma dos itens: "
         "37,05); vICMSUFDest 55,58 (soma dos itens: 55,59); vICMSUFRemet 37,06 (soma dos itens: 37,05).";
  QTest::newRow("um item nunca difere") << "BA"
                                        << "SP" << 2017 << true
                                        << QList<TCelulas>{{{colProdutos, "500,77"}, {colInterna, "17"}, {colFCP, "2"}}}
                                        << TTextos{{"TotalVFCPUFDest", "12,36"}, {"TotalVICMSUFDest", "18,55"}}
                                        << QString();
}

void TesteCalculadora::arredondamentoDaNotaInteira() {
  QFETCH(QString, rem);
  QFETCH(QString, dest);
  QFETCH(int, ano);
  QFETCH(bool, porDentro);
  QFETCH(QList<TCelulas>, itens);
  QFETCH(TTextos, totais);
  QFETCH(QString, notaInteira);
  defineAno(ano);
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", rem);
  escolhe("cbxUFDest", dest);
  if (porDentro)
    QTest::mouseClick(controle<QRadioButton>(QStringLiteral("rdbPorDentro")), Qt::LeftButton, {}, QPoint(5, 5));
  for (int i = 0; i < itens.size(); ++i) {
    if (i > 0)
      adicionaItem();
    digitaItem(i, itens[i]);
  }
  QVERIFY(janela_->nota() && janela_->nota()->totais);
  for (auto i = totais.cbegin(); i != totais.cend(); ++i)
    QVERIFY2(texto(i.key()) == i.value(), qPrintable(i.key() + QStringLiteral(": ") + texto(i.key())));
  auto* lbl = controle<QLabel>(QStringLiteral("lblNotaInteira"));
  QCOMPARE(lbl->text(), notaInteira);
  QCOMPARE(lbl->isVisible(), !notaInteira.isEmpty());
  QVERIFY(lbl->wordWrap()); // shown whole however narrow the window
}

// A note-level amount emptied gives its column back to the items: their own figures, kept meanwhile, count again.
void TesteCalculadora::acrescimoDaNotaVoltaAoItem() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  digitaItem(0, {{colProdutos, "1000"}, {colFrete, "10"}});
  adicionaItem();
  digitaItem(1, {{colProdutos, "3000"}});
  digita(QStringLiteral("Frete"), QStringLiteral("40"));
  QCOMPARE(celula(0, colFrete), QStringLiteral("10,00"));
  QCOMPARE(celula(1, colFrete), QStringLiteral("30,00"));
  QCOMPARE(texto(QStringLiteral("TotalVNF")), QStringLiteral("4.040,00"));
  digita(QStringLiteral("Frete"), QString());
  QCOMPARE(marcaDaCelula(0, colFrete), TMarcaCelula::nenhuma);
  QCOMPARE(celula(0, colFrete), QStringLiteral("10,00"));
  QCOMPARE(celula(1, colFrete), QString());
  QCOMPARE(texto(QStringLiteral("TotalVNF")), QStringLiteral("4.010,00"));
  // a spread that cannot be made (no products to weigh it by) is said beside the note-level field
  digitaCelula(0, colProdutos, QStringLiteral("0"));
  digitaCelula(1, colProdutos, QStringLiteral("0"));
  digita(QStringLiteral("Seguro"), QStringLiteral("5"));
  QCOMPARE(nota(QStringLiteral("Seguro")), qs(mensagemRecusaRateio(TRecusaRateio::semProdutos)));
  QVERIFY(campo(QStringLiteral("Seguro"))->property("invalido").toBool());
  QCOMPARE(corDaNota(QStringLiteral("Seguro")), corDeErro);
  QCOMPARE(texto(QStringLiteral("TotalVNF")), QString());
}

// A note-level discount larger than what some items sell: said once beside it, naming every item it leaves without
// a sale, the items' own discount cells left alone.
void TesteCalculadora::descontoDaNotaMaiorQueItens() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  adicionaItem();
  adicionaItem();
  for (int linha = 0; linha < 3; ++linha)
    digitaCelula(linha, colProdutos, QStringLiteral("100"));
  const QString motivo = qs(mensagemRecusa(TRecusaDetalhada::baseNaoPositiva));
  digita(QStringLiteral("Desconto"), QStringLiteral("400")); // 133,33 off each 100,00: nothing left of any item
  QCOMPARE(nota(QStringLiteral("Desconto")), QStringLiteral("Itens 1, 2 e 3: ") + motivo);
  QCOMPARE(mensagem(), QStringLiteral("Item 1: ") + motivo);
  // 100,00 off each: the first still sells its IPI, the other two nothing
  digitaCelula(0, colIPI, QStringLiteral("50"));
  digita(QStringLiteral("Desconto"), QStringLiteral("300"));
  QCOMPARE(nota(QStringLiteral("Desconto")), QStringLiteral("Itens 2 e 3: ") + motivo);
  QCOMPARE(mensagem(), QStringLiteral("Item 2: ") + motivo);
  for (int linha = 0; linha < 3; ++linha)
    QCOMPARE(marcaDaCelula(linha, colDesconto), TMarcaCelula::rateada);
  selecionaItem(0);
  QVERIFY(janela_->resultado().has_value()); // the item that sells something has its group
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnCopiarTodosItens"))->isEnabled());
  // many items: the first few named, and how many more (each added after the last)
  for (int linha = 3; linha < 8; ++linha) {
    selecionaItem(linha - 1);
    adicionaItem();
  }
  for (int linha = 3; linha < 8; ++linha)
    digitaCelula(linha, colProdutos, QStringLiteral("100"));
  digita(QStringLiteral("Desconto"), QStringLiteral("800"));
  QCOMPARE(nota(QStringLiteral("Desconto")), QStringLiteral("Itens 2, 3, 4, 5, 6 e mais 2: ") + motivo);
  digita(QStringLiteral("Desconto"), QStringLiteral("100"));
  QCOMPARE(nota(QStringLiteral("Desconto")), QString());
  QVERIFY(!campo(QStringLiteral("Desconto"))->property("invalido").toBool());
  QCOMPARE(mensagem(), QString());
}

void TesteCalculadora::copiaCadaValor() {
  defineAno(2018);
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("BA"));
  escolhe("cbxUFDest", QStringLiteral("MG"));
  digitaCelula(0, colProdutos, QStringLiteral("1234567,8"));
  // the values as the NF-e module takes them: no grouping, the regional decimal separator
  const TTextos copias{{"VBCUFDest", "1234567,80"},  {"VBCFCPUFDest", "1234567,80"},
                       {"PFCPUFDest", "2,00"},       {"PICMSUFDest", "18,00"},
                       {"PICMSInter", "12,00"},      {"PICMSInterPart", "80,00"},
                       {"VFCPUFDest", "24691,36"},   {"VICMSUFDest", "59259,26"},
                       {"VICMSUFRemet", "14814,81"}, {"DIFAL", "74074,07"},
                       {"VBC", "1234567,80"},        {"PICMS", "12,00"},
                       {"VICMS", "148148,14"},       {"VNF", "1234567,80"},
                       {"TotalVNF", "1234567,80"},   {"TotalVICMSUFRemet", "14814,81"}};
  for (auto i = copias.cbegin(); i != copias.cend(); ++i)
    QCOMPARE(copiaDe(QStringLiteral("btnCopia") + i.key()), i.value());
  // por fora: no difference to show, nothing to copy there
  QVERIFY(!controle<QToolButton>(QStringLiteral("btnCopiaDiferencaValor"))->isEnabled());

  // a point as the regional decimal separator
  janela_.reset();
  defineSeparador('.');
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("BA"));
  escolhe("cbxUFDest", QStringLiteral("MG"));
  digitaCelula(0, colProdutos, QStringLiteral("1000.5"));
  QCOMPARE(texto(QStringLiteral("VBCUFDest")), QStringLiteral("1,000.50"));
  QCOMPARE(copiaDe(QStringLiteral("btnCopiaVBCUFDest")), QStringLiteral("1000.50"));
  QCOMPARE(copiaDe(QStringLiteral("btnCopiaPICMSUFDest")), QStringLiteral("18.00"));
}

// A copy is said in the window for a moment, where a screen reader reads it (the offscreen platform has no
// accessibility bridge to record the events sent with it).
void TesteCalculadora::copiaAvisada() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  digitaCelula(0, colProdutos, QStringLiteral("1000"));
  auto* lbl = controle<QLabel>(QStringLiteral("lblCopiado"));
  QVERIFY(!lbl->isVisible());
  QCOMPARE(copiaDe(QStringLiteral("btnCopiaVICMSUFDest")), QStringLiteral("110,00"));
  QCOMPARE(lbl->text(), QStringLiteral("Copiado: vICMSUFDest"));
  QVERIFY(lbl->isVisible());
  QAccessibleInterface* acessivel = QAccessible::queryAccessibleInterface(lbl);
  QVERIFY(acessivel);
  QCOMPARE(acessivel->text(QAccessible::Name), QStringLiteral("Copiado: vICMSUFDest"));
  QCOMPARE(copiaDe(QStringLiteral("btnCopiarInfCompl")).left(20), QStringLiteral("Valores totais do IC"));
  QCOMPARE(lbl->text(), QStringLiteral("Copiado: texto das Informações Complementares"));
  QCOMPARE(copiaDe(QStringLiteral("btnCopiarTodosItens")).left(7), QStringLiteral("nItem=1"));
  QCOMPARE(lbl->text(), QStringLiteral("Copiado: campos de todos os itens"));
  // the whole notice in view, beside the buttons
  QTRY_VERIFY(lbl->width() >= lbl->fontMetrics().horizontalAdvance(lbl->text()));
  QTRY_COMPARE_WITH_TIMEOUT(lbl->text(), QString(), 10000); // it goes by itself
  QVERIFY(!lbl->isVisible());
}

void TesteCalculadora::textosDeCopia() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("MT"));
  QTest::mouseClick(controle<QRadioButton>(QStringLiteral("rdbPorDentro")), Qt::LeftButton, {}, QPoint(5, 5));
  digitaItem(0, {{colProdutos, "1000"}, {colInterna, "20,5"}, {colFCP, "2"}});
  const QStringList linhas = copiaDe(QStringLiteral("btnCopiarCampos")).split(u'\n');
  // tag=value, a point as the decimal separator, whatever the regional one
  for (const char* esperada :
       {"vBCUFDest=1290.32", "vBCFCPUFDest=1290.32", "pFCPUFDest=2.00", "pICMSUFDest=20.50", "pICMSInter=7.00",
        "pICMSInterPart=100.00", "vFCPUFDest=25.81", "vICMSUFDest=174.19", "vICMSUFRemet=0.00"})
    QVERIFY2(linhas.contains(QString::fromUtf8(esperada)), qPrintable(linhas.join(u'|')));
}

void TesteCalculadora::metodoVisivelEEscolhidoPeloUsuario() {
  QVERIFY(abreJanela());
  auto* porFora = controle<QRadioButton>(QStringLiteral("rdbPorFora"));
  auto* porDentro = controle<QRadioButton>(QStringLiteral("rdbPorDentro"));
  QCOMPARE(porFora->text().remove(u'&'), QStringLiteral("Por fora — base única (NT 2015.003, padrão)"));
  QCOMPARE(porDentro->text().remove(u'&'), QStringLiteral("Por dentro — base única com o ICMS na própria base"));
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("MT"));
  QCOMPARE(controle<QLabel>(QStringLiteral("lblDicaMetodo"))->text(), qs(dicaMetodoDestino("MT")));
  digitaItem(0, {{colProdutos, "1000"}, {colInterna, "20,5"}, {colFCP, "2"}});
  QCOMPARE(texto(QStringLiteral("VBCUFDest")), QStringLiteral("1.000,00"));
  QCOMPARE(texto(QStringLiteral("DIFAL")), QStringLiteral("135,00"));

  // by the keyboard: the access key of por dentro
  tecla(Qt::Key_M, Qt::AltModifier);
  QTRY_VERIFY(porDentro->isChecked()); // an access key clicks after a short animation
  QCOMPARE(texto(QStringLiteral("VBCUFDest")), QStringLiteral("1.290,32"));
  QCOMPARE(texto(QStringLiteral("DiferencaValor")), QStringLiteral("39,19"));
  QCOMPARE(copiaDe(QStringLiteral("btnCopiaDiferencaValor")), QStringLiteral("39,19"));
  QCOMPARE(texto(QStringLiteral("DiferencaPercentual")),
           qs(formataPercentualExato(variacaoPercentual(17419, 13500), ',')));

  // the program never switches it: another destination, origin or value leaves the choice alone
  escolhe("cbxUFDest", QStringLiteral("BA"));
  digitaCelula(0, colOrigem, QStringLiteral("3"));
  digitaCelula(0, colProdutos, QStringLiteral("500"));
  QVERIFY(porDentro->isChecked());
  QCOMPARE(controle<QLabel>(QStringLiteral("lblDicaMetodo"))->text(), qs(dicaMetodoDestino("BA")));
  QCOMPARE(texto(QStringLiteral("PICMSInter")), QStringLiteral("4,00"));

  tecla(Qt::Key_B, Qt::AltModifier);
  QTRY_VERIFY(porFora->isChecked());
  QCOMPARE(texto(QStringLiteral("DiferencaValor")), QString());
  QCOMPARE(texto(QStringLiteral("DiferencaPercentual")), QString());
}

void TesteCalculadora::aliquotasDaTabelaEditaveis() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  QCOMPARE(celula(0, colInterna), QStringLiteral("18,00"));
  QCOMPARE(celula(0, colFCP), QStringLiteral("2,00"));
  QCOMPARE(avisoTabelas(), QString());
  digitaCelula(0, colProdutos, QStringLiteral("1000"));
  QCOMPARE(texto(QStringLiteral("DIFAL")), QStringLiteral("110,00"));

  // a product with its own rate: the cell says it differs from the table
  digitaCelula(0, colInterna, QStringLiteral("25,1234"));
  QCOMPARE(texto(QStringLiteral("PICMSUFDest")), QStringLiteral("25,1234"));
  QCOMPARE(texto(QStringLiteral("DIFAL")), QStringLiteral("181,23"));
  QCOMPARE(marcaDaCelula(0, colInterna), TMarcaCelula::difereDaTabela);
  QCOMPARE(motivoDaCelula(0, colInterna), QStringLiteral("Difere da tabela (18,00)"));
  digitaCelula(0, colFCP, QStringLiteral("0,5"));
  QCOMPARE(texto(QStringLiteral("VFCPUFDest")), QStringLiteral("5,00"));

  // back to the table's figures by the cell's key, and the results follow at once
  tabela()->selecionaCelula(0, colInterna);
  grade()->setFocus();
  tecla(Qt::Key_T, Qt::ControlModifier);
  QCOMPARE(celula(0, colInterna), QStringLiteral("18,00"));
  QCOMPARE(texto(QStringLiteral("DIFAL")), QStringLiteral("110,00"));
  tabela()->selecionaCelula(0, colFCP);
  tecla(Qt::Key_T, Qt::ControlModifier);
  QCOMPARE(celula(0, colFCP), QStringLiteral("2,00"));
  QCOMPARE(texto(QStringLiteral("VFCPUFDest")), QStringLiteral("20,00"));

  // a state the table lacks: the cells stay for the user, and the window says why
  escolhe("cbxUFDest", QStringLiteral("AC"));
  QVERIFY(avisoTabelas().contains(QStringLiteral("AC")));
  QCOMPARE(celula(0, colFCP), QString());
  QCOMPARE(motivoDaCelula(0, colFCP), QStringLiteral("Informe a alíquota."));
  QCOMPARE(mensagem(), msgCorrija);
}

// Another destination's figures replace every rate, typed ones too; the window says how many typed ones went.
void TesteCalculadora::novoDestinoSubstituiAsDigitadas() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  adicionaItem();
  adicionaItem();
  for (int linha = 0; linha < 3; ++linha)
    digitaCelula(linha, colProdutos, QStringLiteral("100"));
  digitaCelula(0, colInterna, QStringLiteral("25"));
  digitaCelula(2, colFCP, QStringLiteral("1"));
  QCOMPARE(aviso(), QString());
  escolhe("cbxUFDest", QStringLiteral("RJ"));
  QCOMPARE(aviso(), QStringLiteral("As alíquotas digitadas em 2 itens foram substituídas pelas da tabela."));
  for (int linha = 0; linha < 3; ++linha) {
    QCOMPARE(celula(linha, colInterna), QStringLiteral("20,00"));
    QCOMPARE(celula(linha, colFCP), QStringLiteral("2,00"));
  }
  digitaCelula(1, colInterna, QStringLiteral("19"));
  escolhe("cbxUFDest", QStringLiteral("MG"));
  QCOMPARE(aviso(), QStringLiteral("A alíquota digitada em 1 item foi substituída pela da tabela."));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  QCOMPARE(aviso(), QString());
}

void TesteCalculadora::formataAoSair() {
  QVERIFY(abreJanela());
  digita(QStringLiteral("Frete"), QStringLiteral("1234567,8"));
  digita(QStringLiteral("Outras"), QStringLiteral("35"));
  QCOMPARE(texto(QStringLiteral("Frete")), QStringLiteral("1.234.567,80"));
  digita(QStringLiteral("Seguro"), QStringLiteral("1,2,3"));
  tecla(Qt::Key_Tab);
  QCOMPARE(texto(QStringLiteral("Outras")), QStringLiteral("35,00"));
  QCOMPARE(texto(QStringLiteral("Seguro")), QStringLiteral("1,2,3")); // what does not read stays as typed
  QVERIFY(campo(QStringLiteral("Seguro"))->property("invalido").toBool());
  QCOMPARE(nota(QStringLiteral("Seguro")), qs(leValorMonetario("1,2,3", ',').erro));
  // money as people write it, in the core's reading
  digita(QStringLiteral("Desconto"), QStringLiteral("R$ 1145.00"));
  tecla(Qt::Key_Tab);
  QCOMPARE(texto(QStringLiteral("Desconto")), QStringLiteral("1.145,00"));
  digita(QStringLiteral("Desconto"), QStringLiteral("-5"));
  QCOMPARE(nota(QStringLiteral("Desconto")), QStringLiteral("O valor não pode ser negativo."));
  // the date without its slashes
  digita(QStringLiteral("Emissao"), QStringLiteral("10052019"));
  tecla(Qt::Key_Tab);
  QCOMPARE(texto(QStringLiteral("Emissao")), QStringLiteral("10/05/2019"));
}

void TesteCalculadora::recusasNaJanela_data() {
  QTest::addColumn<QString>("rem");
  QTest::addColumn<QString>("dest");
  QTest::addColumn<int>("coluna");    // the item's cell typed, or -1 for the note-level field
  QTest::addColumn<QString>("campo"); // the note-level field typed (when coluna is -1)
  QTest::addColumn<QString>("valor");
  QTest::addColumn<int>("colunaMarcada"); // -1: none, or the note-level field
  QTest::addColumn<QString>("motivo");    // on the cell or beside the field ("" for any non-empty one)
  QTest::addColumn<QString>("mensagemEsperada");
  QTest::addColumn<QString>("correcao"); // typed over the same place; the results come back

  const QString naoPositiva = qs(mensagemRecusa(TRecusaDetalhada::baseNaoPositiva));
  const QString semBase = qs(mensagemRecusa(TRecusaDetalhada::aliquotasPorDentro));
  QTest::newRow("mesma UF") << "BA"
                            << "BA" << int(colProdutos) << ""
                            << "1000" << -1 << "" << msgOperacaoInterna << "";
  QTest::newRow("valor ilegível numa célula") << "SP"
                                              << "BA" << int(colFrete) << ""
                                              << "12a" << int(colFrete) << "" << msgCorrija << "1";
  QTest::newRow("valor ilegível na nota") << "SP"
                                          << "BA" << -1 << "Frete"
                                          << "12a" << -1 << "" << msgCorrija << "1";
  QTest::newRow("alíquota acima de 100") << "SP"
                                         << "BA" << int(colInterna) << ""
                                         << "100,5" << int(colInterna) << "" << msgCorrija << "18";
  QTest::newRow("alíquota com cinco decimais") << "SP"
                                               << "BA" << int(colFCP) << ""
                                               << "2,00001" << int(colFCP) << "" << msgCorrija << "2";
  // the discount that leaves no sale is marked on the discount, with the whole reason
  QTest::newRow("desconto do item maior que a venda")
      << "SP"
      << "BA" << int(colDesconto) << ""
      << "1000" << int(colDesconto) << naoPositiva << naoPositiva << "10";
  QTest::newRow("desconto da nota maior que a venda") << "SP"
                                                      << "BA" << -1 << "Desconto"
                                                      << "1.500,00" << -1 << naoPositiva << naoPositiva << "10";
  QTest::newRow("por dentro sem base") << "SP"
                                       << "BA" << int(colInterna) << ""
                                       << "98" << int(colInterna) << semBase << semBase << "18";
}

void TesteCalculadora::recusasNaJanela() {
  QFETCH(QString, rem);
  QFETCH(QString, dest);
  QFETCH(int, coluna);
  QFETCH(QString, campo);
  QFETCH(QString, valor);
  QFETCH(int, colunaMarcada);
  QFETCH(QString, motivo);
  QFETCH(QString, mensagemEsperada);
  QFETCH(QString, correcao);
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", rem);
  escolhe("cbxUFDest", dest);
  if (QTest::currentDataTag() == QByteArray("por dentro sem base"))
    QTest::mouseClick(controle<QRadioButton>(QStringLiteral("rdbPorDentro")), Qt::LeftButton, {}, QPoint(5, 5));
  digitaCelula(0, colProdutos, QStringLiteral("1000"));
  if (coluna >= 0)
    digitaCelula(0, coluna, valor);
  else
    digita(campo, valor);
  QCOMPARE(mensagem(), mensagemEsperada);
  QVERIFY(!janela_->resultado().has_value());
  QCOMPARE(texto(QStringLiteral("VICMSUFDest")), QString());
  QCOMPARE(texto(QStringLiteral("TotalVICMSUFDest")), QString());
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnCopiarCampos"))->isEnabled());
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnCopiarInfCompl"))->isEnabled());
  if (colunaMarcada >= 0) {
    QCOMPARE(marcaDaCelula(0, colunaMarcada), TMarcaCelula::invalida);
    if (motivo.isEmpty())
      QVERIFY(!motivoDaCelula(0, colunaMarcada).isEmpty());
    else
      QCOMPARE(motivoDaCelula(0, colunaMarcada), motivo);
    QCOMPARE(marcaDaCelula(0, colProdutos), TMarcaCelula::nenhuma); // not the wrong cell
    if (QTest::currentDataTag() == QByteArray("por dentro sem base"))
      QCOMPARE(motivoDaCelula(0, colFCP), motivo); // both rates leave no base
  }
  if (!campo.isEmpty()) {
    QVERIFY(this->campo(campo)->property("invalido").toBool());
    QCOMPARE(corDaNota(campo), corDeErro);
    auto* lbl = controle<QLabel>(QStringLiteral("lblErro") + campo);
    QVERIFY(lbl->wordWrap()); // the whole reason, over as many lines as it takes
    if (motivo.isEmpty())
      QVERIFY(!lbl->text().isEmpty());
    else
      QCOMPARE(lbl->text(), motivo);
  }
  if (correcao.isEmpty())
    return;
  // the value corrected: the mark goes and the results come at once
  if (coluna >= 0)
    digitaCelula(0, coluna, correcao);
  else
    digita(campo, correcao);
  QCOMPARE(mensagem(), QString());
  QVERIFY(janela_->resultado().has_value());
  if (colunaMarcada >= 0)
    QVERIFY(marcaDaCelula(0, colunaMarcada) != TMarcaCelula::invalida);
  if (!campo.isEmpty())
    QVERIFY(!this->campo(campo)->property("invalido").toBool());
}

void TesteCalculadora::semDifal() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  digitaItem(0, {{colProdutos, "1000"}, {colInterna, "7"}});
  QCOMPARE(mensagem(), msgSemDifal);
  QCOMPARE(texto(QStringLiteral("DIFAL")), QStringLiteral("0,00"));
  QCOMPARE(texto(QStringLiteral("VICMSUFDest")), QStringLiteral("0,00"));
  // said of the item selected
  adicionaItem();
  digitaCelula(1, colProdutos, QStringLiteral("1000"));
  selecionaItem(1);
  QCOMPARE(mensagem(), QString());
  selecionaItem(0);
  QCOMPARE(mensagem(), msgSemDifal);
}

void TesteCalculadora::tabelasAusentes() {
  QVERIFY(QFile::remove(QDir(ambiente_->programa).filePath(tabelasAliquotas::arquivoFCP)));
  QVERIFY(abreJanela());
  const QString aviso = avisoTabelas();
  QVERIFY2(aviso.contains(tabelasAliquotas::arquivoFCP), qPrintable(aviso));
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  QCOMPARE(celula(0, colInterna), QString());
  QCOMPARE(celula(0, colFCP), QString());
  QCOMPARE(avisoTabelas(), aviso);
  // typed rates work all the same
  digitaItem(0, {{colProdutos, "1000"}, {colInterna, "18"}, {colFCP, "2"}});
  QCOMPARE(texto(QStringLiteral("DIFAL")), QStringLiteral("110,00"));
  QCOMPARE(texto(QStringLiteral("VFCPUFDest")), QStringLiteral("20,00"));
}

void TesteCalculadora::senhaCanceladaNaoPerguntaDeNovo() {
  TTabelasTeste tabelas = tabelasPadrao();
  using namespace tabelasAliquotas;
  gravaTabelaAliquotas(QDir(ambiente_->programa).filePath(arquivoFCP), campoFCP, tabelas.fcp,
                       QStringLiteral("outrasen"));
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA")); // the prompt, answered Cancel
  QCOMPARE(caixasVistas(), QStringList{QStringLiteral("senha: ") + arquivoFCP});
  QVERIFY(avisoTabelas().startsWith(QStringLiteral("As tabelas de alíquotas não puderam ser lidas")));
  escolhe("cbxUFDest", QStringLiteral("MG"));
  QCOMPARE(caixasVistas(), QStringList());
  digitaItem(0, {{colProdutos, "1000"}, {colInterna, "18"}, {colFCP, "2"}});
  QCOMPARE(texto(QStringLiteral("DIFAL")), QStringLiteral("60,00"));
}

void TesteCalculadora::senhaDigitadaAbreATabela() {
  using namespace tabelasAliquotas;
  gravaTabelaAliquotas(QDir(ambiente_->programa).filePath(arquivoFCP), campoFCP, tabelasPadrao().fcp,
                       QStringLiteral("outrasen"));
  caixasDeTeste::enfileiraSenha(QStringLiteral("outrasen"));
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  QCOMPARE(caixasVistas(), QStringList{QStringLiteral("senha: ") + arquivoFCP});
  QCOMPARE(celula(0, colFCP), QStringLiteral("2,00"));
  QCOMPARE(celula(0, colInterna), QStringLiteral("18,00"));
  QCOMPARE(avisoTabelas(), QString());
  escolhe("cbxUFDest", QStringLiteral("MG")); // the password entered is kept for the run
  QCOMPARE(caixasVistas(), QStringList());
}

// Esc, "Fechar" and the window's own close button: with nothing typed the window goes at once; with a note typed it
// asks first, and stays unless the answer is Sim.
void TesteCalculadora::fecha_data() {
  QTest::addColumn<QString>("como");     // "Esc", "Fechar" or "sistema"
  QTest::addColumn<QString>("digitado"); // "": nothing; "celula" or "nota"
  QTest::addColumn<bool>("resposta");
  QTest::addColumn<bool>("fechou");
  for (const char* como : {"Esc", "Fechar", "sistema"}) {
    QTest::addRow("%s sem nada digitado", como) << como << "" << false << true;
    QTest::addRow("%s com um item, Não", como) << como << "celula" << false << false;
    QTest::addRow("%s com um item, Sim", como) << como << "celula" << true << true;
  }
  QTest::newRow("Esc com o frete da nota, Não") << "Esc"
                                                << "nota" << false << false;
  QTest::newRow("Esc com o frete da nota, Sim") << "Esc"
                                                << "nota" << true << true;
}

void TesteCalculadora::fecha() {
  QFETCH(QString, como);
  QFETCH(QString, digitado);
  QFETCH(bool, resposta);
  QFETCH(bool, fechou);
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP")); // a choice of state is not a note typed
  if (digitado == u"celula")
    digitaCelula(0, colDescricao, QStringLiteral("Mesa"));
  else if (digitado == u"nota")
    digita(QStringLiteral("Frete"), QStringLiteral("12"));
  caixasDeTeste::enfileiraResposta(resposta);
  if (como == u"Esc")
    tecla(Qt::Key_Escape);
  else if (como == u"Fechar")
    QTest::mouseClick(controle<QPushButton>(QStringLiteral("btnFechar")), Qt::LeftButton);
  else
    QVERIFY(janela_->close() == fechou);
  QCOMPARE(janela_->isVisible(), !fechou);
  QCOMPARE(caixasVistas(), digitado.isEmpty() ? QStringList() : QStringList{perguntaFechar});
}

// The date as typed, with or without its slashes, or refused beside the field with the reason: never another date.
// Its year gives the destination's share.
void TesteCalculadora::dataDigitada_data() {
  QTest::addColumn<QString>("digitada");
  QTest::addColumn<QString>("aposSair"); // the field's text once left
  QTest::addColumn<QString>("nota");     // beside the field
  QTest::addColumn<QString>("partilha"); // pICMSInterPart shown ("" when nothing is calculated)
  QTest::addColumn<QString>("mensagemEsperada");
  QTest::newRow("10/05/2015") << "10/05/2015"
                              << "10/05/2015" << msgAntesDaPartilha << "" << msgAntesDaPartilha;
  QTest::newRow("20/03/2017") << "20/03/2017"
                              << "20/03/2017"
                              << ""
                              << "60,00"
                              << "";
  QTest::newRow("31122099") << "31122099"
                            << "31/12/2099"
                            << ""
                            << "100,00"
                            << "";
  QTest::newRow("01/01/2016") << "01/01/2016"
                              << "01/01/2016"
                              << ""
                              << "40,00"
                              << "";
  QTest::newRow("31/04/2026") << "31/04/2026"
                              << "31/04/2026" << qs(leData("31/04/2026").erro) << "" << msgCorrija;
  QTest::newRow("incompleta") << "10/05/20"
                              << "10/05/20" << qs(leData("10/05/20").erro) << "" << msgCorrija;
}

void TesteCalculadora::dataDigitada() {
  QFETCH(QString, digitada);
  QFETCH(QString, aposSair);
  QFETCH(QString, nota);
  QFETCH(QString, partilha);
  QFETCH(QString, mensagemEsperada);
  QVERIFY(!qs(leData("31/04/2026").erro).isEmpty());
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  digitaCelula(0, colProdutos, QStringLiteral("1000"));
  // typed by the keyboard over the whole field, then Tab
  digita(QStringLiteral("Emissao"), digitada);
  tecla(Qt::Key_Tab);
  QCOMPARE(texto(QStringLiteral("Emissao")), aposSair);
  QCOMPARE(this->nota(QStringLiteral("Data")), nota);
  QCOMPARE(campo(QStringLiteral("Emissao"))->property("invalido").toBool(), mensagemEsperada == msgCorrija);
  if (!nota.isEmpty())
    QCOMPARE(corDaNota(QStringLiteral("Data")), corDeErro);
  QCOMPARE(texto(QStringLiteral("PICMSInterPart")), partilha);
  QCOMPARE(mensagem(), mensagemEsperada);
}

// A calendar below the field, by its button or Alt+Down: the day picked is written into the field.
void TesteCalculadora::dataDoCalendario() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  digitaCelula(0, colProdutos, QStringLiteral("1000"));
  QTest::mouseClick(controle<QToolButton>(QStringLiteral("btnCalendario")), Qt::LeftButton);
  auto* calendario = janela_->findChild<QCalendarWidget*>(QStringLiteral("calEmissao"));
  QVERIFY(calendario);
  QTRY_VERIFY(calendario->isVisible());
  QCOMPARE(calendario->selectedDate(), QDate(2024, 6, 15));
  calendario->setSelectedDate(QDate(2017, 3, 20));
  QTest::keyClick(calendario->focusWidget() ? calendario->focusWidget() : calendario, Qt::Key_Return);
  QTRY_VERIFY(!calendario->isVisible());
  QCOMPARE(texto(QStringLiteral("Emissao")), QStringLiteral("20/03/2017"));
  QCOMPARE(texto(QStringLiteral("PICMSInterPart")), QStringLiteral("60,00"));
  QCOMPARE(nomeDoFoco(), QStringLiteral("edtEmissao"));
  // by the keyboard from the field; Esc leaves the date as it was
  tecla(Qt::Key_Down, Qt::AltModifier);
  QTRY_VERIFY(calendario->isVisible());
  QCOMPARE(calendario->selectedDate(), QDate(2017, 3, 20));
  QTest::keyClick(calendario->focusWidget() ? calendario->focusWidget() : calendario, Qt::Key_Escape);
  QTRY_VERIFY(!calendario->isVisible());
  QVERIFY(janela_->isVisible());
  QCOMPARE(texto(QStringLiteral("Emissao")), QStringLiteral("20/03/2017"));
}

// The rate in force on the issue date, not today's: AL's 19 until 2026-03-31, 20.5 from 2026-04-01.
void TesteCalculadora::aliquotasDaDataDeEmissao_data() {
  QTest::addColumn<QDate>("emissao");
  QTest::addColumn<QString>("interna");
  QTest::addColumn<QString>("difal"); // of 1.000,00 from SP (7 %)
  QTest::addColumn<QString>("aviso");
  QTest::newRow("véspera da alta") << QDate(2026, 3, 31) << "19,00"
                                   << "120,00" << QString();
  QTest::newRow("dia da alta") << QDate(2026, 4, 1) << "20,50"
                               << "135,00" << QString();
  QTest::newRow("antes da alta de 2023") << QDate(2023, 3, 31) << "17,00"
                                         << "100,00" << QString();
  QTest::newRow("antes da partilha, sem linha na tabela")
      << QDate(2015, 12, 31) << QString() << QString()
      << "A tabela não tem as alíquotas de AL em 31/12/2015: informe as alíquotas.";
}

void TesteCalculadora::aliquotasDaDataDeEmissao() {
  QFETCH(QDate, emissao);
  QFETCH(QString, interna);
  QFETCH(QString, difal);
  QFETCH(QString, aviso);
  const TTabelasTeste tabelas = tabelasComAlagoas();
  gravaTabelas(ambiente_->programa, tabelas);
  gravaVigencias(ambiente_->programa, tabelas, vigenciasAlagoas);
  ambiente_->defineAgora(QDateTime(emissao, QTime(9, 0)));
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("AL"));
  digitaCelula(0, colProdutos, QStringLiteral("1000"));
  QCOMPARE(celula(0, colInterna), interna);
  QCOMPARE(avisoTabelas(), aviso);
  if (!difal.isEmpty()) {
    QCOMPARE(celula(0, colFCP), QStringLiteral("0,00"));
    QCOMPARE(texto(QStringLiteral("DIFAL")), difal);
  }
}

// Another issue date brings that date's rates to every item that follows the table; a rate the user typed stays,
// marked where the table's figure differs, until the user takes the table's back.
void TesteCalculadora::aliquotasSeguemAData() {
  const TTabelasTeste tabelas = tabelasComAlagoas();
  gravaTabelas(ambiente_->programa, tabelas);
  gravaVigencias(ambiente_->programa, tabelas, vigenciasAlagoas);
  ambiente_->defineAgora(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("AL"));
  digitaCelula(0, colProdutos, QStringLiteral("1000"));
  adicionaItem();
  digitaCelula(1, colProdutos, QStringLiteral("1000"));
  QCOMPARE(celula(0, colInterna), QStringLiteral("19,00"));

  // by the keyboard: the day and the month typed over
  digita(QStringLiteral("Emissao"), QStringLiteral("01/04/2026"));
  QCOMPARE(celula(0, colInterna), QStringLiteral("20,50"));
  selecionaItem(0);
  QCOMPARE(texto(QStringLiteral("PICMSUFDest")), QStringLiteral("20,50"));
  QCOMPARE(texto(QStringLiteral("DIFAL")), QStringLiteral("135,00"));

  // a product with its own rate: other dates leave it alone, and say where the table differs
  digitaCelula(1, colInterna, QStringLiteral("25"));
  digita(QStringLiteral("Emissao"), QStringLiteral("10/05/2026"));
  QCOMPARE(celula(1, colInterna), QStringLiteral("25,00"));
  selecionaItem(1);
  QCOMPARE(texto(QStringLiteral("DIFAL")), QStringLiteral("180,00"));
  digita(QStringLiteral("Emissao"), QStringLiteral("15/03/2026"));
  QCOMPARE(celula(0, colInterna), QStringLiteral("19,00"));
  QCOMPARE(celula(1, colInterna), QStringLiteral("25,00"));
  QCOMPARE(motivoDaCelula(1, colInterna), QStringLiteral("Difere da tabela (19,00)"));
  QCOMPARE(texto(QStringLiteral("TotalVICMSUFDest")), QStringLiteral("300,00")); // 120,00 + 180,00
  // and the table's key gives the figure of the date shown
  tabela()->selecionaCelula(1, colInterna);
  grade()->setFocus();
  tecla(Qt::Key_T, Qt::ControlModifier);
  QCOMPARE(celula(1, colInterna), QStringLiteral("19,00"));
  QCOMPARE(texto(QStringLiteral("TotalVICMSUFDest")), QStringLiteral("240,00"));
  QCOMPARE(avisoTabelas(), QString());
}

// Without a readable dated table the window still has today's figures, and says they are today's.
void TesteCalculadora::semTabelaPorDataUsaAsDeHoje_data() {
  QTest::addColumn<bool>("apaga"); // else written with another password
  QTest::addColumn<QString>("motivo");
  QTest::newRow("tabela ausente") << true << "Tabela de alíquotas por data não encontrada em";
  QTest::newRow("outra senha") << false << "A tabela de alíquotas por data não pôde ser lida: Senha inválida.";
}

void TesteCalculadora::semTabelaPorDataUsaAsDeHoje() {
  QFETCH(bool, apaga);
  QFETCH(QString, motivo);
  const TTabelasTeste tabelas = tabelasComAlagoas();
  gravaTabelas(ambiente_->programa, tabelas);
  if (apaga)
    QVERIFY(QFile::remove(QDir(ambiente_->programa).filePath(tabelasAliquotas::arquivoVigencia)));
  else
    gravaVigencias(ambiente_->programa, tabelas, vigenciasAlagoas, QStringLiteral("outrasen"));
  ambiente_->defineAgora(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("AL"));
  QCOMPARE(caixasVistas(), QStringList()); // the dated table is read with what the session knows, never asked for
  QCOMPARE(celula(0, colInterna), QStringLiteral("20,50"));
  const QString aviso = avisoTabelas();
  QVERIFY2(aviso.startsWith(motivo), qPrintable(aviso));
  QVERIFY2(aviso.contains(tabelasAliquotas::arquivoVigencia), qPrintable(aviso));
  QVERIFY2(aviso.endsWith(QStringLiteral("As alíquotas são as de hoje, não as da data de emissão: confira-as.")),
           qPrintable(aviso));
  // and they stay today's whatever the date
  digita(QStringLiteral("Emissao"), QStringLiteral("01/01/2020"));
  QCOMPARE(celula(0, colInterna), QStringLiteral("20,50"));
  QCOMPARE(avisoTabelas(), aviso);
}

// Tables made with another password: the one typed at the prompt opens the dated table too.
void TesteCalculadora::senhaDigitadaAbreAsAliquotasPorData() {
  const TTabelasTeste tabelas = tabelasComAlagoas();
  const QString senha = QStringLiteral("outrasen");
  using namespace tabelasAliquotas;
  gravaTabelaAliquotas(QDir(ambiente_->programa).filePath(arquivoFCP), campoFCP, tabelas.fcp, senha);
  gravaTabelaAliquotas(QDir(ambiente_->programa).filePath(arquivoICMS), campoInterna, tabelas.icms, senha);
  gravaVigencias(ambiente_->programa, tabelas, vigenciasAlagoas, senha);
  caixasDeTeste::enfileiraSenha(senha);
  ambiente_->defineAgora(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("AL"));
  QCOMPARE(caixasVistas(), QStringList{QStringLiteral("senha: ") + arquivoFCP});
  QCOMPARE(celula(0, colInterna), QStringLiteral("19,00"));
  QCOMPARE(avisoTabelas(), QString());
}

// The largest value the fields take, 9.999.999.999.999,99, keeps every digit in view at the smallest size the window
// allows: in the note-level fields, the item's group and the totals.
void TesteCalculadora::maiorValorInteiroNoMenorTamanho() {
  QVERIFY(abreJanela());
  janela_->resize(janela_->minimumSize());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  digitaItem(0, {{colProdutos, "9.999.999.999.999,99"}, {colInterna, "7"}, {colFCP, "0"}});
  digita(QStringLiteral("Frete"), QStringLiteral("9.999.999.999.999,99"));
  digita(QStringLiteral("Frete"), QString());
  digita(QStringLiteral("Outras"), QStringLiteral("9.999.999.999.999,99"));
  tecla(Qt::Key_Tab);
  QCoreApplication::processEvents();
  const QString maior = QStringLiteral("9.999.999.999.999,99");
  QCOMPARE(texto(QStringLiteral("Outras")), maior);
  QCOMPARE(mensagem(), qs(mensagemRecusa(TRecusaDetalhada::baseGrandeDemais)));
  digita(QStringLiteral("Outras"), QString());
  QCOMPARE(texto(QStringLiteral("VBCUFDest")), maior);
  QCOMPARE(texto(QStringLiteral("TotalVNF")), maior);
  for (const char* nome :
       {"VBCUFDest", "VBCFCPUFDest", "VBC", "VNF", "TotalVNF", "Frete", "Seguro", "Outras", "Desconto"}) {
    QLineEdit* edt = campo(QLatin1String(nome));
    QVERIFY2(edt->fontMetrics().horizontalAdvance(maior) <= larguraDoTexto(*edt),
             qPrintable(QStringLiteral("%1: %2 > %3")
                            .arg(QLatin1String(nome))
                            .arg(edt->fontMetrics().horizontalAdvance(maior))
                            .arg(larguraDoTexto(*edt))));
  }
}

// The window within its screen's available area, whatever the screen: the test runs again on an 800×600 screen and
// on a 1024×768 one at 1.5 scale (tests/ui/CMakeLists.txt), with the offscreen platform's configuration.
void TesteCalculadora::cabeNaTela() {
  QVERIFY(abreJanela());
  const QRect area = janela_->screen()->availableGeometry();
  // the screen the run was given, in the window's own pixels
  if (const QByteArray esperada = qgetenv("APURADOR_TELA_ESPERADA"); !esperada.isEmpty())
    QCOMPARE(QStringLiteral("%1x%2").arg(area.width()).arg(area.height()), QString::fromLatin1(esperada));
  const QRect moldura = janela_->frameGeometry();
  QVERIFY2(area.contains(moldura), qPrintable(QStringLiteral("%1,%2 %3×%4 fora de %5×%6")
                                                  .arg(moldura.x())
                                                  .arg(moldura.y())
                                                  .arg(moldura.width())
                                                  .arg(moldura.height())
                                                  .arg(area.width())
                                                  .arg(area.height())));
  QVERIFY(janela_->minimumSize().width() <= area.width() && janela_->minimumSize().height() <= area.height());
  // where the contents do not fit, they scroll; where they do, no scroll bar is shown
  auto* rolagem = controle<QScrollArea>(QStringLiteral("scrConteudo"));
  const QSize conteudo = rolagem->widget()->minimumSizeHint();
  QCoreApplication::processEvents();
  if (conteudo.width() <= rolagem->viewport()->width())
    QVERIFY(!rolagem->horizontalScrollBar()->isVisible());
  // the buttons stay in view
  for (const char* botao : {"btnCopiarCampos", "btnFechar"}) {
    const auto* btn = controle<QPushButton>(QLatin1String(botao));
    QVERIFY2(janela_->rect().contains(QRect(btn->mapTo(janela_.get(), QPoint(0, 0)), btn->size())), botao);
  }
}

void TesteCalculadora::tamanhoNaTela_data() {
  QTest::addColumn<QSize>("desejado");
  QTest::addColumn<QSize>("minimo");
  QTest::addColumn<QRect>("area");
  QTest::addColumn<QMargins>("moldura");
  QTest::addColumn<QSize>("tamanho");
  QTest::addColumn<QSize>("minimoDado");
  const QMargins openbox(1, 20, 1, 5);
  QTest::newRow("cabe") << QSize(1000, 700) << QSize(980, 600) << QRect(0, 0, 1280, 1024) << openbox << QSize(1000, 700)
                        << QSize(980, 600);
  QTest::newRow("800×600") << QSize(1000, 760) << QSize(990, 620) << QRect(0, 0, 800, 600) << openbox << QSize(798, 575)
                           << QSize(798, 575);
  QTest::newRow("1024×768 a 1,5") << QSize(1000, 760) << QSize(990, 620) << QRect(0, 0, 683, 512) << openbox
                                  << QSize(681, 487) << QSize(681, 487);
  QTest::newRow("painel à esquerda") << QSize(1000, 700) << QSize(600, 400) << QRect(48, 0, 976, 768) << QMargins()
                                     << QSize(976, 700) << QSize(600, 400);
  QTest::newRow("desejado menor que o mínimo")
      << QSize(300, 200) << QSize(600, 400) << QRect(0, 0, 800, 600) << openbox << QSize(600, 400) << QSize(600, 400);
}

void TesteCalculadora::tamanhoNaTela() {
  QFETCH(QSize, desejado);
  QFETCH(QSize, minimo);
  QFETCH(QRect, area);
  QFETCH(QMargins, moldura);
  QFETCH(QSize, tamanho);
  QFETCH(QSize, minimoDado);
  const TTamanhoNaTela dado = ::tamanhoNaTela(desejado, minimo, area, moldura);
  QCOMPARE(dado.tamanho, tamanho);
  QCOMPARE(dado.minimo, minimoDado);
}

QTEST_MAIN(TesteCalculadora)
#include "TesteCalculadora.moc"
