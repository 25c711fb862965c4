#include "UFrmMain.h"

#include <QApplication>
#include <QDir>
#include <QFocusEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QTimer>
#include <exception>

#include "Arquivos.h"
#include "Caixas.h"
#include "ConfiguracaoBuild.h"
#include "ConfiguracoesRegionais.h"
#include "Fontes.h"
#include "Navegador.h"
#include "Processo.h"
#include "TRotuloLink.h"
#include "TSaidaCampos.h"
#include "TSession.h"
#include "UArquivoTabela.h"
#include "UCentraJanela.h"
#include "UCoresLegiveis.h"
#include "UFonteFormulario.h"
#include "UInformacaoUFDestinatario.h"
#include "UJUtils.h"
#include "UManipulador.h"
#include "URecursos.h"
#include "UTabelasAliquotas.h"
#include "UTextoValor.h"
#include "ui_UFrmMain.h"

QString pastaDados;
TfrmMain* frmMain = nullptr;

namespace {

QString deUtf8(const std::string& texto) {
  return QString::fromStdString(texto);
}

} // namespace

TfrmMain::TfrmMain(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      ui(std::make_unique<Ui::TfrmMain>()) {
  frmMain = this;
  // The engine asks the user through the window's prompt.
  Session.setProvedorSenha(pedeSenha);
  registraRecursos();
  carregaFontes();
  // Font and colours before the widgets exist, so that nothing has to pass them on to each widget afterwards.
  setFont(fonteFormulario());
  // The greyed total is the figure the user copies into the NF-e: it must stay legible, as must every greyed text
  // of the program (menus and boxes are windows of their own, so the application's colours are set).
  QApplication::setPalette(comTextoDesabilitadoLegivel(QApplication::palette()));
  ui->setupUi(this);
  ajustaLayout();

  ui->edtvlFrete->aoPressionarTecla = [this](char32_t& tecla) {
    executaManipulador([&] { edtvlFreteKeyPress(tecla); });
  };
  ui->edtValorProdutos->aoPressionarTecla = [this](char32_t& tecla) {
    executaManipulador([&] { edtValorProdutosKeyPress(tecla); });
  };
  saidas_ = std::make_unique<TSaidaCampos>(*this);
  saidas_->liga(*ui->edtvlFrete, [this] { edtvlFreteExit(); });
  saidas_->liga(*ui->edtValorProdutos, [this] { edtValorProdutosExit(); });
  connect(ui->btnCalcular, &QPushButton::clicked, this, [this] { executaManipulador([this] { btnCalcularClick(); }); });
  connect(ui->btnSair, &QPushButton::clicked, this, [this] { executaManipulador([this] { btnSairClick(); }); });
  for (QPushButton* botao : {ui->btnCalcular, ui->btnSair})
    botao->installEventFilter(this);
  ui->Label10->aoClicar = [this] { executaManipulador([this] { Label10Click(); }); };
  for (TRotuloLink* link : {ui->LabelMensagem, ui->Image1})
    link->aoClicar = [this] { executaManipulador([this] { LabelMensagemClick(); }); };

  try {
    executaManipulador([this] { FormCreate(); });
  } catch (...) {
    frmMain = nullptr; // the program ends here (a test's end seam throws)
    throw;
  }
}

TfrmMain::~TfrmMain() {
  if (frmMain == this)
    frmMain = nullptr;
}

void TfrmMain::ajustaLayout() {
  // These labels take the size of their text, so a slightly wider font never cuts it. The maker's name is
  // wider than the box it was first drawn for, and grows with them.
  for (QLabel* rotulo : {static_cast<QLabel*>(ui->Label10), ui->Label1, ui->Label2, ui->Label8, ui->Label9,
                         ui->lblVlTotalNfe, ui->Label5, ui->Label6, ui->lblVBC, ui->lblAliqInternaUFDest,
                         ui->lblValorICMSFCPUFDest, ui->lblValorICMSPartilhaUFDest})
    rotulo->resize(std::max(rotulo->width(), rotulo->sizeHint().width()), rotulo->height());

  // A screen reader names each field and list by the caption above it.
  const std::pair<QLabel*, QWidget*> legendas[] = {{ui->Label1, ui->cbxUFRem},
                                                   {ui->Label2, ui->cbxUFDest},
                                                   {ui->Label8, ui->edtvlFrete},
                                                   {ui->Label9, ui->edtValorProdutos},
                                                   {ui->lblVlTotalNfe, ui->edtVlTotalNFe},
                                                   {ui->lblVBC, ui->edtVBC},
                                                   {ui->Label4, ui->edtFCPUFDest},
                                                   {ui->lblAliqInternaUFDest, ui->edtAliqInternaUFDest},
                                                   {ui->Label5, ui->cbxAliqInterEst},
                                                   {ui->Label6, ui->cbxPercPartilhaUFDest},
                                                   {ui->lblValorICMSFCPUFDest, ui->edtValorICMSFCPUFDest},
                                                   {ui->lblValorICMSPartilhaUFDest, ui->edtValorICMSPartilhaUFDest},
                                                   {ui->Label7, ui->edtValorICMSPartilhaUFRemetente}};
  for (const auto& [rotulo, controle] : legendas)
    controle->setAccessibleName(rotulo->text().simplified());

  ui->LabelMensagem->setText(ui->LabelMensagem->text() + QString::fromUtf8(configuracaoBuild::urlPaginaNFe));
  ui->cbxUFRem->setCurrentIndex(-1);

  // The icon is not needed to show the window: it is read once the event loop runs, after the window is up.
  QTimer::singleShot(0, this, [this] { poeIcone(); });

  setFixedSize(625, 548);
  centraNaTela(this);
}

void TfrmMain::poeIcone() {
  setWindowIcon(iconeDoPrograma());
}

QString TfrmMain::PastaDeDadosEXE() const {
  return pastaExecutavel();
}

void TfrmMain::FormCreate() {
  pastaDados = PastaDeDadosEXE();
  // The tables first: a missing one ends the program before any folder is made or lock file touched. They are
  // found as the lookup finds them, by the statements' table names, letter case ignored.
  if (arquivosDaTabela(pastaDados, tabelasAliquotas::tabelaFCP).isEmpty())
    reportaTabelaAusente();
  if (arquivosDaTabela(pastaDados, tabelasAliquotas::tabelaICMS).isEmpty())
    reportaTabelaAusente();
  criaPastasDeTrabalho();
  if (const std::optional<QString> pastaNaoCriada = preparaSessaoBD()) {
    mostraMensagem(QStringLiteral("Ocorreu um erro na criação da pasta ") + QDir::toNativeSeparators(*pastaNaoCriada));
    encerraPrograma();
  }
  calculo_ = TResultadoCalculo();
  calculo_.entradas.aliqInterestadual = 12;
}

void TfrmMain::reportaTabelaAusente() {
  const QString mensagem = QStringLiteral("Não foi localizada uma tabela do banco de dados!");
  // On a first run the log's folder does not exist yet: the user is told all the same.
  (void)gravaLog(mensagem);
  mostraMensagem(mensagem);
  encerraPrograma();
}

void TfrmMain::FormShow() {
  ui->cbxUFRem->setFocus();
}

void TfrmMain::showEvent(QShowEvent* evento) {
  QWidget::showEvent(evento);
  if (!evento->spontaneous())
    executaManipulador([this] { FormShow(); });
}

void TfrmMain::keyPressEvent(QKeyEvent* evento) {
  const bool semModificador = !(evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
  QPushButton* botao = nullptr;
  if (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter)
    botao = ui->btnCalcular;
  else if (evento->key() == Qt::Key_Escape)
    botao = ui->btnSair;
  if (botao && semModificador) {
    evento->accept();
    if (botao->isVisible() && botao->isEnabled())
      botao->click();
    return;
  }
  QWidget::keyPressEvent(evento);
}

void TfrmMain::changeEvent(QEvent* evento) {
  if (evento->type() == QEvent::LocaleChange)
    executaManipulador([] { leConfiguracoesRegionais(); });
  QWidget::changeEvent(evento);
}

bool TfrmMain::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() != QEvent::Shortcut)
    return QWidget::eventFilter(objeto, evento);
  // Alt with the access key presses the button at once and leaves the focus where it is
  auto* botao = static_cast<QPushButton*>(objeto);
  if (botao->isVisible() && botao->isEnabled())
    botao->click();
  return true;
}

void TfrmMain::Label10Click() {
  abreEndereco(QString::fromUtf8(configuracaoBuild::urlPaginaInicial));
}

void TfrmMain::LabelMensagemClick() {
  abreEndereco(QString::fromUtf8(configuracaoBuild::urlPaginaNFe));
}

void TfrmMain::edtvlFreteKeyPress(char32_t& Key) {
  if (!filtraTeclaValor(Key, ui->edtvlFrete->text().toStdString()))
    Key = 0;
}

void TfrmMain::edtValorProdutosKeyPress(char32_t& Key) {
  if (!filtraTeclaValor(Key, ui->edtValorProdutos->text().toStdString()))
    Key = 0;
}

void TfrmMain::formataAoSair(QLineEdit& campo) {
  const QString texto = campo.text();
  if (apara(texto.toStdString()).empty())
    return;
  if (texto.contains(QStringLiteral("R$ ")))
    return;
  // The whole text, neither trimmed nor cleaned: a conversion error leaves the field as it is.
  const char separador = configuracoesRegionais().separadorDecimal;
  const double valor = converteValor(texto.toStdString(), separador);
  campo.setText(deUtf8(formataMoeda(valor, separador)));
}

void TfrmMain::edtvlFreteExit() {
  formataAoSair(*ui->edtvlFrete);
}

void TfrmMain::edtValorProdutosExit() {
  formataAoSair(*ui->edtValorProdutos);
  // Leaving the products field asks for the calculation (nothing when the leave came from a running one).
  btnCalcularClick();
}

void TfrmMain::btnSairClick() {
  const int linha = ui->cbxUFDest->currentIndex();
  if (linha >= 1 && linha < ui->cbxUFDest->count()) {
    frmUFDest = new TfrmUFDest(this);
    frmUFDest->xUFDestinatario = ui->cbxUFDest->currentText();
    frmUFDest->exec(); // the dialog frees itself once it has closed
  }
  close();
}
