#include "UFrmCalculadora.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QPixmap>

#include "Arquivos.h"
#include "ConfiguracoesRegionais.h"
#include "Relogio.h"
#include "UCentraJanela.h"
#include "UDicasMetodo.h"
#include "UEstados.h"
#include "UManipulador.h"
#include "UTabelasCalculadora.h"
#include "UTextosCopia.h"
#include "UValorDecimal.h"
#include "ui_UFrmCalculadora.h"

using nota::dicaMetodoDestino;
using nota::formataPercentualExato;
using nota::quantidadeOrigens;
using nota::textoCopiaCampos;
using nota::textoInformacoesComplementares;
using nota::textoOrigem;
using nota::TPercentual;

// Resources of a static library are registered by hand (outside any namespace, as Qt requires).
static void registraRecursosCalculadora() {
  Q_INIT_RESOURCE(recursos);
}

const QColor TfrmCalculadora::corDeErro(0xa0, 0x00, 0x00);

namespace {
QIcon iconeDoPrograma() {
  // Read as PNG only: guessing the format would load every picture plug-in.
  QIcon icone;
  for (int tamanho : {16, 32, 48, 64}) {
    QImageReader leitor(QStringLiteral(":/imagens/icone%1.png").arg(tamanho), "png");
    leitor.setAutoDetectImageFormat(false);
    icone.addPixmap(QPixmap::fromImage(leitor.read()));
  }
  return icone;
}
} // namespace

TfrmCalculadora::TfrmCalculadora(QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TfrmCalculadora>()) {
  registraRecursosCalculadora();
  ui->setupUi(this);
  setWindowIcon(iconeDoPrograma());
  campos_ = {{ui->edtProdutos, ui->lblErroProdutos, false},
             {ui->edtFrete, ui->lblErroFrete, false},
             {ui->edtSeguro, ui->lblErroSeguro, false},
             {ui->edtOutras, ui->lblErroOutras, false},
             {ui->edtIPI, ui->lblErroIPI, false},
             {ui->edtDesconto, ui->lblErroDesconto, false},
             {ui->edtAliqInterna, ui->lblErroAliqInterna, true},
             {ui->edtFCP, ui->lblErroFCP, true}};
  linhas_ = {{ui->edtVBCUFDest, ui->btnCopiaVBCUFDest, {}},
             {ui->edtVBCFCPUFDest, ui->btnCopiaVBCFCPUFDest, {}},
             {ui->edtPFCPUFDest, ui->btnCopiaPFCPUFDest, {}},
             {ui->edtPICMSUFDest, ui->btnCopiaPICMSUFDest, {}},
             {ui->edtPICMSInter, ui->btnCopiaPICMSInter, {}},
             {ui->edtPICMSInterPart, ui->btnCopiaPICMSInterPart, {}},
             {ui->edtVFCPUFDest, ui->btnCopiaVFCPUFDest, {}},
             {ui->edtVICMSUFDest, ui->btnCopiaVICMSUFDest, {}},
             {ui->edtVICMSUFRemet, ui->btnCopiaVICMSUFRemet, {}},
             {ui->edtDifal, ui->btnCopiaDifal, {}},
             {ui->edtVBC, ui->btnCopiaVBC, {}},
             {ui->edtPICMS, ui->btnCopiaPICMS, {}},
             {ui->edtVICMS, ui->btnCopiaVICMS, {}},
             {ui->edtVNF, ui->btnCopiaVNF, {}},
             {ui->edtDiferencaValor, ui->btnCopiaDiferencaValor, {}},
             {ui->edtDiferencaPercentual, ui->btnCopiaDiferencaPercentual, {}}};

  // A screen reader names each input by its caption, and each result by its tag and name.
  for (QLabel* rotulo : findChildren<QLabel*>())
    if (rotulo->buddy())
      rotulo->buddy()->setAccessibleName(rotulo->text().remove(QLatin1Char('&')));
  for (const TLinhaResultado& linha : linhas_) {
    const QString nome = linha.edt->objectName().mid(3);
    const auto* tag = findChild<QLabel*>(QStringLiteral("lblTag") + nome);
    const auto* legenda = findChild<QLabel*>(QStringLiteral("lbl") + nome);
    linha.edt->setAccessibleName(legenda->text() + QStringLiteral(" (") + tag->text() + u')');
    linha.btn->setAccessibleName(QStringLiteral("Copiar ") + tag->text() + QStringLiteral(": ") + legenda->text());
  }
  ui->btnTabelaAliqInterna->setAccessibleName(QStringLiteral("Usar a alíquota interna da tabela"));
  ui->btnTabelaFCP->setAccessibleName(QStringLiteral("Usar o FCP da tabela"));
  {
    QPalette paleta = ui->lblErroData->palette();
    paleta.setColor(QPalette::WindowText, corDeErro);
    ui->lblErroData->setPalette(paleta);
  }
  QFont negrito = ui->lblMensagem->font();
  negrito.setBold(true);
  ui->lblMensagem->setFont(negrito);

  preencheListas();
  // no destination yet, so no table figure to go back to
  ui->btnTabelaAliqInterna->setEnabled(false);
  ui->btnTabelaFCP->setEnabled(false);
  tabelas_ = std::make_unique<TTabelasCalculadora>(this, pastaExecutavel());
  ui->lblAvisoTabelas->setText(tabelas_->aviso());
  ligaSinais();
  recalcula();
  ui->cbxUFRem->setFocus();
  centraNaTela(this);
}

TfrmCalculadora::~TfrmCalculadora() {
  for (const TCampo& campo : campos_)
    campo.edt->removeEventFilter(this);
}

void TfrmCalculadora::preencheListas() {
  for (QComboBox* lista : {ui->cbxUFRem, ui->cbxUFDest}) {
    for (std::string_view uf : UFs)
      lista->addItem(QString::fromUtf8(uf.data(), static_cast<qsizetype>(uf.size())));
    lista->setPlaceholderText(QStringLiteral("Escolha"));
    lista->setCurrentIndex(-1);
  }
  for (int origem = 0; origem < quantidadeOrigens; ++origem) {
    const std::string_view texto = textoOrigem(origem);
    ui->cbxOrigem->addItem(QStringLiteral("%1 - %2").arg(origem).arg(
                               QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()))),
                           origem);
  }
  ui->cbxOrigem->setCurrentIndex(0);
  ui->cbxOrigem->setToolTip(ui->cbxOrigem->currentText());
  ui->dteEmissao->setMinimumDate(QDate(2000, 1, 1));
  ui->dteEmissao->setDate(agoraLocal().date());
}

void TfrmCalculadora::ligaSinais() {
  const auto recalculo = [this] { executaManipulador([this] { recalcula(); }); };
  connect(ui->cbxUFRem, &QComboBox::currentIndexChanged, this, recalculo);
  connect(ui->cbxUFDest, &QComboBox::currentIndexChanged, this,
          [this] { executaManipulador([this] { destinoEscolhido(); }); });
  connect(ui->cbxOrigem, &QComboBox::currentIndexChanged, this, recalculo);
  // the long official texts do not fit the list's width: the whole one on hovering
  connect(ui->cbxOrigem, &QComboBox::currentTextChanged, ui->cbxOrigem, &QWidget::setToolTip);
  connect(ui->dteEmissao, &QDateEdit::dateChanged, this, [this] { executaManipulador([this] { dataEscolhida(); }); });
  connect(ui->rdbPorFora, &QRadioButton::toggled, this, recalculo);
  for (const TCampo& campo : campos_) {
    connect(campo.edt, &QLineEdit::textChanged, this, recalculo);
    campo.edt->installEventFilter(this);
  }
  connect(ui->btnTabelaAliqInterna, &QPushButton::clicked, this,
          [this] { usaTabela(ui->edtAliqInterna, internaTabela_); });
  connect(ui->btnTabelaFCP, &QPushButton::clicked, this, [this] { usaTabela(ui->edtFCP, fcpTabela_); });
  for (qsizetype i = 0; i < linhas_.size(); ++i)
    connect(linhas_[i].btn, &QToolButton::clicked, this, [this, i] { copia(linhas_[i].copia); });
  connect(ui->btnCopiarCampos, &QPushButton::clicked, this, [this] {
    if (resultado_)
      copia(QString::fromStdString(textoCopiaCampos(*resultado_)));
  });
  connect(ui->btnCopiarInfCompl, &QPushButton::clicked, this, [this] {
    if (resultado_)
      copia(QString::fromStdString(textoInformacoesComplementares(*resultado_)));
  });
  connect(ui->btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

void TfrmCalculadora::destinoEscolhido() {
  internaTabela_.reset();
  fcpTabela_.reset();
  const int indice = ui->cbxUFDest->currentIndex();
  if (indice >= 0) {
    const QString uf = ui->cbxUFDest->currentText();
    const TAliquotasTabela aliquotas = tabelas_->consulta(uf, ui->dteEmissao->date());
    internaTabela_ = aliquotas.interna;
    fcpTabela_ = aliquotas.fcp;
    ui->lblAvisoTabelas->setText(aliquotas.aviso);
    const std::string_view dica = dicaMetodoDestino(UFs[static_cast<std::size_t>(indice)]);
    ui->lblDicaMetodo->setText(QString::fromUtf8(dica.data(), static_cast<qsizetype>(dica.size())));
  } else {
    ui->lblDicaMetodo->clear();
  }
  // The table's figures replace what was there; a missing figure leaves the field to the user.
  if (internaTabela_)
    ui->edtAliqInterna->setText(
        QString::fromStdString(formataPercentualExato(*internaTabela_, configuracoesRegionais().separadorDecimal)));
  if (fcpTabela_)
    ui->edtFCP->setText(
        QString::fromStdString(formataPercentualExato(*fcpTabela_, configuracoesRegionais().separadorDecimal)));
  ui->btnTabelaAliqInterna->setEnabled(internaTabela_.has_value());
  ui->btnTabelaFCP->setEnabled(fcpTabela_.has_value());
  recalcula();
}

// The rates follow the issue date: where the table's figure of the new date differs from the one of the date before,
// it replaces the field's text; a rate the user typed stays while the table's figure stays.
void TfrmCalculadora::dataEscolhida() {
  if (ui->cbxUFDest->currentIndex() >= 0) {
    const TAliquotasTabela aliquotas = tabelas_->consulta(ui->cbxUFDest->currentText(), ui->dteEmissao->date());
    const char separador = configuracoesRegionais().separadorDecimal;
    const auto segue = [separador](QLineEdit* campo, std::optional<TPercentual>& daTabela,
                                   const std::optional<TPercentual>& nova) {
      const bool mudou = nova && nova != daTabela;
      daTabela = nova;
      if (mudou)
        campo->setText(QString::fromStdString(formataPercentualExato(*nova, separador)));
    };
    segue(ui->edtAliqInterna, internaTabela_, aliquotas.interna);
    segue(ui->edtFCP, fcpTabela_, aliquotas.fcp);
    ui->lblAvisoTabelas->setText(aliquotas.aviso);
    ui->btnTabelaAliqInterna->setEnabled(internaTabela_.has_value());
    ui->btnTabelaFCP->setEnabled(fcpTabela_.has_value());
  }
  recalcula();
}

void TfrmCalculadora::usaTabela(QLineEdit* campo, const std::optional<TPercentual>& aliquota) {
  if (aliquota)
    campo->setText(
        QString::fromStdString(formataPercentualExato(*aliquota, configuracoesRegionais().separadorDecimal)));
}

void TfrmCalculadora::copia(const QString& texto) {
  if (!texto.isEmpty())
    QApplication::clipboard()->setText(texto);
}

void TfrmCalculadora::keyPressEvent(QKeyEvent* evento) {
  if (evento->key() == Qt::Key_Escape &&
      !(evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))) {
    evento->accept();
    close();
    return;
  }
  QWidget::keyPressEvent(evento);
}

void TfrmCalculadora::changeEvent(QEvent* evento) {
  QWidget::changeEvent(evento);
  if (evento->type() == QEvent::LocaleChange)
    executaManipulador([this] {
      leConfiguracoesRegionais();
      recalcula();
    });
}

bool TfrmCalculadora::eventFilter(QObject* objeto, QEvent* evento) {
  if (evento->type() == QEvent::FocusOut)
    if (auto* campo = qobject_cast<QLineEdit*>(objeto))
      executaManipulador([this, campo] { formataAoSair(campo); });
  return QWidget::eventFilter(objeto, evento);
}
