#include "UFrmCalculadora.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "Arquivos.h"
#include "Caixas.h"
#include "ConfiguracoesRegionais.h"
#include "Relogio.h"
#include "TCalendarioData.h"
#include "TFluxoBotoes.h"
#include "TLinhasResultado.h"
#include "TTabelaItens.h"
#include "UCamposGrupo.h"
#include "UCentraJanela.h"
#include "UDicasMetodo.h"
#include "UEstados.h"
#include "ULarguraCampo.h"
#include "UManipulador.h"
#include "URecursos.h"
#include "UTabelasCalculadora.h"
#include "UTextoQt.h"
#include "UTextosCopia.h"
#include "ui_UFrmCalculadora.h"

using namespace nota;

const QColor TfrmCalculadora::corDeErro(0xa0, 0x00, 0x00);

namespace {
const QString perguntaFechar = QStringLiteral("Fechar a calculadora? Os itens digitados serão perdidos.");
// the totals of ICMSTot, in the order they are shown
constexpr std::string_view tagsTotais[] = {"vFCPUFDest", "vICMSUFDest", "vICMSUFRemet", "vNF"};

// A field's controls are named after its tag: vBCUFDest gives edtVBCUFDest, lblTagVBCUFDest...
QString nomeDoCampo(std::string_view tag) {
  QString nome = qs(tag);
  if (!nome.isEmpty())
    nome[0] = nome[0].toUpper();
  return nome;
}

bool mesmaData(const std::optional<TDataDigitada>& a, const std::optional<TDataDigitada>& b) {
  if (!a || !b)
    return a.has_value() == b.has_value();
  return a->ano == b->ano && a->mes == b->mes && a->dia == b->dia;
}
} // namespace

TfrmCalculadora::TfrmCalculadora(QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TfrmCalculadora>()) {
  registraRecursos();
  ui->setupUi(this);
  setWindowIcon(iconeDoPrograma());

  encaixaTabela();
  montaBotoes();
  camposNota_ = {{ui->edtFrete, ui->lblErroFrete, colFrete},
                 {ui->edtSeguro, ui->lblErroSeguro, colSeguro},
                 {ui->edtOutras, ui->lblErroOutras, colOutras},
                 {ui->edtDesconto, ui->lblErroDesconto, colDesconto}};
  montaResultados();
  montaNotaAberta();

  // A screen reader names each input by its caption.
  for (QLabel* rotulo : findChildren<QLabel*>())
    if (rotulo->buddy())
      rotulo->buddy()->setAccessibleName(rotulo->text().remove(QLatin1Char('&')));
  ui->btnCalendario->setAccessibleName(QStringLiteral("Escolher a data de emissão num calendário"));
  QPalette vermelho = ui->lblErroData->palette();
  vermelho.setColor(QPalette::WindowText, corDeErro);
  ui->lblErroData->setPalette(vermelho);
  QFont negrito = ui->lblMensagem->font();
  negrito.setBold(true);
  ui->lblMensagem->setFont(negrito);

  calendario_ = new TCalendarioData(this);
  temporizadorCopia_ = new QTimer(this);
  temporizadorCopia_->setSingleShot(true);
  temporizadorCopia_->setInterval(2000);
  connect(temporizadorCopia_, &QTimer::timeout, this, [this] { defineTexto(ui->lblCopiado, QString()); });

  for (QLabel* rotulo : {ui->lblCopiado, ui->lblAvisoTabelas, ui->lblDicaMetodo, ui->lblAviso, ui->lblNotaInteira,
                         ui->lblErroData, ui->lblErroFrete, ui->lblErroSeguro, ui->lblErroOutras, ui->lblErroDesconto})
    rotulo->hide();
  preencheListas();
  tabelas_ = std::make_unique<TTabelasCalculadora>(this, pastaExecutavel());
  defineTexto(ui->lblAvisoTabelas, tabelas_->aviso());
  // before the recalculation's: an edit leaves the opened note first
  ligaSaidaDaNota();
  ligaSinais();
  ligaAtalhosDasColunas();
  defineOrdemDeTabulacao();
  dataDigitada();
  ui->cbxUFRem->setFocus();
  // The rows and the table were added to a form that had measured itself already: every cached size goes.
  for (QWidget* controle : findChildren<QWidget*>())
    controle->updateGeometry();
  for (QLayout* layout : findChildren<QLayout*>())
    layout->invalidate();
  // The items' table asks for its least (see TEspacoItens); the window opens with room for a few more rows where
  // the screen has it.
  resize(sizeHint() + QSize(0, 8 * tabela_->tabela()->verticalHeader()->defaultSectionSize()));
  cabeECentraNaTela(this);
}

TfrmCalculadora::~TfrmCalculadora() {
  for (const TCampoNota& campo : camposNota_)
    campo.edt->removeEventFilter(this);
  ui->edtEmissao->removeEventFilter(this);
}

// The items table in its place in the form.
void TfrmCalculadora::encaixaTabela() {
  tabela_ = new TTabelaItens(ui->wgtTabelaItens);
  auto* lytTabela = new QVBoxLayout(ui->wgtTabelaItens);
  lytTabela->setContentsMargins(0, 0, 0, 0);
  lytTabela->addWidget(tabela_);
  // three rows in view however small the screen: the window scrolls rather than the table shrinking to one
  QTableView* grade = tabela_->tabela();
  grade->setMinimumHeight(grade->horizontalHeader()->sizeHint().height() +
                          3 * grade->verticalHeader()->defaultSectionSize() + 2 * grade->frameWidth() +
                          grade->horizontalScrollBar()->sizeHint().height());
  // No two controls share an access key: the sender's list keeps R, and Alt+A goes to the rate's column.
  if (auto* botao = tabela_->findChild<QPushButton*>(QStringLiteral("btnAdicionarItem")))
    botao->setText(QStringLiteral("Adici&onar item"));
  if (auto* botao = tabela_->findChild<QPushButton*>(QStringLiteral("btnRemoverItem")))
    botao->setText(QStringLiteral("Remo&ver item"));
  // Alt+U goes to "Outras despesas", whose T "Conferir notas…" takes
  if (auto* botao = tabela_->findChild<QPushButton*>(QStringLiteral("btnDuplicarItem")))
    botao->setText(QStringLiteral("Dup&licar item"));
}

// The buttons under the window's contents, with the copy notice beside them.
void TfrmCalculadora::montaBotoes() {
  auto* botoes = new TFluxoBotoes(ui->wgtBotoes);
  botoes->setContentsMargins(0, 0, 0, 0);
  btnAbrirNota_ = new QPushButton(QStringLiteral("Abrir NF-e…"), ui->wgtBotoes);
  btnAbrirNota_->setObjectName(QStringLiteral("btnAbrirNota"));
  btnAbrirNota_->setToolTip(QStringLiteral("Abrir uma NF-e emitida (.xml ou .zip) — Ctrl+O"));
  btnConferirNotas_ = new QPushButton(QStringLiteral("Conferir no&tas…"), ui->wgtBotoes);
  btnConferirNotas_->setObjectName(QStringLiteral("btnConferirNotas"));
  btnCopiarCorretos_ = new QPushButton(QStringLiteral("Copiar campos corretos"), ui->wgtBotoes);
  btnCopiarCorretos_->setObjectName(QStringLiteral("btnCopiarCorretos"));
  btnCopiarCorretos_->setToolTip(QStringLiteral("Copiar os campos do item como a lei os dá"));
  btnCopiarCorretos_->hide();
  for (QWidget* botao : {static_cast<QWidget*>(btnAbrirNota_), static_cast<QWidget*>(btnConferirNotas_),
                         static_cast<QWidget*>(ui->btnCopiarCampos), static_cast<QWidget*>(btnCopiarCorretos_),
                         static_cast<QWidget*>(ui->btnCopiarTodosItens), static_cast<QWidget*>(ui->btnCopiarInfCompl),
                         static_cast<QWidget*>(ui->lblCopiado), static_cast<QWidget*>(ui->btnFechar)})
    botoes->addWidget(botao);
}

// The rows of the selected item's group and of the note's totals, made from the core's one table of fields.
void TfrmCalculadora::montaResultados() {
  const char separador = configuracoesRegionais().separadorDecimal;
  // row 0 heads the two columns while a note is open
  linhasItem_ = new TLinhasResultado(ui->grdResultados, 1, separador);
  for (const TCampoGrupo& campo : camposGrupo())
    linhasItem_->adiciona(nomeDoCampo(campo.tag), qs(campo.tag), qs(campo.legenda));
  diferencaValor_ = linhasItem_->adiciona(QStringLiteral("DiferencaValor"), QStringLiteral("R$"),
                                          QStringLiteral("Diferença do DIFAL para o por fora"));
  diferencaPercentual_ = linhasItem_->adiciona(QStringLiteral("DiferencaPercentual"), QStringLiteral("%"),
                                               QStringLiteral("Diferença do DIFAL para o por fora, em %"));
  linhasTotais_ = new TLinhasResultado(ui->grdTotais, 0, separador);
  for (std::string_view tag : tagsTotais) {
    const TCampoGrupo* campo = campoGrupo(tag);
    Q_ASSERT(campo);
    linhasTotais_->adiciona(QStringLiteral("Total") + nomeDoCampo(tag), qs(tag), qs(campo->legenda));
  }
  for (TLinhasResultado* linhas : {linhasItem_, linhasTotais_})
    connect(linhas, &TLinhasResultado::copiaPedida, this,
            [this](const QString& tag, const QString& texto) { copia(texto, QStringLiteral("Copiado: ") + tag); });
  for (const TCampoNota& campo : camposNota_)
    larguraParaMostrar(*campo.edt, maiorValorMostrado(separador));
  // the date whole, and the picture that asks for it
  const QFontMetrics medidas = ui->edtEmissao->fontMetrics();
  const QString data = QStringLiteral("00/00/0000");
  const QString modelo = ui->edtEmissao->placeholderText();
  larguraParaMostrar(*ui->edtEmissao,
                     medidas.horizontalAdvance(data) >= medidas.horizontalAdvance(modelo) ? data : modelo);
}

void TfrmCalculadora::preencheListas() {
  for (QComboBox* lista : {ui->cbxUFRem, ui->cbxUFDest}) {
    for (std::string_view uf : UFs)
      lista->addItem(QString::fromUtf8(uf.data(), static_cast<qsizetype>(uf.size())));
    lista->setPlaceholderText(QStringLiteral("Escolha"));
    lista->setCurrentIndex(-1);
  }
  const QDate hoje = agoraLocal().date();
  ui->edtEmissao->setText(hoje.toString(QStringLiteral("dd/MM/yyyy")));
}

void TfrmCalculadora::ligaSinais() {
  const auto recalculo = [this] { executaManipulador([this] { recalcula(); }); };
  connect(ui->cbxUFRem, &QComboBox::currentIndexChanged, this, recalculo);
  connect(ui->cbxUFDest, &QComboBox::currentIndexChanged, this,
          [this] { executaManipulador([this] { destinoEscolhido(); }); });
  connect(ui->edtEmissao, &QLineEdit::textChanged, this, [this] { executaManipulador([this] { dataDigitada(); }); });
  ui->edtEmissao->installEventFilter(this);
  connect(ui->btnCalendario, &QToolButton::clicked, this, [this] { abreCalendario(); });
  connect(calendario_, &TCalendarioData::escolhida, this, [this](const QDate& data) {
    ui->edtEmissao->setText(data.toString(QStringLiteral("dd/MM/yyyy")));
    ui->edtEmissao->setFocus(Qt::PopupFocusReason);
  });
  connect(ui->rdbPorFora, &QRadioButton::toggled, this, recalculo);
  for (const TCampoNota& campo : camposNota_) {
    connect(campo.edt, &QLineEdit::textChanged, this, recalculo);
    campo.edt->installEventFilter(this);
  }
  connect(tabela_, &TTabelaItens::itensAlterados, this, recalculo);
  connect(tabela_, &TTabelaItens::linhaAtual, this, [this] { executaManipulador([this] { mostraItem(); }); });
  connect(ui->btnCopiarCampos, &QPushButton::clicked, this, [this] {
    if (resultado_)
      copia(qs(textoCopiaCampos(*resultado_)),
            QStringLiteral("Copiado: campos do item %1").arg(tabela_->linhaSelecionada() + 1));
  });
  connect(ui->btnCopiarTodosItens, &QPushButton::clicked, this, [this] {
    if (nota_)
      copia(qs(textoCopiaTodosItens(*nota_)), QStringLiteral("Copiado: campos de todos os itens"));
  });
  connect(ui->btnCopiarInfCompl, &QPushButton::clicked, this, [this] {
    if (nota_ && nota_->totais)
      copia(qs(textoInformacoesComplementaresNota(*nota_->totais)),
            QStringLiteral("Copiado: texto das Informações Complementares"));
  });
  connect(ui->btnFechar, &QPushButton::clicked, this, &QWidget::close);
}

// Today's access keys of the fields that moved into the items table take the keyboard to that column of the
// selected item.
void TfrmCalculadora::ligaAtalhosDasColunas() {
  const std::pair<QKeySequence, int> atalhos[] = {{QKeySequence(Qt::ALT | Qt::Key_P), colProdutos},
                                                  {QKeySequence(Qt::ALT | Qt::Key_A), colInterna},
                                                  {QKeySequence(Qt::ALT | Qt::Key_S), colFCP}};
  for (const auto& [tecla, coluna] : atalhos) {
    auto* atalho = new QShortcut(tecla, this);
    connect(atalho, &QShortcut::activated, this, [this, coluna = coluna] {
      tabela_->selecionaCelula(qMax(0, tabela_->linhaSelecionada()), coluna);
      tabela_->tabela()->setFocus(Qt::ShortcutFocusReason);
    });
  }
}

void TfrmCalculadora::defineOrdemDeTabulacao() {
  QList<QWidget*> ordem{ui->cbxUFRem,     ui->cbxUFDest, ui->edtEmissao, ui->btnCalendario, ui->rdbPorFora,
                        ui->rdbPorDentro, ui->edtFrete,  ui->edtSeguro,  ui->edtOutras,     ui->edtDesconto};
  // the table's buttons above its grid, as they are shown
  for (const char* nome : {"btnAdicionarItem", "btnDuplicarItem", "btnRemoverItem"})
    if (auto* botao = tabela_->findChild<QWidget*>(QLatin1String(nome)))
      ordem << botao;
  ordem << tabela_->tabela();
  ordem << linhasTotais_->ordemDeTabulacao() << linhasItem_->ordemDeTabulacao();
  ordem << btnAbrirNota_ << btnConferirNotas_ << ui->btnCopiarCampos << btnCopiarCorretos_ << ui->btnCopiarTodosItens
        << ui->btnCopiarInfCompl << ui->btnFechar;
  for (qsizetype i = 1; i < ordem.size(); ++i)
    setTabOrder(ordem[i - 1], ordem[i]);
}

void TfrmCalculadora::destinoEscolhido() {
  const int indice = ui->cbxUFDest->currentIndex();
  std::optional<TPercentual> interna;
  std::optional<TPercentual> fcp;
  if (indice >= 0) {
    const TAliquotasTabela aliquotas = tabelas_->consulta(
        ui->cbxUFDest->currentText(),
        dataTabela_ ? QDate(dataTabela_->ano, dataTabela_->mes, dataTabela_->dia) : agoraLocal().date());
    interna = aliquotas.interna;
    fcp = aliquotas.fcp;
    defineTexto(ui->lblAvisoTabelas, aliquotas.aviso);
    const std::string_view dica = dicaMetodoDestino(UFs[static_cast<std::size_t>(indice)]);
    defineTexto(ui->lblDicaMetodo, qs(dica));
  } else {
    defineTexto(ui->lblDicaMetodo, QString());
  }
  // The new destination's figures replace every rate, typed ones too; the user is told how many were typed.
  const int substituidas = tabela_->substituiAliquotasTabela(interna, fcp);
  if (substituidas == 1)
    defineTexto(ui->lblAviso, QStringLiteral("A alíquota digitada em 1 item foi substituída pela da tabela."));
  else if (substituidas > 1)
    defineTexto(
        ui->lblAviso,
        QStringLiteral("As alíquotas digitadas em %1 itens foram substituídas pelas da tabela.").arg(substituidas));
  else if (!avisoDeSaidaPendente_) // leaving an opened note by this change is what the line says
    defineTexto(ui->lblAviso, QString());
  avisoDeSaidaPendente_ = false;
  recalcula();
}

// Every change of the date's text is read at once; the date reads only as typed, or is refused beside the field.
void TfrmCalculadora::dataDigitada() {
  const TLeituraData lida = leData(ui->edtEmissao->text().toStdString());
  data_ = lida.data;
  erroData_ = qs(lida.erro);
  if (data_ && !mesmaData(data_, dataTabela_))
    dataEscolhida();
  recalcula();
}

// The rates follow the issue date: rows that follow the table take the new date's figures, typed rates stay.
void TfrmCalculadora::dataEscolhida() {
  dataTabela_ = data_;
  if (ui->cbxUFDest->currentIndex() < 0)
    return;
  const TAliquotasTabela aliquotas =
      tabelas_->consulta(ui->cbxUFDest->currentText(), QDate(dataTabela_->ano, dataTabela_->mes, dataTabela_->dia));
  tabela_->defineAliquotasTabela(aliquotas.interna, aliquotas.fcp);
  defineTexto(ui->lblAvisoTabelas, aliquotas.aviso);
}

void TfrmCalculadora::abreCalendario() {
  calendario_->abre(ui->edtEmissao, data_ ? QDate(data_->ano, data_->mes, data_->dia) : QDate());
}

// A copy is said briefly in the window, and told to a screen reader (Qt 6.4 has no announcement of its own).
void TfrmCalculadora::copia(const QString& texto, const QString& oQue) {
  if (texto.isEmpty())
    return;
  QApplication::clipboard()->setText(texto);
  // shown, it is told to a screen reader as an object that appears; its new text as a change of its name
  defineTexto(ui->lblCopiado, oQue);
  QAccessibleEvent evento(ui->lblCopiado, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&evento);
  temporizadorCopia_->start();
}

QString TfrmCalculadora::avisoDeCopia() const {
  return ui->lblCopiado->text();
}

bool TfrmCalculadora::temValores() const {
  if (tabela_->temValores())
    return true;
  for (const TCampoNota& campo : camposNota_)
    if (!campo.edt->text().trimmed().isEmpty())
      return true;
  return false;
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

// Esc, "Fechar" and the window's own close button all come here: a typed note is not thrown away unasked.
void TfrmCalculadora::closeEvent(QCloseEvent* evento) {
  bool fecha = true;
  // an opened note is still in its file
  executaManipulador([&] { fecha = notaAberta_ || !temValores() || perguntaSimNao(perguntaFechar); });
  if (fecha)
    evento->accept();
  else
    evento->ignore();
}

void TfrmCalculadora::changeEvent(QEvent* evento) {
  QWidget::changeEvent(evento);
  if (evento->type() == QEvent::LocaleChange)
    executaManipulador([this] {
      leConfiguracoesRegionais();
      const char separador = configuracoesRegionais().separadorDecimal;
      linhasItem_->defineSeparador(separador);
      linhasTotais_->defineSeparador(separador);
      for (const TCampoNota& campo : camposNota_)
        larguraParaMostrar(*campo.edt, maiorValorMostrado(separador));
      recalcula();
    });
}

bool TfrmCalculadora::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == ui->edtEmissao && evento->type() == QEvent::KeyPress) {
    // the calendar by the keyboard, as a date list opens: Alt+Down or F4
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    if ((tecla->key() == Qt::Key_Down && tecla->modifiers() == Qt::AltModifier) ||
        (tecla->key() == Qt::Key_F4 && tecla->modifiers() == Qt::NoModifier)) {
      abreCalendario();
      return true;
    }
  }
  if (evento->type() == QEvent::FocusOut)
    if (auto* campo = qobject_cast<QLineEdit*>(objeto))
      executaManipulador([this, campo] { formataAoSair(campo); });
  return QWidget::eventFilter(objeto, evento);
}
