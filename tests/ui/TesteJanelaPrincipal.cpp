// The main window driven like a user: keys into the fields, Tab and clicks to leave them, Enter and Esc, over real
// encrypted rate tables. Every box is recorded; a box that a test did not expect fails it.
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <memory>

#include "AmbienteJanela.h"
#include "AmbienteTeste.h"
#include "Caixas.h"
#include "CasosPedido.h"
#include "ConfiguracaoBuild.h"
#include "ConfiguracoesRegionais.h"
#include "Fontes.h"
#include "Navegador.h"
#include "Processo.h"
#include "Relogio.h"
#include "TSession.h"
#include "UEstados.h"
#include "UFrmMain.h"
#include "UInformacaoUFDestinatario.h"
#include "UJUtils.h"
#include "UTraducoes.h"

namespace {

// Drives a real main window with synthetic keys, clicks, wheel and context-menu events, then reads
// back its fields, focus, locked state and recorded message boxes. Before each test row, init
// builds a fresh temporary environment with a fixed year, a decimal separator and rate tables; the
// test opens the window, and cleanup destroys both and fails on boxes nobody read. The clock,
// separator and tables are shared with the window, so a test changes them before opening it unless
// the late change is what it checks. Reading the recorded boxes also empties the record, so
// successive checks see only newer boxes.
const QString tituloEsperado =
    QStringLiteral("Cálculo de ICMS e outras informações em operações interestaduais para consumidor final não "
                   "contribuinte");
// These texts are compared whole with what the boxes show, so a change of wording in the window,
// even of one letter or full stop, has to be made here too.
const QString msgRemetente = QStringLiteral("Informe a UF do REMETENTE!");
const QString msgDestinatario = QStringLiteral("Informe a UF do DESTINATÁRIO!");
const QString msgFrete = QStringLiteral("Informe o valor do Frete!");
const QString msgProdutos = QStringLiteral("Informe o valor dos produtos!");
const QString msgMesmaUF = QStringLiteral("Este cálculo é destinado para operações INTERESTADUAIS, portanto a UF do "
                                          "REMENTE deve ser diferente da UF do DESTINATÁRIO.");
const QString msgSemFCP = QStringLiteral("Não foi localizada a alíquota de FCP da UF do Destinatário!");
const QString msgSemInterna = QStringLiteral("Não foi localizada a alíquota Interna da UF do Destinatário!");
const QString msgSemTabela = QStringLiteral("Não foi localizada uma tabela do banco de dados!");

// The box of the calculation, not the one shown on leaving a field: erroConversao has that text.
// The two carriage returns are part of the message and are compared as well.
QString msgValorInvalido(const QString& texto) {
  return QStringLiteral("O valor informado \"") + texto + QStringLiteral("\" é inválido.\r\rInforme um valor válido!");
}

// The conversion error shown when a value field is left with a text that is no number under the
// current separator, for example '2.5' while the separator is a comma.
QString erroConversao(const QString& texto) {
  return QStringLiteral("'") + texto + QStringLiteral("' is not a valid floating point value.");
}

// The contrast ratio of two colours by their relative luminance, as accessibility guidelines define it.
double contraste(const QColor& a, const QColor& b) {
  // The 0.05 that the ratio adds to both luminances is already added here, so the division below
  // needs nothing more. Black gives 0.05 and white 1.05.
  const auto luminancia = [](const QColor& cor) {
    const auto linear = [](int canal) {
      const double c = canal / 255.0;
      // Undoes the sRGB curve, which is a straight line near black and a power above it. Channel
      // 10 is 10/255 = 0.039 and takes the line; channel 11 is 0.043 and takes the power.
      return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(cor.red()) + 0.7152 * linear(cor.green()) + 0.0722 * linear(cor.blue()) + 0.05;
  };
  const double la = luminancia(a), lb = luminancia(b);
  // Dividing the larger by the smaller makes the order of the arguments irrelevant and keeps the
  // result between 1, for equal colours, and 1.05 / 0.05 = 21, for black on white.
  return std::max(la, lb) / std::min(la, lb);
}

// The colour most pixels of the area have: the background a text is drawn on.
QColor corDeFundo(const QImage& imagem, const QRect& area) {
  // Counts exact colours, so the smooth edges of letters spread over many small entries while the
  // flat background gathers in one. The area must lie inside the image.
  QHash<QRgb, int> contagem;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      ++contagem[imagem.pixel(x, y)];
  QRgb fundo = 0;
  // Starting below zero lets the first colour win at once. On a tie the one that the hash yields
  // first stays, and an empty area leaves the colour black.
  int maximo = -1;
  for (auto i = contagem.cbegin(); i != contagem.cend(); ++i)
    if (i.value() > maximo) {
      maximo = i.value();
      fundo = i.key();
    }
  return QColor(fundo);
}

// Presses "&OK" of the reminder as soon as it is up, and notes what it showed.
class TRespostaLembrete {
public:
  // Polls every 5 ms, because the reminder appears while the test is still inside the key press or
  // click that causes it: only a timer running in the dialog's own event loop can answer.
  // Construct it before that event and keep it alive until the event has been handled, or nobody
  // presses the button and the test hangs.
  explicit TRespostaLembrete(QWidget* dono) {
    temporizador_.setInterval(5);
    QObject::connect(&temporizador_, &QTimer::timeout, [this, dono] {
      // The cast ignores other modal widgets, so the timer goes on ticking until the reminder
      // itself is the active one.
      auto* dialogo = qobject_cast<TfrmUFDest*>(QApplication::activeModalWidget());
      if (!dialogo)
        return;
      // Read before the click, since the click ends the dialog and its members may not be there
      // afterwards.
      mostrado = dialogo->xUFDestinatario;
      // True only if the dialog is modal, belongs to the given window and is the one that the
      // global frmUFDest points to.
      modal = dialogo->isModal() && dialogo->parentWidget() == dono && dialogo == frmUFDest;
      dialogo->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    temporizador_.start();
  }
  // The destination UF that the reminder showed. It stays empty if no reminder came up, which is
  // how tests prove that none did.
  QString mostrado;
  bool modal = false;

private:
  QTimer temporizador_;
};

} // namespace

// Qt Test runs the private slots in their declared order, with init before and cleanup after each
// row of a test that has a _data slot. A test starts with no window and opens one itself, so that
// it can first prepare the year, the separator or the table files that the window reads while it
// is created.
class TesteJanelaPrincipal : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void janela();
  void controles_data();
  void controles();
  void estadoInicial();
  void ordemDeTabulacao();
  void validacao_data();
  void validacao();
  void mesmaUFDepoisOutra();
  void exemploSPBA_data();
  void exemploSPBA();
  void pedidosDoNucleo_data();
  void pedidosDoNucleo();
  void listasSomenteLeituraMostramOTexto();
  void naoEncontrado_data();
  void naoEncontrado();
  void erroDoMotor();
  void sairDoProdutosVazioPedeCalculo();
  void cliqueQueSaiDoProdutosNaoPedeDuasVezes();
  void valorInvalidoAoSair_data();
  void valorInvalidoAoSair();
  void valorInvalidoNoCalculo();
  void saidaReformataUmaVez();
  void limiteDeOitoCaracteres();
  void filtroDeTeclas();
  void colagem();
  void teclas_data();
  void teclas();
  void altCNoCampoDeProdutos();
  void sair_data();
  void sair();
  void botaoFecharSemLembrete();
  void linksDoBanner();
  void separadorRelidoNaMudancaDeLocale();
  void tabelaAusente_data();
  void tabelaAusente();
  void erroNaCriacaoAbreAJanela();
  void textoDesabilitadoLegivel();
  void nenhumaLinhaCortada();
  void menusDeContexto_data();
  void menusDeContexto();
  void nomesAcessiveis_data();
  void nomesAcessiveis();
  void rodaDoMouse();
  void tabelasEmOutraCaixa_data();
  void tabelasEmOutraCaixa();
  void enterDepoisDoCalculo_data();
  void enterDepoisDoCalculo();

private:
  // Finds a widget by its object name, so these names are part of what the tests rely on. The
  // result is null for an unknown name or a widget of another type, and most callers use it
  // without a check. The window must be open.
  template <typename T> T* controle(const char* nome) const { return janela_->findChild<T*>(QLatin1String(nome)); }
  QComboBox* lista(const char* nome) const { return controle<QComboBox>(nome); }
  QLineEdit* campo(const char* nome) const { return controle<QLineEdit>(nome); }
  QPushButton* botao(const char* nome) const { return controle<QPushButton>(nome); }
  // Null when no widget has the focus, which can happen once a calculation has disabled the
  // inputs. That is why keys sent after a calculation fall back to the window itself in several
  // tests.
  QWidget* foco() const { return QApplication::focusWidget(); }
  QString nomeDoFoco() const { return foco() ? foco()->objectName() : QString(); }

  bool abreJanela();
  void escolhe(const char* nomeLista, const QString& uf);
  void digita(const char* nomeCampo, const QString& texto);
  void tab(Qt::KeyboardModifiers modificadores = Qt::NoModifier);
  void preencheExemplo(); // SP, BA, 50 and 1000, the focus left on the products field
  bool entradasBloqueadas() const;
  bool entradasLivres() const;

  // Only the year differs between tests, because it selects the share row; the day and hour are
  // fixed to keep runs repeatable.
  void defineAno(int ano) { ambiente_->defineAgora(QDateTime(QDate(ano, 6, 15), QTime(10, 30))); }

  // Declared before janela_, so that destruction in reverse order also removes the window before
  // the folder it reads from.
  std::unique_ptr<TAmbienteTeste> ambiente_; // the tables lie in its executable's folder
  std::unique_ptr<TfrmMain> janela_;
};

void TesteJanelaPrincipal::initTestCase() {
  carregaFontes();
  // The title and the recording of boxes are set up once for the whole run and must be in place
  // before the first window opens; a box that really opened would wait for a user.
  defineTituloAplicacao(tituloEsperado);
  caixasDeTeste::ativa();
  QVERIFY(carregaTraducoesQt()); // as the program does at start
}

// The defaults behind the worked figures of these tests: year 2016, comma as separator, and tables
// that give BA 2% FCP and an 18% internal rate. The folder is checked first, since the tables are
// written into it.
void TesteJanelaPrincipal::init() {
  ambiente_ = std::make_unique<TAmbienteTeste>();
  QVERIFY(ambiente_->tmp.isValid());
  defineAno(2016);
  defineSeparador(',');
  gravaTabelas(ambiente_->programa, tabelasPadrao());
  caixasDeTeste::limpa();
}

// The order matters: the window goes first, then the session is closed, and only then is the
// folder with the tables removed. The unread boxes are taken before that, but compared last,
// because a failing QCOMPARE returns at once and would skip the rest of the clean-up.
void TesteJanelaPrincipal::cleanup() {
  janela_.reset();
  Session.Close();
  QApplication::clipboard()->clear();
  const QStringList inesperadas = caixasVistas();
  ambiente_.reset();
  // a box that the test did not expect
  QCOMPARE(inesperadas, QStringList());
}

// Creates and activates the window. A test checks the result with QVERIFY, because focus and key
// delivery, on which the tests depend, need an active window.
bool TesteJanelaPrincipal::abreJanela() {
  janela_ = std::make_unique<TfrmMain>();
  return ativaJanela(*janela_);
}

// Sets the list directly, without keys and without moving the focus, so no field is left by it. An
// empty text finds the blank row at index 0; a text that is not in the list gives -1, which means
// no choice.
void TesteJanelaPrincipal::escolhe(const char* nomeLista, const QString& uf) {
  QComboBox* cbx = lista(nomeLista);
  cbx->setCurrentIndex(cbx->findText(uf));
}

// Taking the focus is part of the effect: the field that had it is left, and is formatted or asks
// for the calculation as with a user. The Tab reason makes a line edit select its old text, so
// that typing replaces it. Keys pass the field's filter, unlike setText. An empty text only moves
// the focus.
void TesteJanelaPrincipal::digita(const char* nomeCampo, const QString& texto) {
  QLineEdit* edt = campo(nomeCampo);
  edt->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(edt, texto);
}

// Sends Tab to the focused widget, so something must have the focus. If that is the products
// field, this also asks for the calculation, and the focus may end up elsewhere than on the next
// widget.
void TesteJanelaPrincipal::tab(Qt::KeyboardModifiers modificadores) {
  QTest::keyClick(foco(), Qt::Key_Tab, modificadores);
}

// The freight has been left and reads "R$ 50,00", while the products field still holds the bare
// "1000". The calculation is therefore not yet asked for: the next Enter, Alt+C or departure from
// the field does it.
void TesteJanelaPrincipal::preencheExemplo() {
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  digita("edtvlFrete", QStringLiteral("50"));
  tab();
  QTest::keyClicks(foco(), QStringLiteral("1000"));
}

// Leaves "&Calcular" out on purpose: after a failed lookup the inputs are locked while the button
// still works. A test that cares about the button checks it separately.
bool TesteJanelaPrincipal::entradasBloqueadas() const {
  for (const char* nome : {"cbxUFRem", "cbxUFDest", "edtvlFrete", "edtValorProdutos", "edtVlTotalNFe"})
    if (controle<QWidget>(nome)->isEnabled())
      return false;
  return true;
}

// Not the opposite of entradasBloqueadas: this also needs the button enabled and the total with
// its caption hidden, so in between both can be false. isVisible is false for everything in a
// window that is not shown, so call it with the window open.
bool TesteJanelaPrincipal::entradasLivres() const {
  for (const char* nome : {"cbxUFRem", "cbxUFDest", "edtvlFrete", "edtValorProdutos", "btnCalcular"})
    if (!controle<QWidget>(nome)->isEnabled())
      return false;
  return !controle<QWidget>("edtVlTotalNFe")->isVisible() && !controle<QWidget>("lblVlTotalNfe")->isVisible();
}

void TesteJanelaPrincipal::janela() {
  QVERIFY(abreJanela());
  QCOMPARE(janela_->windowTitle(), tituloEsperado);
  // Equal minimum, maximum and actual size mean that the window cannot be resized; the positions
  // checked by controles are those within this size.
  QCOMPARE(janela_->size(), QSize(625, 548));
  QCOMPARE(janela_->minimumSize(), QSize(625, 548));
  QCOMPARE(janela_->maximumSize(), QSize(625, 548));
  const Qt::WindowFlags flags = janela_->windowFlags();
  QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
  QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
  QCOMPARE(janela_->font().family(), QStringLiteral("Tahoma"));
  QCOMPARE(janela_->font().pointSizeF(), 8.25);
  // QFontInfo tells which font was really found, whereas font() only repeats the one asked for.
  // Without this check a machine lacking the font would give other text widths and confusing
  // failures further on.
  QCOMPARE(QFontInfo(janela_->font()).family(), QStringLiteral("Tahoma"));
  // set before the widgets were made: they have it from the window
  for (const char* nome : {"cbxUFRem", "edtvlFrete", "Label1", "btnCalcular"})
    QCOMPARE(controle<QWidget>(nome)->font(), janela_->font());
  const QFont marca = controle<QLabel>("Label10")->font();
  // Arial itself, or what fontconfig gives for it on Linux; anything else is a fallback of another shape
  const QString familiaMarca = QFontInfo(marca).family();
  QVERIFY2(familiaMarca == QStringLiteral("Arial") || familiaMarca == QStringLiteral("Liberation Sans"),
           qPrintable(familiaMarca));
  QVERIFY(marca.bold() && marca.italic());
  QCOMPARE(marca.pointSizeF(), 21.0);
  // the icon comes once the event loop has run
  QTRY_VERIFY(!janela_->windowIcon().isNull());
  for (int tamanho : {16, 32, 48, 64})
    QVERIFY(janela_->windowIcon().availableSizes().contains(QSize(tamanho, tamanho)));
  // The global pointer must refer to the window just built, also after earlier tests have
  // destroyed theirs.
  QCOMPARE(frmMain, janela_.get());

  // the banner picture: drawn from the box's corner at its own size, cut at the box
  const QPixmap banner = controle<QLabel>("Image1")->pixmap();
  // The picture is 86 by 58 and its box 79 by 63, so unscaled it loses 7 columns at the right and
  // leaves 5 empty rows below. The picture keeps its full size; only the box cuts it.
  QCOMPARE(banner.size(), QSize(86, 58));
  QVERIFY(!controle<QLabel>("Image1")->hasScaledContents());
  QCOMPARE(controle<QLabel>("Image1")->alignment(), Qt::AlignLeft | Qt::AlignTop);
  QVERIFY(controle<QLabel>("LabelMensagem")->text().endsWith(QString::fromUtf8(configuracaoBuild::urlPaginaNFe)));
}

void TesteJanelaPrincipal::controles_data() {
  QTest::addColumn<QString>("nome");
  QTest::addColumn<QRect>("geometria");
  QTest::addColumn<QString>("texto");
  // The object name doubles as the row's tag. An omitted text means that a label's text is not
  // compared, as for the picture and the banner message, which janela checks instead.
  const auto linha = [](const char* nome, QRect r, const QString& texto = QString()) {
    QTest::newRow(nome) << QString::fromLatin1(nome) << r << texto;
  };
  linha("Panel1", {0, 0, 625, 73});
  linha("Label10", {20, 18, 112, 32}, QStringLiteral("VORDAN"));
  linha("Image1", {514, 6, 79, 63});
  linha("LabelMensagem", {161, 17, 303, 39});
  linha("Label1", {20, 88, 69, 13}, QStringLiteral("UF Remetente"));
  linha("cbxUFRem", {20, 103, 69, 22});
  linha("Label2", {112, 88, 74, 13}, QStringLiteral("UF Destinatário"));
  linha("cbxUFDest", {112, 103, 69, 22});
  linha("Label8", {204, 88, 66, 13}, QStringLiteral("Valor do frete"));
  linha("edtvlFrete", {204, 103, 92, 21});
  linha("Label9", {316, 88, 90, 13}, QStringLiteral("Valor dos produtos"));
  linha("edtValorProdutos", {317, 104, 92, 21});
  linha("lblVlTotalNfe", {428, 88, 92, 13}, QStringLiteral("Valor Total da NF-e"));
  linha("edtVlTotalNFe", {428, 104, 92, 21});
  linha("lblVBC", {20, 131, 264, 13}, QStringLiteral("Valor da base de cálculo do ICMS na UF do destinatário"));
  linha("edtVBC", {20, 147, 161, 21});
  // A height of 26 is two lines of 13: this caption wraps, as Label7 does, and so is exempt from
  // the check that its text fits on one line.
  linha("Label4", {20, 174, 319, 26},
        QStringLiteral("Percentual adicional inserido na alíquota interna da UF de destino, relativo ao Fundo de "
                       "Combate à Pobreza (FCP)"));
  linha("edtFCPUFDest", {20, 203, 161, 21});
  linha("lblAliqInternaUFDest", {20, 230, 335, 13},
        QStringLiteral("Alíquota nas operações internas na UF do destinatário para o produto"));
  linha("edtAliqInternaUFDest", {20, 246, 161, 21});
  linha("Label5", {20, 273, 195, 13}, QStringLiteral("Alíquota de ICMS interestadual das UF´s"));
  linha("cbxAliqInterEst", {20, 289, 583, 22});
  linha("Label6", {21, 316, 273, 13}, QStringLiteral("Percentual de partilha do ICMS para a UF do destinatário"));
  linha("cbxPercPartilhaUFDest", {21, 332, 582, 22});
  linha("lblValorICMSFCPUFDest", {20, 359, 326, 13},
        QStringLiteral("Valor do ICMS do Fundo de Combate à Pobreza (FCP) da UF destino"));
  linha("edtValorICMSFCPUFDest", {20, 375, 161, 21});
  linha("lblValorICMSPartilhaUFDest", {20, 402, 246, 13},
        QStringLiteral("Valor do ICMS de partilha para a UF do destinatário"));
  linha("edtValorICMSPartilhaUFDest", {20, 418, 161, 21});
  linha("Label7", {20, 444, 330, 26},
        QStringLiteral("Valor do ICMS de partilha para a UF do remetente. Nota: A partir de 2019, este valor será "
                       "zero."));
  linha("edtValorICMSPartilhaUFRemetente", {20, 473, 161, 21});
  linha("btnCalcular", {230, 501, 75, 29}, QStringLiteral("&Calcular"));
  linha("btnSair", {320, 501, 75, 29}, QStringLiteral("&Sair"));
}

// Position and height must match exactly. Only a label's width may differ, and only upwards,
// because fonts give slightly different text widths.
void TesteJanelaPrincipal::controles() {
  QFETCH(QString, nome);
  QFETCH(QRect, geometria);
  QFETCH(QString, texto);
  QVERIFY(abreJanela());
  const QWidget* w = janela_->findChild<QWidget*>(nome);
  QVERIFY(w);
  QCOMPARE(w->pos(), geometria.topLeft());
  QCOMPARE(w->height(), geometria.height());
  // labels that take the size of their text may only grow, so that no text is cut
  QVERIFY2(w->width() == geometria.width() || (qobject_cast<const QLabel*>(w) && w->width() > geometria.width()),
           qPrintable(QString::number(w->width())));
  if (const auto* rotulo = qobject_cast<const QLabel*>(w); rotulo && !texto.isEmpty()) {
    QCOMPARE(rotulo->text(), texto);
    // A label that wraps may have a preferred width above its real one, so only single-line labels
    // are held to it.
    QVERIFY2(rotulo->wordWrap() || rotulo->sizeHint().width() <= rotulo->width(), "text cut");
  }
  if (const auto* b = qobject_cast<const QPushButton*>(w)) {
    QCOMPARE(b->text(), texto);
    QCOMPARE(b->cursor().shape(), Qt::PointingHandCursor);
  }
  for (const char* link : {"Label10", "LabelMensagem", "Image1"})
    QCOMPARE(controle<QWidget>(link)->cursor().shape(), Qt::PointingHandCursor);
}

// The two lists start differently: the sender has no row chosen (-1) while the destination stands
// on the blank row (0). Both give UF code 0, so the calculation finds either of them missing.
void TesteJanelaPrincipal::estadoInicial() {
  QVERIFY(abreJanela());
  QCOMPARE(nomeDoFoco(), QStringLiteral("cbxUFRem"));
  QCOMPARE(lista("cbxUFRem")->currentIndex(), -1);
  QCOMPARE(lista("cbxUFDest")->currentIndex(), 0);
  QCOMPARE(janela_->calculo().entradas.cUFRem, 0);
  QCOMPARE(janela_->calculo().entradas.cUFDest, 0);
  QCOMPARE(janela_->calculo().entradas.valorTotalNFe, 0.0);
  // Setting this rate is the last step of the window's creation, so 12 shows that creation ran to
  // its end; erroNaCriacaoAbreAJanela expects 0 for the opposite case.
  QCOMPARE(janela_->calculo().entradas.aliqInterestadual, 12.0);
  QCOMPARE(pastaDados, ambiente_->programa);
  for (const char* nome : {"cbxUFRem", "cbxUFDest"}) {
    QComboBox* cbx = lista(nome);
    // One blank row and 27 UFs, which puts UF number i at row i + 1.
    QCOMPARE(cbx->count(), 28);
    QCOMPARE(cbx->itemText(0), QString());
    for (int i = 0; i < 27; ++i)
      QCOMPARE(cbx->itemText(i + 1), QString::fromLatin1(UFs[i].data(), UFs[i].size()));
    QCOMPARE(cbx->maxVisibleItems(), 8);
    QVERIFY(!cbx->isEditable());
  }
  QCOMPARE(lista("cbxAliqInterEst")->count(), 4);
  // Row 2 is the one that a calculation from SP to BA selects, and row 4 of the share list is the
  // one for 2019. exemploSPBA checks these same indexes, so moving a row breaks both tests.
  QCOMPARE(lista("cbxAliqInterEst")->itemText(2),
           QStringLiteral("7% para os Estados de origem do Sul e Sudeste (exceto ES), destinado para os Estados do "
                          "Norte e Nordeste ou ES"));
  QCOMPARE(lista("cbxPercPartilhaUFDest")->count(), 5);
  QCOMPARE(lista("cbxPercPartilhaUFDest")->itemText(4), QStringLiteral("100% a partir de 2019"));
  QVERIFY(!lista("cbxAliqInterEst")->isEnabled());
  QVERIFY(!lista("cbxPercPartilhaUFDest")->isEnabled());
  QVERIFY(entradasLivres());
  for (const char* nome : {"edtVlTotalNFe", "edtVBC", "edtFCPUFDest", "edtAliqInternaUFDest", "edtValorICMSFCPUFDest",
                           "edtValorICMSPartilhaUFDest", "edtValorICMSPartilhaUFRemetente"})
    QVERIFY2(campo(nome)->isReadOnly(), nome);
}

// Tabs forwards and then backwards through the window. The products field breaks the walk in both
// directions, since leaving it with inputs missing shows a box and sends the focus to the first
// missing input.
void TesteJanelaPrincipal::ordemDeTabulacao() {
  QVERIFY(abreJanela());
  QStringList caminho{nomeDoFoco()};
  for (int i = 0; i < 3; ++i) {
    tab();
    caminho << nomeDoFoco();
  }
  QCOMPARE(caminho, QStringList({"cbxUFRem", "cbxUFDest", "edtvlFrete", "edtValorProdutos"}));
  // leaving the products field asks for the calculation, which sends the focus to the sender list
  tab(Qt::ShiftModifier);
  QCOMPARE(caixasVistas(), QStringList{caixaMensagem(msgRemetente)});
  QCOMPARE(nomeDoFoco(), QStringLiteral("cbxUFRem"));

  // backwards from the sender list, skipping the hidden total and the disabled lists
  caminho = QStringList();
  for (int i = 0; i < 9; ++i) {
    tab(Qt::ShiftModifier);
    caminho << nomeDoFoco();
  }
  // Read-only results take part in the tab order, so that their figures can be reached by
  // keyboard; the disabled lists do not. These nine steps end on the products field without
  // leaving it, so there is no box until the tenth.
  QCOMPARE(caminho, QStringList({"btnSair", "btnCalcular", "edtValorICMSPartilhaUFRemetente",
                                 "edtValorICMSPartilhaUFDest", "edtValorICMSFCPUFDest", "edtAliqInternaUFDest",
                                 "edtFCPUFDest", "edtVBC", "edtValorProdutos"}));
  QCOMPARE(caixasVistas(), QStringList());
  tab(Qt::ShiftModifier);
  QCOMPARE(caixasVistas(), QStringList{caixaMensagem(msgRemetente)});
}

// The rows fix the order of the checks, since just one message may appear: sender, destination,
// freight, products, and last the equality of the two UFs. In "sem frete" both UFs are SP, yet the
// missing freight is reported; "mesma UF" fills in everything and so reaches the final check.
void TesteJanelaPrincipal::validacao_data() {
  QTest::addColumn<QString>("rem");
  QTest::addColumn<QString>("dest");
  QTest::addColumn<QString>("frete");
  QTest::addColumn<QString>("produtos");
  QTest::addColumn<int>("gatilho"); // 0 click, 1 Enter, 2 Alt+C
  QTest::addColumn<QString>("mensagem");
  QTest::addColumn<QString>("focoEsperado");

  // A null sender leaves the list untouched at -1, while the "" of a later row chooses its blank
  // row. Both must count as missing.
  QTest::newRow("nada, clique") << QString() << QString() << QString() << QString() << 0 << msgRemetente << "cbxUFRem";
  QTest::newRow("nada, Enter") << QString() << QString() << QString() << QString() << 1 << msgRemetente << "cbxUFRem";
  QTest::newRow("nada, Alt+C") << QString() << QString() << QString() << QString() << 2 << msgRemetente << "cbxUFRem";
  QTest::newRow("linha vazia no remetente, o resto dado") << ""
                                                          << "BA"
                                                          << "50"
                                                          << "1000" << 1 << msgRemetente << "cbxUFRem";
  QTest::newRow("sem destino") << "SP"
                               << ""
                               << ""
                               << "" << 1 << msgDestinatario << "cbxUFDest";
  QTest::newRow("sem frete") << "SP"
                             << "SP"
                             << ""
                             << "1000" << 1 << msgFrete << "edtvlFrete";
  QTest::newRow("frete em branco") << "SP"
                                   << "BA"
                                   << "   "
                                   << "" << 1 << msgFrete << "edtvlFrete";
  QTest::newRow("sem produtos") << "SP"
                                << "BA"
                                << "50"
                                << "" << 0 << msgProdutos << "edtValorProdutos";
  QTest::newRow("mesma UF") << "SP"
                            << "SP"
                            << "50"
                            << "1000" << 1 << msgMesmaUF << "cbxUFRem";
}

void TesteJanelaPrincipal::validacao() {
  QFETCH(QString, rem);
  QFETCH(QString, dest);
  QFETCH(QString, frete);
  QFETCH(QString, produtos);
  QFETCH(int, gatilho);
  QFETCH(QString, mensagem);
  QFETCH(QString, focoEsperado);
  QVERIFY(abreJanela());
  if (!rem.isNull())
    escolhe("cbxUFRem", rem);
  escolhe("cbxUFDest", dest);
  // typed where the filter lets it, written otherwise (blanks cannot be typed)
  campo("edtvlFrete")->setText(frete);
  campo("edtValorProdutos")->setText(produtos);
  // The focus must not be on the products field here: leaving that field asks for the calculation
  // by itself and could add a second message to the one expected from the trigger.
  lista("cbxUFDest")->setFocus();

  // Three ways to ask for the calculation: a click, Enter on a widget that is not a button, and
  // the access key. They must give the same message and the same focus.
  if (gatilho == 0)
    QTest::mouseClick(botao("btnCalcular"), Qt::LeftButton);
  else if (gatilho == 1)
    QTest::keyClick(foco(), Qt::Key_Return);
  else
    QTest::keyClick(foco(), Qt::Key_C, Qt::AltModifier);
  QCOMPARE(caixasVistas(), QStringList{caixaMensagem(mensagem)});
  QCOMPARE(nomeDoFoco(), focoEsperado);
  QVERIFY(entradasLivres());
  // A refused request stops before anything is written, so even the hidden total is still empty.
  QCOMPARE(campo("edtVlTotalNFe")->text(), QString());
}

// A refusal locks nothing: after correcting one list the same window calculates. The tax
// difference is 18% - 7% = 11% of 1000, that is 110, and the sender keeps 60% of it in 2016: 66.
void TesteJanelaPrincipal::mesmaUFDepoisOutra() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("SP"));
  campo("edtvlFrete")->setText(QStringLiteral("50"));
  campo("edtValorProdutos")->setText(QStringLiteral("1000"));
  QTest::mouseClick(botao("btnCalcular"), Qt::LeftButton);
  QCOMPARE(caixasVistas(), QStringList{caixaMensagem(msgMesmaUF)});
  QCOMPARE(nomeDoFoco(), QStringLiteral("cbxUFRem"));
  QVERIFY(entradasLivres());

  escolhe("cbxUFDest", QStringLiteral("BA"));
  QTest::keyClick(foco(), Qt::Key_Return);
  QCOMPARE(caixasVistas(), QStringList());
  QCOMPARE(campo("edtValorICMSPartilhaUFRemetente")->text(), QStringLiteral("R$ 66,00"));
}

// Same operation, other years. The freight enters the total (1050) but not the base (1000). FCP is
// 2% of 1000 = 20. The difference of 110 is split by year: 40% to the destination in 2016 gives 44
// and 66, 80% in 2018 gives 88 and 22, and 100% in 2019 gives 110 and 0.
void TesteJanelaPrincipal::exemploSPBA_data() {
  QTest::addColumn<char>("separador");
  QTest::addColumn<int>("ano");
  QTest::addColumn<QStringList>("textos"); // total, base, FCP %, internal %, FCP amount, dest share, sender share
  QTest::addColumn<int>("linhaPartilha");

  QTest::newRow("vírgula, 2016") << ',' << 2016 << QStringList{"R$ 1050,00", "R$ 1000,00", "2,00%",   "18,00%",
                                                               "R$ 20,00",   "R$ 44,00",   "R$ 66,00"}
                                 << 1;
  QTest::newRow("ponto, 2016") << '.' << 2016 << QStringList{"R$ 1050.00", "R$ 1000.00", "2.00%",   "18.00%",
                                                             "R$ 20.00",   "R$ 44.00",   "R$ 66.00"}
                               << 1;
  QTest::newRow("vírgula, 2018") << ',' << 2018 << QStringList{"R$ 1050,00", "R$ 1000,00", "2,00%",   "18,00%",
                                                               "R$ 20,00",   "R$ 88,00",   "R$ 22,00"}
                                 << 3;
  QTest::newRow("vírgula, 2019") << ',' << 2019 << QStringList{"R$ 1050,00", "R$ 1000,00", "2,00%",  "18,00%",
                                                               "R$ 20,00",   "R$ 110,00",  "R$ 0,00"}
                                 << 4;
  // A year before the first share row: the list stays on row 0, the destination gets nothing and
  // the sender keeps the whole 110.
  QTest::newRow("vírgula, 2015: nenhuma linha de partilha")
      << ',' << 2015 << QStringList{"R$ 1050,00", "R$ 1000,00", "2,00%", "18,00%", "R$ 20,00", "R$ 0,00", "R$ 110,00"}
      << 0;
}

void TesteJanelaPrincipal::exemploSPBA() {
  QFETCH(char, separador);
  QFETCH(int, ano);
  QFETCH(QStringList, textos);
  QFETCH(int, linhaPartilha);
  // The year and the separator are set before the window is created, overriding the 2016 and comma
  // of init.
  defineSeparador(separador);
  defineAno(ano);
  QVERIFY(abreJanela());

  // the lists chosen by their first letters, like a user
  QTest::keyClicks(foco(), QStringLiteral("SP"));
  tab();
  // The letters have to arrive in quick succession: a list joins them into one search text, so B
  // and then A lands on BA and not on the first UF with A.
  QTest::keyClicks(foco(), QStringLiteral("BA"));
  QCOMPARE(lista("cbxUFRem")->currentText(), QStringLiteral("SP"));
  QCOMPARE(lista("cbxUFDest")->currentText(), QStringLiteral("BA"));
  tab();
  QTest::keyClicks(foco(), QStringLiteral("50"));
  tab();
  // Leaving the field rewrites 50 as money with two decimals and the separator in force.
  QCOMPARE(campo("edtvlFrete")->text(), QStringLiteral("R$ 50") + QChar::fromLatin1(separador) + "00");
  QCOMPARE(caixasVistas(), QStringList());
  QTest::keyClicks(foco(), QStringLiteral("1000"));
  QTest::keyClick(foco(), Qt::Key_Return);

  QCOMPARE(caixasVistas(), QStringList());
  const QStringList obtidos{campo("edtVlTotalNFe")->text(),
                            campo("edtVBC")->text(),
                            campo("edtFCPUFDest")->text(),
                            campo("edtAliqInternaUFDest")->text(),
                            campo("edtValorICMSFCPUFDest")->text(),
                            campo("edtValorICMSPartilhaUFDest")->text(),
                            campo("edtValorICMSPartilhaUFRemetente")->text()};
  QCOMPARE(obtidos, textos);
  QCOMPARE(lista("cbxAliqInterEst")->currentIndex(), 2);
  QCOMPARE(lista("cbxPercPartilhaUFDest")->currentIndex(), linhaPartilha);
  // The request keeps numeric codes for the UFs, 35 for SP and 29 for BA; the rate and total below
  // are the numbers behind the texts compared above.
  QCOMPARE(janela_->calculo().entradas.cUFRem, 35);
  QCOMPARE(janela_->calculo().entradas.cUFDest, 29);
  QCOMPARE(janela_->calculo().entradas.aliqInterestadual, 7.0);
  QCOMPARE(janela_->calculo().entradas.valorTotalNFe, 1050.0);

  // calculated: locked for good, the total shown greyed
  QVERIFY(entradasBloqueadas());
  QVERIFY(!botao("btnCalcular")->isEnabled());
  QVERIFY(campo("edtVlTotalNFe")->isVisible());
  QVERIFY(!campo("edtVlTotalNFe")->isEnabled());
  QVERIFY(controle<QLabel>("lblVlTotalNfe")->isVisible());
  // the products field was left by the request itself: formatted, and no second request
  QCOMPARE(campo("edtValorProdutos")->text(), QStringLiteral("R$ 1000") + QChar::fromLatin1(separador) + "00");

  // Enter does nothing any more; Esc still leaves
  QTest::keyClick(foco() ? foco() : janela_.get(), Qt::Key_Return);
  QCOMPARE(caixasVistas(), QStringList());
  QVERIFY(janela_->isVisible());
}

// Takes the rows from the table in CasosPedido.h, so a case added there is also typed into the
// window, once with each separator. A case whose texts cannot be typed has to be named in the list
// below, or the row fails when the field is read back.
void TesteJanelaPrincipal::pedidosDoNucleo_data() {
  QTest::addColumn<int>("linha");
  QTest::addColumn<char>("separador");
  // Texts the fields' key filter refuses (blanks, "R$"): the core's test alone covers them.
  const QStringList naoDigitaveis{QStringLiteral("textoDeMoeda")};
  for (int i = 0; i < int(std::size(casos)); ++i) {
    if (naoDigitaveis.contains(QLatin1String(casos[i].nome)))
      continue;
    for (const char separador : {',', '.'})
      QTest::addRow("%s %s", casos[i].nome, separador == ',' ? "vírgula" : "ponto") << i << separador;
  }
}

// The core's table of requests, typed into the window: every field it writes is what the core's request gives.
void TesteJanelaPrincipal::pedidosDoNucleo() {
  QFETCH(int, linha);
  QFETCH(char, separador);
  const TCasoPedido& caso = casos[linha];
  // A copy, because the separators are rewritten for this row while the shared table must stay as
  // it is.
  TPedidoCalculo pedido = caso.pedido;
  pedido.textoFrete = comSeparador(pedido.textoFrete, separador);
  pedido.textoProdutos = comSeparador(pedido.textoProdutos, separador);
  pedido.separadorDecimal = separador;
  // The expected values are calculated here by calculaPedido and not written out, so this test
  // proves that the window agrees with the core, not that the figures are right; the fixed ones in
  // exemploSPBA do that.
  const TResultadoCalculo nucleo = calculaPedido(pedido);

  const QString dest = QString::fromStdString(pedido.ufDest);
  // Replaces the default tables by ones that hold just the destination with this case's rates.
  // Together with the year and separator below it gives the window the same input as the core got.
  TTabelasTeste tabelas;
  tabelas.fcp = {{dest, pedido.aliquotaFCP}};
  tabelas.icms = {{dest, pedido.aliquotaInterna}};
  gravaTabelas(ambiente_->programa, tabelas);
  defineAno(std::stoi(pedido.anoAtual));
  defineSeparador(separador);
  QVERIFY(abreJanela());

  escolhe("cbxUFRem", QString::fromStdString(pedido.ufRem));
  escolhe("cbxUFDest", dest);
  const QString frete = QString::fromStdString(pedido.textoFrete);
  const QString produtos = QString::fromStdString(pedido.textoProdutos);
  digita("edtvlFrete", frete);
  // Read before the field is left, while the text is still as typed: it shows that neither the key
  // filter nor the eight-character limit dropped anything.
  QCOMPARE(campo("edtvlFrete")->text(), frete);
  tab();
  QTest::keyClicks(foco(), produtos);
  QCOMPARE(campo("edtValorProdutos")->text(), produtos);
  QTest::keyClick(foco(), Qt::Key_Return);

  QCOMPARE(caixasVistas(), QStringList());
  const QStringList obtidos{campo("edtVlTotalNFe")->text(),
                            campo("edtVBC")->text(),
                            campo("edtFCPUFDest")->text(),
                            campo("edtAliqInternaUFDest")->text(),
                            campo("edtValorICMSFCPUFDest")->text(),
                            campo("edtValorICMSPartilhaUFDest")->text(),
                            campo("edtValorICMSPartilhaUFRemetente")->text()};
  QStringList esperados;
  // Same order as the fields read above: total, base, FCP rate, internal rate, FCP amount,
  // destination share, sender share. The two lists are compared by position, so change them
  // together.
  for (const std::string* texto : {&nucleo.entradas.textoVlTotalNFe, &nucleo.textoVBC, &nucleo.textoFCPUFDest,
                                   &nucleo.textoAliqInternaUFDest, &nucleo.textoValorICMSFCPUFDest,
                                   &nucleo.textoValorICMSPartilhaUFDest, &nucleo.textoValorICMSPartilhaUFRemetente})
    esperados << QString::fromStdString(*texto);
  QCOMPARE(obtidos, esperados);
  QCOMPARE(lista("cbxAliqInterEst")->currentIndex(), nucleo.itemAliqInterEst);
  QCOMPARE(lista("cbxPercPartilhaUFDest")->currentIndex(), nucleo.itemPercPartilhaUFDest);
  QCOMPARE(janela_->calculo().partilha.difal, nucleo.partilha.difal);
  QVERIFY(!botao("btnCalcular")->isEnabled());
}

// After a calculation these lists are disabled but show results, so their text must not be greyed.
// The test looks for enough pixels close to the normal text colour.
void TesteJanelaPrincipal::listasSomenteLeituraMostramOTexto() {
  QVERIFY(abreJanela());
  preencheExemplo();
  QTest::keyClick(foco(), Qt::Key_Return);
  QCOMPARE(caixasVistas(), QStringList());
  for (const char* nome : {"cbxAliqInterEst", "cbxPercPartilhaUFDest", "cbxUFDest"}) {
    QComboBox* cbx = lista(nome);
    QVERIFY(!cbx->isEnabled());
    // a disabled list still draws its row in the window-text colour, not greyed
    const QImage imagem = cbx->grab().toImage();
    const QColor tinta = cbx->palette().color(QPalette::Active, QPalette::WindowText);
    int pontosDeTexto = 0;
    // Skips the two columns of the left frame and the right half, where the drop-down arrow could
    // pass for text. The tolerance of 40 per channel accepts softened letter edges, and more than
    // 10 hits are needed so that a stray pixel does not count.
    for (int y = 0; y < imagem.height(); ++y)
      for (int x = 2; x < imagem.width() / 2; ++x)
        if (const QColor c = imagem.pixelColor(x, y); std::abs(c.red() - tinta.red()) < 40 &&
                                                      std::abs(c.green() - tinta.green()) < 40 &&
                                                      std::abs(c.blue() - tinta.blue()) < 40)
          ++pontosDeTexto;
    QVERIFY2(pontosDeTexto > 10, qPrintable(QStringLiteral("%1: %2").arg(nome).arg(pontosDeTexto)));
  }
}

// Both UFs are in the lists but incomplete in the default tables: the lookup for AC finds no FCP
// rate, and the one for AL no internal rate.
void TesteJanelaPrincipal::naoEncontrado_data() {
  QTest::addColumn<QString>("uf");
  QTest::addColumn<QString>("mensagem");
  QTest::newRow("sem FCP") << "AC" << msgSemFCP;
  QTest::newRow("sem alíquota interna") << "AL" << msgSemInterna;
}

void TesteJanelaPrincipal::naoEncontrado() {
  QFETCH(QString, uf);
  QFETCH(QString, mensagem);
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", uf);
  digita("edtvlFrete", QStringLiteral("50"));
  digita("edtValorProdutos", QStringLiteral("1000"));
  // Asks three times, because a failed lookup must leave the window in a stable state: the same
  // single message each time, with nothing added or unlocked by the repetition. Enter goes to the
  // focused widget, so locking the inputs must not leave the window without one.
  for (int pedido = 0; pedido < 3; ++pedido) {
    QTest::keyClick(foco(), Qt::Key_Return);
    QCOMPARE(caixasVistas(), QStringList{caixaMensagem(mensagem)});
    // locked-unfinished: inputs locked, "&Calcular" still there, the total written but hidden
    QVERIFY(entradasBloqueadas());
    QVERIFY(botao("btnCalcular")->isEnabled());
    QVERIFY(!campo("edtVlTotalNFe")->isVisible());
    QCOMPARE(campo("edtVlTotalNFe")->text(), QStringLiteral("R$ 1050,00"));
    QCOMPARE(campo("edtVBC")->text(), QString());
    QCOMPARE(lista("cbxAliqInterEst")->currentIndex(), 0);
  }
}

// The file is removed only after the window is open, so the start-up check passes and the failure
// comes from the lookup. The result is the same half-finished state as in naoEncontrado, but with
// an error box instead of a message.
void TesteJanelaPrincipal::erroDoMotor() {
  QVERIFY(abreJanela());
  // the table disappears after start-up, before the first lookup
  QVERIFY(QFile::remove(QDir(ambiente_->programa).filePath(QStringLiteral("TabICMSUFDest.db"))));
  preencheExemplo();
  QTest::keyClick(foco(), Qt::Key_Return);
  const QStringList caixas = caixasVistas();
  QCOMPARE(caixas.size(), 1);
  // Only the prefix is fixed, since the remaining text comes from the database engine. The full
  // text is kept to compare with the second attempt.
  QVERIFY2(caixas[0].startsWith(QStringLiteral("erro: ")), qPrintable(caixas[0]));
  QVERIFY(entradasBloqueadas());
  QVERIFY(botao("btnCalcular")->isEnabled());
  QVERIFY(!campo("edtVlTotalNFe")->isVisible());
  // The FCP table is still there, yet its rate is not shown: a failing lookup writes no partial
  // result.
  QCOMPARE(campo("edtFCPUFDest")->text(), QString());

  // the program goes on: asking again meets the same error
  botao("btnCalcular")->click();
  QCOMPARE(caixasVistas(), caixas);
}

// Leaving the products field counts as asking for the calculation even when it is empty. The
// message sends the focus straight back, so Tab cannot get past the field until it is filled in.
void TesteJanelaPrincipal::sairDoProdutosVazioPedeCalculo() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  digita("edtvlFrete", QStringLiteral("50"));
  tab();
  QCOMPARE(nomeDoFoco(), QStringLiteral("edtValorProdutos"));
  tab();
  QCOMPARE(caixasVistas(), QStringList{caixaMensagem(msgProdutos)});
  QCOMPARE(nomeDoFoco(), QStringLiteral("edtValorProdutos"));
  QVERIFY(entradasLivres());
}

void TesteJanelaPrincipal::cliqueQueSaiDoProdutosNaoPedeDuasVezes() {
  QVERIFY(abreJanela());
  // With just the products given, the sender is the first thing missing, so one request gives
  // exactly this one message and a doubled request would show as two.
  digita("edtValorProdutos", QStringLiteral("1000"));
  // the click leaves the field (one request, one message); the box took the mouse, so the button is not pressed
  QTest::mouseClick(botao("btnCalcular"), Qt::LeftButton);
  QCOMPARE(caixasVistas(), QStringList{caixaMensagem(msgRemetente)});
  QCOMPARE(nomeDoFoco(), QStringLiteral("cbxUFRem"));
  // The field is formatted on leaving even though the request that followed was refused.
  QCOMPARE(campo("edtValorProdutos")->text(), QStringLiteral("R$ 1000,00"));

  // from the filled-in window a click on "&Sair" leaves the field, calculates, and then leaves
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  digita("edtvlFrete", QStringLiteral("50"));
  tab();
  // Has to exist before the click, since the reminder opens and must be answered while mouseClick
  // is still running.
  TRespostaLembrete resposta(janela_.get());
  QTest::mouseClick(botao("btnSair"), Qt::LeftButton);
  // Pressing the mouse takes the focus from the products field and so calculates. No box
  // interrupts that, so the click still reaches the button, which shows the reminder for BA and
  // closes the window.
  QCOMPARE(resposta.mostrado, QStringLiteral("BA"));
  QCOMPARE(caixasVistas(), QStringList());
  QCOMPARE(campo("edtValorICMSPartilhaUFDest")->text(), QStringLiteral("R$ 44,00"));
  QVERIFY(!janela_->isVisible());
}

void TesteJanelaPrincipal::valorInvalidoAoSair_data() {
  QTest::addColumn<QString>("nomeCampo");
  QTest::newRow("frete") << "edtvlFrete";
  QTest::newRow("produtos") << "edtValorProdutos";
}

// With a comma as separator "2.5" passes the key filter, which allows a point, but is no number.
// Both fields keep the text and let the focus go on; for the products field the error also takes
// the place of the calculation request, which would have added a message about the sender.
void TesteJanelaPrincipal::valorInvalidoAoSair() {
  QFETCH(QString, nomeCampo);
  QVERIFY(abreJanela());
  digita(qPrintable(nomeCampo), QStringLiteral("2.5"));
  QWidget* deixado = foco();
  tab();
  // the error box with the conversion message and a full stop; no calculation asked for
  QCOMPARE(caixasVistas(), QStringList{caixaErro(erroConversao(QStringLiteral("2.5")))});
  QCOMPARE(campo(qPrintable(nomeCampo))->text(), QStringLiteral("2.5"));
  QVERIFY(foco() != deixado);
}

// The same bad freight is reported twice in different ways: on leaving, with the text kept, and
// again by the calculation, which uses its own message, clears the field and puts the focus there.
void TesteJanelaPrincipal::valorInvalidoNoCalculo() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  digita("edtvlFrete", QStringLiteral("2.5"));
  tab();
  QCOMPARE(caixasVistas(), QStringList{caixaErro(erroConversao(QStringLiteral("2.5")))});
  QTest::keyClicks(foco(), QStringLiteral("1000"));
  // Moves the focus as a mouse click would. This leaves the products field and so asks for the
  // calculation, which then meets the bad freight.
  lista("cbxUFDest")->setFocus(Qt::MouseFocusReason);
  QCOMPARE(caixasVistas(), QStringList{caixaMensagem(msgValorInvalido(QStringLiteral("2.5")))});
  QCOMPARE(campo("edtvlFrete")->text(), QString());
  QCOMPARE(nomeDoFoco(), QStringLiteral("edtvlFrete"));
  QVERIFY(entradasLivres());
  QCOMPARE(janela_->calculo().entradas.valorFrete, 0.0); // not converted: still as FormCreate left it

  // typed again, the request goes through
  QTest::keyClicks(foco(), QStringLiteral("50"));
  // click() presses the button without moving the focus, so the freight is still the bare "50"
  // when the calculation reads it.
  botao("btnCalcular")->click();
  QCOMPARE(caixasVistas(), QStringList());
  QCOMPARE(campo("edtVlTotalNFe")->text(), QStringLiteral("R$ 1050,00"));
}

void TesteJanelaPrincipal::saidaReformataUmaVez() {
  QVERIFY(abreJanela());
  digita("edtvlFrete", QStringLiteral("250"));
  lista("cbxUFDest")->setFocus(Qt::MouseFocusReason);
  QCOMPARE(campo("edtvlFrete")->text(), QStringLiteral("R$ 250,00"));
  // Leaving the field a second time must accept its own money text "R$ 250,00" and give it back
  // unchanged, whatever the reason for the focus change.
  campo("edtvlFrete")->setFocus(Qt::MouseFocusReason);
  lista("cbxUFDest")->setFocus(Qt::BacktabFocusReason);
  QCOMPARE(campo("edtvlFrete")->text(), QStringLiteral("R$ 250,00"));

  // another window taking the focus is not leaving
  campo("edtvlFrete")->setFocus(Qt::MouseFocusReason);
  // A mouse focus selects nothing, so the old text is selected here for the 7 to replace it. That
  // text has nine characters, already above the typing limit, so without the selection the key
  // would be refused.
  campo("edtvlFrete")->selectAll();
  QTest::keyClicks(foco(), QStringLiteral("7"));
  QWidget outra;
  outra.show();
  QApplication::setActiveWindow(&outra);
  QCOMPARE(campo("edtvlFrete")->text(), QStringLiteral("7"));
  QVERIFY(ativaJanela(*janela_));
  QCOMPARE(nomeDoFoco(), QStringLiteral("edtvlFrete"));
  QCOMPARE(caixasVistas(), QStringList());

  // the money text converts again in the calculation
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  // Written directly, because the key filter refuses "R" and "$". It stands for a field that was
  // formatted earlier and is read again by the calculation: 250 + 1000 = 1250.
  campo("edtvlFrete")->setText(QStringLiteral("R$ 250,00"));
  digita("edtValorProdutos", QStringLiteral("1000"));
  tab();
  QCOMPARE(caixasVistas(), QStringList());
  QCOMPARE(janela_->calculo().entradas.valorFrete, 250.0);
  QCOMPARE(campo("edtVlTotalNFe")->text(), QStringLiteral("R$ 1250,00"));
}

// Nine digits are typed and the ninth is dropped. The limit concerns the resulting length, so
// replacing a selected character or typing after Backspace still works in a field that was full.
void TesteJanelaPrincipal::limiteDeOitoCaracteres() {
  QVERIFY(abreJanela());
  digita("edtvlFrete", QStringLiteral("123456789"));
  QCOMPARE(campo("edtvlFrete")->text(), QStringLiteral("12345678"));
  // with a selection, typing replaces it
  QTest::keyClick(foco(), Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClicks(foco(), QStringLiteral("9"));
  QCOMPARE(campo("edtvlFrete")->text(), QStringLiteral("12345679"));
  QTest::keyClick(foco(), Qt::Key_Backspace);
  QCOMPARE(campo("edtvlFrete")->text(), QStringLiteral("1234567"));
  QTest::keyClicks(foco(), QStringLiteral("8"));
  tab();
  // The formatted text has 14 characters: the limit of eight holds for input, not for what the
  // window writes itself.
  QCOMPARE(campo("edtvlFrete")->text(), QStringLiteral("R$ 12345678,00"));
}

void TesteJanelaPrincipal::filtroDeTeclas() {
  QVERIFY(abreJanela());
  // The point is accepted although the separator is a comma, but only one of the two signs may be
  // in the text, so the comma that follows is refused.
  digita("edtvlFrete", QStringLiteral(".3,"));
  QCOMPARE(campo("edtvlFrete")->text(), QStringLiteral(".3"));
  QTest::keyClick(foco(), Qt::Key_Home);
  QTest::keyClick(foco(), Qt::Key_Delete);
  QCOMPARE(campo("edtvlFrete")->text(), QStringLiteral("3"));
  // The letters, the blank and the minus are dropped, 1 and 2 stay, the first comma stays, then 5;
  // the later point and comma are refused because there is a comma already. That leaves "12,5".
  digita("edtValorProdutos", QStringLiteral("1a2 -,5.,x"));
  QCOMPARE(campo("edtValorProdutos")->text(), QStringLiteral("12,5"));
  // Formatted when digita moved the focus to the other field. The products field still has the
  // focus, so no calculation was asked for.
  QCOMPARE(campo("edtvlFrete")->text(), QStringLiteral("R$ 3,00"));
  QCOMPARE(caixasVistas(), QStringList());
}

// Shortcuts do nothing in a value field, while its context menu pastes text that the key filter
// would refuse, up to eight characters. The calculation then has to make a number of what was
// pasted.
void TesteJanelaPrincipal::colagem() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  QApplication::clipboard()->setText(QStringLiteral("R$ 12a3"));
  digita("edtvlFrete", QString());
  // The clipboard is already filled, so a Ctrl+V that worked would show in the field.
  for (Qt::Key tecla : {Qt::Key_V, Qt::Key_C, Qt::Key_X, Qt::Key_Z})
    QTest::keyClick(foco(), tecla, Qt::ControlModifier);
  QCOMPARE(campo("edtvlFrete")->text(), QString());

  // the context menu pastes, unfiltered
  const auto colaPeloMenu = [this](const char* nomeCampo) {
    // Queued before the menu is opened, because the menu can hold the call in its own event loop
    // until it closes. The timer then runs inside that loop, chooses the entry and closes the
    // menu.
    QTimer::singleShot(0, [] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      QVERIFY(menu);
      for (QAction* acao : menu->actions()) {
        // Found by its object name, since the visible text is translated.
        if (acao->objectName() == QLatin1String("edit-paste"))
          acao->trigger();
      }
      menu->close();
    });
    QLineEdit* edt = campo(nomeCampo);
    QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(5, 5), edt->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edt, &evento);
    // offscreen, the window is not active again by itself once the menu has closed
    QVERIFY(ativaJanela(*janela_));
  };
  colaPeloMenu("edtvlFrete");
  QCOMPARE(campo("edtvlFrete")->text(), QStringLiteral("R$ 12a3"));

  // pasting also stops at eight characters
  QApplication::clipboard()->setText(QStringLiteral("100000000000\n2"));
  digita("edtValorProdutos", QString());
  colaPeloMenu("edtValorProdutos");
  // The first eight characters of the clipboard text; the rest, with the line break, is cut off.
  QCOMPARE(campo("edtValorProdutos")->text(), QStringLiteral("10000000"));
  QCOMPARE(nomeDoFoco(), QStringLiteral("edtValorProdutos"));
  QTest::keyClick(foco(), Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(campo("edtValorProdutos")->text(), QStringLiteral("10000000"));

  // the calculation keeps the digits, commas and points: 123
  QTest::keyClick(foco(), Qt::Key_Return);
  QCOMPARE(caixasVistas(), QStringList());
  QCOMPARE(janela_->calculo().entradas.valorFrete, 123.0);
  // 10000000 for the products plus 123 for the freight.
  QCOMPARE(campo("edtVlTotalNFe")->text(), QStringLiteral("R$ 10000123,00"));
}

// Enter asks for the calculation only without Shift, Ctrl or Alt, and the one on the numeric
// keypad counts as well. On "&Sair" it presses that button instead. Esc leaves from any of the
// widgets tried here, but not together with Shift.
void TesteJanelaPrincipal::teclas_data() {
  QTest::addColumn<int>("tecla");
  QTest::addColumn<int>("modificadores");
  QTest::addColumn<QString>("focoEm");
  QTest::addColumn<bool>("calcula");
  QTest::addColumn<bool>("sai");

  QTest::newRow("Enter") << int(Qt::Key_Return) << 0 << "cbxUFDest" << true << false;
  QTest::newRow("Enter do teclado numérico")
      << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "edtVBC" << true << false;
  QTest::newRow("Shift+Enter") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << "cbxUFDest" << false << false;
  QTest::newRow("Ctrl+Enter") << int(Qt::Key_Return) << int(Qt::ControlModifier) << "edtVBC" << false << false;
  QTest::newRow("Alt+Enter") << int(Qt::Key_Return) << int(Qt::AltModifier) << "cbxUFDest" << false << false;
  QTest::newRow("Enter em Sair") << int(Qt::Key_Return) << 0 << "btnSair" << false << true;
  QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << "edtFCPUFDest" << false << true;
  QTest::newRow("Esc em Calcular") << int(Qt::Key_Escape) << 0 << "btnCalcular" << false << true;
  QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << "cbxUFDest" << false << false;
  QTest::newRow("Alt+S") << int(Qt::Key_S) << int(Qt::AltModifier) << "cbxUFDest" << false << true;
}

// Nothing is filled in, which makes both effects easy to see: a request for the calculation shows
// the sender message, and leaving closes the window without a reminder, as no destination is
// chosen.
void TesteJanelaPrincipal::teclas() {
  QFETCH(int, tecla);
  QFETCH(int, modificadores);
  QFETCH(QString, focoEm);
  QFETCH(bool, calcula);
  QFETCH(bool, sai);
  QVERIFY(abreJanela());
  QWidget* alvo = janela_->findChild<QWidget*>(focoEm);
  alvo->setFocus();
  QCOMPARE(foco(), alvo);
  QTest::keyClick(alvo, Qt::Key(tecla), Qt::KeyboardModifiers(modificadores));
  QCOMPARE(caixasVistas(), calcula ? QStringList{caixaMensagem(msgRemetente)} : QStringList());
  QCOMPARE(janela_->isVisible(), !sai);
}

void TesteJanelaPrincipal::altCNoCampoDeProdutos() {
  QVERIFY(abreJanela());
  preencheExemplo();
  // the access key presses the button without taking the focus: the request itself leaves the field
  QTest::keyClick(foco(), Qt::Key_C, Qt::AltModifier);
  QCOMPARE(caixasVistas(), QStringList());
  QCOMPARE(campo("edtValorProdutos")->text(), QStringLiteral("R$ 1000,00"));
  QCOMPARE(campo("edtValorICMSPartilhaUFDest")->text(), QStringLiteral("R$ 44,00"));
  // The button is disabled by now, so its access key must have no effect.
  QTest::keyClick(foco() ? foco() : janela_.get(), Qt::Key_C, Qt::AltModifier);
  QCOMPARE(caixasVistas(), QStringList());
}

void TesteJanelaPrincipal::sair_data() {
  QTest::addColumn<QString>("dest");
  QTest::addColumn<bool>("calculaAntes");
  QTest::addColumn<QString>("lembrete");
  QTest::newRow("sem destino") << "" << false << QString();
  QTest::newRow("MG") << "MG" << false << "MG";
  QTest::newRow("BA depois do cálculo") << "BA" << true << "BA";
}

// Leaving by Esc shows the reminder only if a destination is chosen. That must also hold after a
// calculation, when the destination list is disabled but still has its choice.
void TesteJanelaPrincipal::sair() {
  QFETCH(QString, dest);
  QFETCH(bool, calculaAntes);
  QFETCH(QString, lembrete);
  QVERIFY(abreJanela());
  if (calculaAntes) {
    preencheExemplo();
    QTest::keyClick(foco(), Qt::Key_Return);
    QVERIFY(!lista("cbxUFDest")->isEnabled());
  } else {
    escolhe("cbxUFDest", dest);
  }
  TRespostaLembrete resposta(janela_.get());
  QTest::keyClick(foco(), Qt::Key_Escape);
  QCOMPARE(resposta.mostrado, lembrete);
  // Where no reminder is expected the flag keeps its initial false, so one comparison covers both
  // cases.
  QCOMPARE(resposta.modal, !lembrete.isEmpty());
  QVERIFY(!janela_->isVisible());
  QCOMPARE(caixasVistas(), QStringList());
}

void TesteJanelaPrincipal::botaoFecharSemLembrete() {
  QVERIFY(abreJanela());
  escolhe("cbxUFDest", QStringLiteral("MG"));
  TRespostaLembrete resposta(janela_.get());
  QVERIFY(janela_->close()); // the title bar's close button
  // Waits for about six of the 5 ms polls, so that a reminder opening late would still be noticed.
  // Unlike Esc or "&Sair", closing the window by its frame shows none, even with MG chosen.
  QTest::qWait(30);
  QCOMPARE(resposta.mostrado, QString());
  QVERIFY(!janela_->isVisible());
  QCOMPARE(caixasVistas(), QStringList());
}

// Four clicks and three addresses: the right button opens nothing. The list also fixes which
// address belongs to which part of the banner, in the order of the clicks.
void TesteJanelaPrincipal::linksDoBanner() {
  QVERIFY(abreJanela());
  QTest::mouseClick(controle<QWidget>("Label10"), Qt::LeftButton);
  QTest::mouseClick(controle<QWidget>("LabelMensagem"), Qt::LeftButton);
  QTest::mouseClick(controle<QWidget>("Image1"), Qt::LeftButton, {}, QPoint(70, 60)); // below the picture, in the box
  QTest::mouseClick(controle<QWidget>("Image1"), Qt::RightButton);
  QCOMPARE(ambiente_->enderecosAbertos, QStringList({QString::fromUtf8(configuracaoBuild::urlPaginaInicial),
                                                     QString::fromUtf8(configuracaoBuild::urlPaginaNFe),
                                                     QString::fromUtf8(configuracaoBuild::urlPaginaNFe)}));
}

void TesteJanelaPrincipal::separadorRelidoNaMudancaDeLocale() {
  QVERIFY(abreJanela());
  // Puts in a value that differs from the locale's, so that the comma checked below can only come
  // from reading it again on the event.
  defineSeparador('.');
  QEvent mudanca(QEvent::LocaleChange);
  QApplication::sendEvent(janela_.get(), &mudanca);
  QCOMPARE(configuracoesRegionais().separadorDecimal, ','); // read again from LC_NUMERIC=pt_BR
  digita("edtvlFrete", QStringLiteral("2,5"));
  tab();
  QCOMPARE(campo("edtvlFrete")->text(), QStringLiteral("R$ 2,50"));
}

// A trailing slash in the name means that a folder of that name takes the table's place. Such a
// folder must not pass for the table.
void TesteJanelaPrincipal::tabelaAusente_data() {
  QTest::addColumn<QString>("ausente");
  QTest::addColumn<bool>("comPastaDaAplicacao");
  QTest::newRow("sem TabFCPUFDest, primeira execução") << "TabFCPUFDest.db" << false;
  QTest::newRow("sem TabICMSUFDest") << "TabICMSUFDest.db" << true;
  QTest::newRow("uma pasta no lugar de TabFCPUFDest") << "TabFCPUFDest.db/" << true;
}

void TesteJanelaPrincipal::tabelaAusente() {
  QFETCH(QString, ausente);
  QFETCH(bool, comPastaDaAplicacao);
  // A data folder of its own, so that the row decides whether the application folder exists
  // beforehand.
  QTemporaryDir xdg;
  ambiente_->defineDados(xdg.path());
  // A guard and not a plain call at the end, since a failing check returns early. It is declared
  // after the temporary folder and so runs before that is deleted.
  const auto restaura = qScopeGuard([this] { ambiente_->defineDados(ambiente_->dados); });
  if (comPastaDaAplicacao)
    QVERIFY(QDir().mkpath(pastaApp()));
  const QDir pasta(ambiente_->programa);
  const QString nome = ausente.chopped(ausente.endsWith(u'/') ? 1 : 0);
  QVERIFY(QFile::remove(pasta.filePath(nome)));
  if (ausente.endsWith(u'/'))
    QVERIFY(pasta.mkdir(nome));
  // Stands for a lock file left in the folder. It must survive, because the start is given up
  // before the step that would deal with such files.
  QFile travaPrivada(QDir(ambiente_->raiz).filePath(QStringLiteral("PDOXUSRS.NET")));
  QVERIFY(travaPrivada.open(QIODevice::WriteOnly));
  travaPrivada.close();

  // Under test, the ending of the program arrives as this exception thrown from the window's
  // constructor, so no window is ever assigned to janela_.
  QVERIFY_THROWS_EXCEPTION(TEncerrado, TfrmMain());
  QCOMPARE(caixasVistas(), QStringList{caixaMensagem(msgSemTabela)});
  // ended before any folder was made or lock file touched
  QCOMPARE(QDir(pastaApp()).exists(), comPastaDaAplicacao);
  QVERIFY(!QDir(pastaTemp()).exists());
  QVERIFY(travaPrivada.exists());
  // The log lies in the application folder and is written only if that already exists: the failed
  // first run of a new user leaves nothing behind.
  QFile log(caminhoLog());
  if (comPastaDaAplicacao) {
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromLocal8Bit(log.readAll()).contains(msgSemTabela));
  } else {
    QVERIFY(!log.exists());
  }
}

void TesteJanelaPrincipal::erroNaCriacaoAbreAJanela() {
  // the application-data folder cannot be had: the error box, and the window opens without the later steps
  QTemporaryDir xdg;
  // A plain file stands where the data folder should be, so no folder can be created under it,
  // whatever rights the user running the tests has.
  const QString arquivo = QDir(xdg.path()).filePath(QStringLiteral("nao-e-pasta"));
  QFile(arquivo).open(QIODevice::WriteOnly);
  ambiente_->defineDados(arquivo);
  const auto restaura = qScopeGuard([this] { ambiente_->defineDados(ambiente_->dados); });
  QVERIFY(abreJanela());
  QCOMPARE(caixasVistas(), QStringList{caixaErro(QStringLiteral("Erro ao solicitar a pasta."))});
  QCOMPARE(janela_->calculo().entradas.aliqInterestadual, 0.0); // FormCreate stopped before its last step
  QCOMPARE(nomeDoFoco(), QStringLiteral("cbxUFRem"));
}

// The greyed total (the figure copied into the NF-e), the locked inputs and the locked button stay legible: their
// text stands out from its background by at least 4.5 to 1.
void TesteJanelaPrincipal::textoDesabilitadoLegivel() {
  QVERIFY(abreJanela());
  preencheExemplo();
  QTest::keyClick(foco(), Qt::Key_Return);
  QCOMPARE(caixasVistas(), QStringList());
  for (const char* nome : {"edtVlTotalNFe", "edtvlFrete", "edtValorProdutos", "btnCalcular"}) {
    QWidget* controle = janela_->findChild<QWidget*>(QLatin1String(nome));
    QVERIFY(!controle->isEnabled());
    // The format without transparency makes pixel() return plain colours that can be compared and
    // counted directly.
    const QImage imagem = controle->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect dentro = imagem.rect().adjusted(4, 4, -4, -4); // the text, without the frame
    const QColor fundo = corDeFundo(imagem, dentro);
    // Takes the strongest contrast found, since the smoothed edges of letters are always paler
    // than their core. It starts at 1, the lowest possible ratio, so a field without visible text
    // fails.
    double maior = 1;
    for (int y = dentro.top(); y <= dentro.bottom(); ++y)
      for (int x = dentro.left(); x <= dentro.right(); ++x)
        maior = std::max(maior, contraste(QColor(imagem.pixel(x, y)), fundo));
    QVERIFY2(maior >= 4.5, qPrintable(QStringLiteral("%1: contraste %2").arg(nome).arg(maior)));
  }
}

// Every row of every list shows whole in the closed list: no text reaches the edge of the row's field, where it
// would be cut off.
void TesteJanelaPrincipal::nenhumaLinhaCortada() {
  QVERIFY(abreJanela());
  for (QComboBox* cbx : janela_->findChildren<QComboBox*>()) {
    // Asks the style for the part of the closed list where the row's text is drawn, without frame
    // and arrow, so the limit follows the style in use and not fixed numbers.
    QStyleOptionComboBox opcao;
    opcao.initFrom(cbx);
    opcao.frame = true;
    opcao.subControls = QStyle::SC_All;
    const QRect campo = cbx->style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, cbx);
    for (int linha = 0; linha < cbx->count(); ++linha) {
      // Works for the disabled lists too, since the index is set by code; the picture is then
      // taken anew for each row.
      cbx->setCurrentIndex(linha);
      const QImage imagem = cbx->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QColor fundo = corDeFundo(imagem, campo);
      // Becomes the rightmost column with a pixel of at least 2 to 1 against the background, as
      // the columns are visited from left to right. The blank row leaves -1 and passes. Text in
      // the very last column counts as cut, because more of it could lie beyond.
      int ultimaColuna = -1;
      for (int x = campo.left(); x <= campo.right(); ++x)
        for (int y = campo.top(); y <= campo.bottom(); ++y)
          if (contraste(QColor(imagem.pixel(x, y)), fundo) >= 2)
            ultimaColuna = x;
      QVERIFY2(ultimaColuna < campo.right(), qPrintable(QStringLiteral("%1, linha %2: texto até a coluna %3 de %4")
                                                            .arg(cbx->objectName())
                                                            .arg(linha)
                                                            .arg(ultimaColuna)
                                                            .arg(campo.right())));
    }
  }
}

void TesteJanelaPrincipal::menusDeContexto_data() {
  QTest::addColumn<QString>("nome");
  QTest::addColumn<bool>("atalhosMostrados"); // a plain field honours the shortcuts its menu shows
  QTest::newRow("frete") << "edtvlFrete" << false;
  QTest::newRow("produtos") << "edtValorProdutos" << false;
  QTest::newRow("resultado") << "edtVBC" << true;
}

// The toolkit's menus speak Portuguese, and a value field's menu shows no shortcut: Ctrl with a letter does nothing
// there.
void TesteJanelaPrincipal::menusDeContexto() {
  QFETCH(QString, nome);
  QFETCH(bool, atalhosMostrados);
  QVERIFY(abreJanela());
  QStringList textos;
  // Starts at 21, the highest possible ratio, so a menu without greyed entries passes the contrast
  // check.
  double contrasteDesabilitado = 21; // the least contrast of a greyed entry
  QTimer::singleShot(0, [&textos, &contrasteDesabilitado] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    // Returns without a failure of its own: the list of texts then stays empty, and the timed
    // check below reports it.
    if (!menu)
      return;
    const QImage imagem = menu->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (QAction* acao : menu->actions()) {
      if (acao->isSeparator())
        continue;
      textos << acao->text();
      if (acao->isEnabled())
        continue;
      // Two pixels are taken off each side, so that a border or a neighbouring entry does not
      // count as text.
      const QRect area = menu->actionGeometry(acao).adjusted(2, 2, -2, -2);
      const QColor fundo = corDeFundo(imagem, area);
      double maior = 1;
      for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
          maior = std::max(maior, contraste(QColor(imagem.pixel(x, y)), fundo));
      contrasteDesabilitado = std::min(contrasteDesabilitado, maior);
    }
    menu->close();
  });
  QLineEdit* edt = campo(nome.toLatin1().constData());
  QContextMenuEvent evento(QContextMenuEvent::Mouse, QPoint(5, 5), edt->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(edt, &evento);
  // The event can return before the menu is up, and then the timer's work is still to come.
  // Waiting here also keeps the two variables that it writes to alive until it has run.
  QTRY_VERIFY_WITH_TIMEOUT(!textos.isEmpty(), 5000); // a plain field's menu pops up without waiting
  QVERIFY(ativaJanela(*janela_));
  const QString todos = textos.join(u'|');
  QVERIFY2(todos.contains(QStringLiteral("Copiar")) && !todos.contains(QStringLiteral("Copy")), qPrintable(todos));
  // An entry's text carries its shortcut after a tab character, so the tab tells whether shortcuts
  // are shown.
  QCOMPARE(todos.contains(u'\t'), atalhosMostrados);
  QVERIFY2(contrasteDesabilitado >= 4.5, qPrintable(QString::number(contrasteDesabilitado)));
}

// The expected names are the captions that controles_data gives for the labels beside the fields;
// a changed caption has to be changed in both tables. Lists count as not read-only even when
// disabled, because that state is for the result fields alone.
void TesteJanelaPrincipal::nomesAcessiveis_data() {
  QTest::addColumn<QString>("nome");
  QTest::addColumn<QString>("esperado");
  QTest::addColumn<bool>("somenteLeitura");
  QTest::newRow("cbxUFRem") << "cbxUFRem"
                            << "UF Remetente" << false;
  QTest::newRow("cbxUFDest") << "cbxUFDest"
                             << "UF Destinatário" << false;
  QTest::newRow("edtvlFrete") << "edtvlFrete"
                              << "Valor do frete" << false;
  QTest::newRow("edtValorProdutos") << "edtValorProdutos"
                                    << "Valor dos produtos" << false;
  QTest::newRow("edtVlTotalNFe") << "edtVlTotalNFe"
                                 << "Valor Total da NF-e" << true;
  QTest::newRow("edtVBC") << "edtVBC"
                          << "Valor da base de cálculo do ICMS na UF do destinatário" << true;
  QTest::newRow("edtFCPUFDest") << "edtFCPUFDest"
                                << "Percentual adicional inserido na alíquota interna da UF de destino, relativo ao "
                                   "Fundo de Combate à Pobreza (FCP)"
                                << true;
  QTest::newRow("edtAliqInternaUFDest") << "edtAliqInternaUFDest"
                                        << "Alíquota nas operações internas na UF do destinatário para o produto"
                                        << true;
  QTest::newRow("cbxAliqInterEst") << "cbxAliqInterEst"
                                   << "Alíquota de ICMS interestadual das UF´s" << false;
  QTest::newRow("cbxPercPartilhaUFDest") << "cbxPercPartilhaUFDest"
                                         << "Percentual de partilha do ICMS para a UF do destinatário" << false;
  QTest::newRow("edtValorICMSFCPUFDest") << "edtValorICMSFCPUFDest"
                                         << "Valor do ICMS do Fundo de Combate à Pobreza (FCP) da UF destino" << true;
  QTest::newRow("edtValorICMSPartilhaUFDest") << "edtValorICMSPartilhaUFDest"
                                              << "Valor do ICMS de partilha para a UF do destinatário" << true;
  QTest::newRow("edtValorICMSPartilhaUFRemetente")
      << "edtValorICMSPartilhaUFRemetente"
      << "Valor do ICMS de partilha para a UF do remetente. Nota: A partir de 2019, este valor será zero." << true;
  QTest::newRow("btnCalcular") << "btnCalcular"
                               << "Calcular" << false;
  QTest::newRow("btnSair") << "btnSair"
                           << "Sair" << false;
}

// What a screen reader hears: each field and list by its caption, the results as read-only, buttons without "&".
void TesteJanelaPrincipal::nomesAcessiveis() {
  QFETCH(QString, nome);
  QFETCH(QString, esperado);
  QFETCH(bool, somenteLeitura);
  QVERIFY(abreJanela());
  QWidget* controle = janela_->findChild<QWidget*>(nome);
  QVERIFY(controle);
  // The interface stays the property of Qt and must not be deleted here.
  QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(controle);
  QVERIFY(interface);
  QCOMPARE(interface->text(QAccessible::Name), esperado);
  // The state is a bit field, to which QCOMPARE cannot bind a reference, hence the conversion to
  // bool.
  QCOMPARE(bool(interface->state().readOnly), somenteLeitura);
}

// One wheel notch over a list, as the window system delivers it over the list's middle.
static void rodaSobre(QWidget* lista, int passos) {
  const QPointF meio = QRectF(lista->rect()).center();
  // A notch is 120 units. A negative number turns towards the user and moves a list to the next
  // row, a positive one to the row before.
  QWheelEvent roda(meio, lista->mapToGlobal(meio), QPoint(), QPoint(0, 120 * passos), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(lista, &roda);
}

// The wheel turns a list only while it has the focus: over another list it changes no state the user picked.
void TesteJanelaPrincipal::rodaDoMouse() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  QCOMPARE(nomeDoFoco(), QStringLiteral("cbxUFRem"));
  rodaSobre(lista("cbxUFRem"), -1);
  QCOMPARE(lista("cbxUFRem")->currentText(), QStringLiteral("TO"));
  rodaSobre(lista("cbxUFRem"), 1);
  QCOMPARE(lista("cbxUFRem")->currentText(), QStringLiteral("SP"));
  rodaSobre(lista("cbxUFDest"), -1);
  QCOMPARE(lista("cbxUFDest")->currentText(), QStringLiteral("BA"));

  // Now neither list has the focus, and the products field holds an unformatted text that would
  // show any loss of focus.
  digita("edtValorProdutos", QStringLiteral("1000"));
  for (const char* nome : {"cbxUFDest", "cbxUFRem"}) {
    // One notch down and two up do not cancel out, so a list that did react would end on another
    // row.
    rodaSobre(lista(nome), -1);
    rodaSobre(lista(nome), 2);
  }
  QCOMPARE(lista("cbxUFRem")->currentText(), QStringLiteral("SP"));
  QCOMPARE(lista("cbxUFDest")->currentText(), QStringLiteral("BA"));
  // the products field was not left: not formatted, no calculation asked for
  QCOMPARE(nomeDoFoco(), QStringLiteral("edtValorProdutos"));
  QCOMPARE(campo("edtValorProdutos")->text(), QStringLiteral("1000"));
  QVERIFY(entradasLivres());
}

void TesteJanelaPrincipal::tabelasEmOutraCaixa_data() {
  QTest::addColumn<QString>("arquivoFCP");
  QTest::addColumn<QString>("arquivoICMS");
  QTest::newRow("minúsculas") << "tabfcpufdest.db"
                              << "tabicmsufdest.db";
  QTest::newRow("maiúsculas, extensão também") << "TABFCPUFDEST.DB"
                                               << "TABICMSUFDEST.DB";
}

// The start-up check finds the tables as the lookup does, letter case ignored: a table the lookup reads never
// stops the start.
void TesteJanelaPrincipal::tabelasEmOutraCaixa() {
  QFETCH(QString, arquivoFCP);
  QFETCH(QString, arquivoICMS);
  // Only the names change and the contents stay the default ones, so the usual 44,00 proves that
  // the renamed tables were also read, not just found.
  QDir pasta(ambiente_->programa);
  QVERIFY(pasta.rename(QStringLiteral("TabFCPUFDest.db"), arquivoFCP));
  QVERIFY(pasta.rename(QStringLiteral("TabICMSUFDest.db"), arquivoICMS));
  QVERIFY(abreJanela());
  QCOMPARE(caixasVistas(), QStringList());
  preencheExemplo();
  QTest::keyClick(foco(), Qt::Key_Return);
  QCOMPARE(caixasVistas(), QStringList());
  QCOMPARE(campo("edtValorICMSPartilhaUFDest")->text(), QStringLiteral("R$ 44,00"));
}

// The text is both the row's tag and what the test branches on, so a new way of asking needs its
// own branch; anything unknown falls into the last one.
void TesteJanelaPrincipal::enterDepoisDoCalculo_data() {
  QTest::addColumn<QString>("pedido");
  for (const char* pedido : {"clique em Calcular", "Enter em Calcular", "Alt+C", "Enter num campo",
                             "saindo do campo de produtos", "clique que sai do campo de produtos"})
    QTest::newRow(pedido) << pedido;
}

// However the calculation was asked for, afterwards Enter does nothing and the results stay; Esc still leaves.
void TesteJanelaPrincipal::enterDepoisDoCalculo() {
  QFETCH(QString, pedido);
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  // Written without giving the field the focus, so it is not left when digita goes to the freight,
  // and the calculation is asked for only in the way this row names.
  campo("edtValorProdutos")->setText(QStringLiteral("1000"));
  digita("edtvlFrete", QStringLiteral("50"));
  if (pedido == QLatin1String("clique em Calcular")) {
    QTest::mouseClick(botao("btnCalcular"), Qt::LeftButton);
  } else if (pedido == QLatin1String("Enter em Calcular")) {
    botao("btnCalcular")->setFocus(Qt::TabFocusReason);
    QTest::keyClick(foco(), Qt::Key_Return);
  } else if (pedido == QLatin1String("Alt+C")) {
    QTest::keyClick(foco(), Qt::Key_C, Qt::AltModifier);
  } else if (pedido == QLatin1String("Enter num campo")) {
    QTest::keyClick(foco(), Qt::Key_Return);
  } else if (pedido == QLatin1String("saindo do campo de produtos")) {
    // The first Tab goes from the freight to the products field, and the second one leaves it and
    // calculates.
    tab();
    tab();
  } else {
    // The press takes the focus from the products field and calculates at once, which disables the
    // button under the mouse. There must be one calculation and no box.
    tab();
    QTest::mouseClick(botao("btnCalcular"), Qt::LeftButton);
  }
  QCOMPARE(caixasVistas(), QStringList());
  QVERIFY(!botao("btnCalcular")->isEnabled());
  QCOMPARE(campo("edtValorICMSPartilhaUFDest")->text(), QStringLiteral("R$ 44,00"));

  // Already in place before Enter, so that a reminder brought up by mistake would be answered and
  // noted instead of blocking the test. The same object then answers the real one after Esc.
  TRespostaLembrete resposta(janela_.get());
  QTest::keyClick(foco() ? foco() : janela_.get(), Qt::Key_Return);
  QCOMPARE(resposta.mostrado, QString());
  QVERIFY(janela_->isVisible());
  QCOMPARE(campo("edtValorICMSPartilhaUFDest")->text(), QStringLiteral("R$ 44,00"));
  QCOMPARE(caixasVistas(), QStringList());

  QTest::keyClick(foco() ? foco() : janela_.get(), Qt::Key_Escape);
  QCOMPARE(resposta.mostrado, QStringLiteral("BA"));
  QVERIFY(!janela_->isVisible());
}

// Supplies main with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TesteJanelaPrincipal)
#include "TesteJanelaPrincipal.moc"
