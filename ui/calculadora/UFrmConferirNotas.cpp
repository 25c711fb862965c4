/*
 * Runs a check of note files away from the window's thread and shows it as it advances. confere
 * clears the last results, creates the run object and starts a timer; at each tick colhe moves the
 * finished rows into the table model, refreshes the sums, and either updates the progress bar or
 * hands over to termina. The run object's existence is the busy state that buttons, drops and
 * confere consult. The summary kept by termina is what enables the exports, and it exists only
 * after a run that was neither cancelled nor failed.
 */
#include "UFrmConferirNotas.h"

#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

#include "Arquivos.h"
#include "ConfiguracaoBuild.h"
#include "EDBEngineError.h"
#include "UCentraJanela.h"
#include "UConferenciaEmAndamento.h"
#include "UConsultaVigencias.h"
#include "UDialogosArquivo.h"
#include "UFiltroNotas.h"
#include "UManipulador.h"
#include "UModeloApuracao.h"
#include "UModeloNotas.h"
#include "URelatorios.h"
#include "UTextoQt.h"
#include "UTextosConferencia.h"
#include "ui_UFrmConferirNotas.h"

namespace {

// Often enough for the list to follow the run, seldom enough that the window never falls behind it.
constexpr int intervaloColheita = 100; // ms

std::filesystem::path caminhoDe(const QString& texto) {
  // Building the path from UTF-16 keeps accented names intact on Windows, where a narrow string
  // would be read in the system code page.
  return std::filesystem::path(texto.toStdU16String());
}

} // namespace

// The order matters: setupUi creates the widgets used below, the models and the timer must exist
// before ligaSinais connects them, and leVigencias may write to a label. The models and the timer
// belong to this widget as Qt children, so their raw pointers need no delete.
TfrmConferirNotas::TfrmConferirNotas(QWidget* parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui::TfrmConferirNotas>()) {
  ui->setupUi(this);
  modelo_ = new TModeloNotas(this);
  filtro_ = new TFiltroNotas(modelo_, this);
  apuracao_ = new TModeloApuracao(this);
  relogio_ = new QTimer(this);
  relogio_->setInterval(intervaloColheita);

  const int alturaLinha = fontMetrics().height() + 6;
  QTableView* notas = ui->tblNotas;
  notas->setModel(filtro_);
  // The inputs' own order until the user picks a column.
  notas->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  notas->verticalHeader()->hide();
  notas->verticalHeader()->setDefaultSectionSize(alturaLinha);
  // The file's name takes what the figures leave.
  notas->horizontalHeader()->setStretchLastSection(false);
  notas->horizontalHeader()->setSectionResizeMode(TModeloNotas::colArquivo, QHeaderView::Stretch);
  const std::pair<int, int> larguras[] = {{TModeloNotas::colSituacao, 90},   {TModeloNotas::colNumero, 70},
                                          {TModeloNotas::colEmissao, 80},    {TModeloNotas::colUFEmitente, 60},
                                          {TModeloNotas::colUFDestino, 60},  {TModeloNotas::colItens, 45},
                                          {TModeloNotas::colDifalNota, 100}, {TModeloNotas::colDifalLei, 100},
                                          {TModeloNotas::colFcpNota, 100},   {TModeloNotas::colFcpLei, 100}};
  for (const auto& [coluna, largura] : larguras)
    notas->setColumnWidth(coluna, largura);
  // The focused table receives key presses itself, so Enter has to be caught on its way there, in
  // eventFilter.
  notas->installEventFilter(this);

  ui->tblApuracao->setModel(apuracao_);
  ui->tblApuracao->verticalHeader()->hide();
  ui->tblApuracao->verticalHeader()->setDefaultSectionSize(alturaLinha);
  ui->tblApuracao->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  ui->splTabelas->setStretchFactor(0, 3);
  ui->splTabelas->setStretchFactor(1, 1);

  // Filled before ligaSinais, so the combo's move from no index to index 0 reaches no handler
  // while the window is still being set up.
  ui->cbxFiltroSituacao->addItems(textosFiltroSituacao());
  ui->lblVigencias->hide();
  ligaSinais();
  leVigencias();
  atualizaBotoes();
  mostraContagem();
  centraNaTela(this);
}

TfrmConferirNotas::~TfrmConferirNotas() = default; // the run, if any, is cancelled and waited for by its own end

void TfrmConferirNotas::ligaSinais() {
  connect(ui->btnEscolherArquivos, &QPushButton::clicked, this,
          [this] { executaManipulador([this] { escolheArquivos(); }); });
  connect(ui->btnEscolherPasta, &QPushButton::clicked, this,
          [this] { executaManipulador([this] { escolhePasta(); }); });
  connect(ui->btnCancelar, &QPushButton::clicked, this, [this] { cancela(); });
  connect(ui->btnExportarRelatorio, &QPushButton::clicked, this,
          [this] { executaManipulador([this] { exportaRelatorio(); }); });
  connect(ui->btnExportarApuracao, &QPushButton::clicked, this,
          [this] { executaManipulador([this] { exportaApuracao(); }); });
  connect(ui->btnFechar, &QPushButton::clicked, this, &QWidget::close);
  connect(ui->cbxFiltroSituacao, &QComboBox::currentIndexChanged, this, [this](int indice) {
    // The combo's position is cast straight to the enum, so the texts must stay in the order of
    // its values. An index of -1, meaning no selection, becomes 0.
    filtro_->defineFiltro(static_cast<TFiltroSituacao>(std::max(indice, 0)));
    // Rows that a new filter takes out emit neither of the two signals bound to mostraContagem
    // below, so the count is refreshed here too.
    mostraContagem();
  });
  connect(ui->tblNotas, &QAbstractItemView::doubleClicked, this, &TfrmConferirNotas::escolheLinha);
  connect(relogio_, &QTimer::timeout, this, [this] { executaManipulador([this] { colhe(); }); });
  connect(filtro_, &QAbstractItemModel::rowsInserted, this, &TfrmConferirNotas::mostraContagem);
  connect(filtro_, &QAbstractItemModel::modelReset, this, &TfrmConferirNotas::mostraContagem);
}

// Leaves vigencias_ non-null on success or on a caught failure: either the table read, with the
// warning label still hidden, or an empty table with the reason shown.
void TfrmConferirNotas::leVigencias() {
  QString aviso;
  try {
    vigencias_ = std::make_shared<const nfe::TTabelaVigencias>(
        leTabelaVigencias(pastaExecutavel(), QString::fromLatin1(configuracaoBuild::senhaTabelas)));
    return;
  } catch (const EDBEngineError& erro) {
    // A missing table gets its own text. Other engine errors are quoted on one line, with blank
    // lines dropped: "a\n\nb" becomes "a b".
    if (erro.codigo() == codigoTabelaInexistente)
      aviso = QStringLiteral("Tabela de alíquotas por data ausente: as alíquotas não foram conferidas.");
    else
      aviso =
          QStringLiteral("A tabela de alíquotas por data não pôde ser lida (%1): as alíquotas não foram conferidas.")
              .arg(erro.mensagem().split(u'\n', Qt::SkipEmptyParts).join(u' '));
  } catch (const std::exception& erro) {
    aviso = QStringLiteral("A tabela de alíquotas por data não pôde ser lida (%1): as alíquotas não foram conferidas.")
                .arg(QString::fromUtf8(erro.what()));
  }
  // Like the console: the rest is checked all the same.
  vigencias_ = std::make_shared<const nfe::TTabelaVigencias>();
  ui->lblVigencias->setText(aviso);
  ui->lblVigencias->show();
}

// Stays true after the work itself has ended, until colhe sees the end and termina drops the run
// object.
bool TfrmConferirNotas::emAndamento() const {
  return conferencia_ != nullptr;
}

void TfrmConferirNotas::escolheArquivos() {
  const QStringList caminhos = escolheArquivosNotas(this);
  if (!caminhos.isEmpty())
    confere(caminhos);
}

void TfrmConferirNotas::escolhePasta() {
  const QString pasta = escolhePastaNotas(this);
  if (!pasta.isEmpty())
    confere({pasta});
}

void TfrmConferirNotas::confere(const QStringList& caminhos) {
  if (emAndamento() || caminhos.isEmpty())
    return;
  // Both lists follow the order of caminhos, so the same index means the same input in each. The
  // second keeps the path as text with forward slashes: on Windows, C:\notas becomes C:/notas.
  std::vector<std::filesystem::path> entradas;
  std::vector<QString> pastas;
  for (const QString& caminho : caminhos) {
    entradas.push_back(caminhoDe(caminho));
    pastas.push_back(QDir::fromNativeSeparators(caminho));
  }
  // Set from the first input when still empty: /dados/notas gives /dados. A later successful
  // export replaces it with the folder the user chose.
  if (pastaRelatorios_.isEmpty())
    pastaRelatorios_ = QFileInfo(caminhos.constFirst()).absolutePath();
  modelo_->limpa();
  apuracao_->limpa();
  resumo_.reset();
  // Swapping with an empty temporary releases the old report's memory, which clear() would
  // normally keep reserved.
  std::string().swap(csvAchados_);
  ui->lblExportado->clear();
  ui->pgbProgresso->setRange(0, 0);
  ui->lblProgresso->setText(textoAndamento({}));
  conferencia_ =
      std::make_unique<TConferenciaEmAndamento>(std::move(entradas), std::move(pastas), vigencias_, tarefas_);
  relogio_->start();
  atualizaBotoes();
}

// Only asks the run to stop. The window stays busy until colhe collects the end, and the button
// goes grey at once to show the request was taken.
void TfrmConferirNotas::cancela() {
  if (conferencia_)
    conferencia_->cancela();
  ui->btnCancelar->setEnabled(false);
}

// Rows are added before the end is handled, because termina destroys the run. Once they are moved
// out, the rest of the batch is still read by termina or mostraAndamento, but linhas must not be.
void TfrmConferirNotas::colhe() {
  if (!conferencia_)
    return;
  TColheita colheita = conferencia_->colhe();
  modelo_->acrescenta(std::move(colheita.linhas));
  if (colheita.apuracao)
    apuracao_->define(*colheita.apuracao);
  if (colheita.terminou)
    termina(colheita);
  else
    mostraAndamento(colheita);
}

void TfrmConferirNotas::mostraAndamento(const TColheita& colheita) {
  const TAndamento& andamento = colheita.andamento;
  // With no total yet the bar shows a busy animation, and the division below is avoided.
  if (andamento.total == 0) {
    ui->pgbProgresso->setRange(0, 0);
  } else {
    // The bar counts in thousandths: a run may pass what an int holds.
    ui->pgbProgresso->setRange(0, 1000);
    // Capping the count at the total keeps the value within 1000. With 3 of 8 done, 3000 / 8 gives
    // 375.
    ui->pgbProgresso->setValue(static_cast<int>(1000 * std::min(andamento.feitos, andamento.total) / andamento.total));
  }
  ui->lblProgresso->setText(textoAndamento(andamento));
}

// The thread is waited for before its results are read, and they are taken before the run is
// destroyed. The buttons come last, since they depend on both the run and resumo_.
void TfrmConferirNotas::termina(const TColheita& colheita) {
  relogio_->stop();
  conferencia_->espera();
  const TAndamento& andamento = colheita.andamento;
  // The bar may still be in its busy state if the run ended before a total was known.
  ui->pgbProgresso->setRange(0, 1000);
  if (colheita.cancelada) {
    // The bar stays where the run stopped: 30 of 120 gives 250. Like a failure, a cancelled run
    // leaves resumo_ null, as confere set it.
    ui->pgbProgresso->setValue(andamento.total == 0 ? 0 : static_cast<int>(1000 * andamento.feitos / andamento.total));
    ui->lblProgresso->setText(textoCancelamento(andamento));
  } else if (!colheita.erro.empty()) {
    ui->pgbProgresso->setValue(0);
    ui->lblProgresso->setText(QStringLiteral("A conferência parou: %1").arg(qs(colheita.erro)));
  } else {
    ui->pgbProgresso->setValue(1000);
    // The window keeps its own summary and report, because the run they come from is dropped
    // below.
    resumo_ = std::make_unique<nfe::TResumoConferencia>(conferencia_->resumo());
    csvAchados_ = conferencia_->csvAchados();
    ui->lblProgresso->setText(textoConclusao(*resumo_));
  }
  conferencia_.reset();
  atualizaBotoes();
}

void TfrmConferirNotas::mostraContagem() {
  ui->lblContagem->setText(textoLinhasMostradas(static_cast<std::size_t>(filtro_->rowCount()),
                                                static_cast<std::size_t>(modelo_->rowCount())));
}

void TfrmConferirNotas::atualizaBotoes() {
  const bool andamento = emAndamento();
  ui->btnEscolherArquivos->setEnabled(!andamento);
  ui->btnEscolherPasta->setEnabled(!andamento);
  ui->btnCancelar->setEnabled(andamento);
  // Only a run checked to its end is exported: what a cancelled one read is not summed up as if it were all.
  ui->btnExportarRelatorio->setEnabled(resumo_ != nullptr);
  ui->btnExportarApuracao->setEnabled(resumo_ != nullptr);
}

void TfrmConferirNotas::escolheLinha(const QModelIndex& indice) {
  if (!indice.isValid())
    return;
  // The index counts rows as filtered and sorted, so it is mapped back first: the top row on
  // screen may be row 7 of the model.
  const TLinhaNota& linha = modelo_->linha(filtro_->mapToSource(indice).row());
  emit notaEscolhida(linha.arquivo(), linha.entradaZip);
}

bool TfrmConferirNotas::eventFilter(QObject* objeto, QEvent* evento) {
  if (objeto == ui->tblNotas && evento->type() == QEvent::KeyPress) {
    const auto* tecla = static_cast<QKeyEvent*>(evento);
    // Key_Enter is the keypad's key. Returning true keeps the table from handling the press as
    // well; with no current row it goes on as usual.
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && ui->tblNotas->currentIndex().isValid()) {
      escolheLinha(ui->tblNotas->currentIndex());
      return true;
    }
  }
  return QWidget::eventFilter(objeto, evento);
}

void TfrmConferirNotas::closeEvent(QCloseEvent* evento) {
  // A run under way is cancelled and its thread waited for; what it did stays listed, should the window be shown
  // again.
  if (conferencia_) {
    conferencia_->cancela();
    conferencia_->espera();
    // Collects what the timer had not yet fetched. When this batch reports the end, termina also
    // stops the timer and frees the run.
    colhe();
  }
  QWidget::closeEvent(evento);
}

namespace {
// Gives an empty list for null data or data without URLs, and skips URLs that are not local files,
// so a dragged web link alone is refused.
QStringList arquivosLocais(const QMimeData* dados) {
  QStringList caminhos;
  if (dados && dados->hasUrls())
    for (const QUrl& url : dados->urls())
      if (url.isLocalFile())
        caminhos << url.toLocalFile();
  return caminhos;
}
} // namespace

void TfrmConferirNotas::dragEnterEvent(QDragEnterEvent* evento) {
  if (!emAndamento() && !arquivosLocais(evento->mimeData()).isEmpty())
    evento->acceptProposedAction();
}

void TfrmConferirNotas::dropEvent(QDropEvent* evento) {
  const QStringList caminhos = arquivosLocais(evento->mimeData());
  // Tested again at the drop, because a run may have started since the drag entered.
  if (emAndamento() || caminhos.isEmpty())
    return;
  evento->acceptProposedAction();
  executaManipulador([&] { confere(caminhos); });
}

TfrmConferirNotas* abreConferirNotas(QWidget* dono,
                                     const std::function<void(const QString&, const QString&)>& aoEscolherNota) {
  // Only direct children are searched, and without an owner there is nothing to search, so a new
  // window is made at each call.
  TfrmConferirNotas* janela =
      dono ? dono->findChild<TfrmConferirNotas*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
  if (!janela) {
    janela = new TfrmConferirNotas(dono);
    // Closing deletes the window, so the next call finds none and builds another, reading the
    // rates again.
    janela->setAttribute(Qt::WA_DeleteOnClose);
    if (aoEscolherNota)
      QObject::connect(janela, &TfrmConferirNotas::notaEscolhida, janela, aoEscolherNota);
  }
  janela->show();
  janela->raise();
  janela->activateWindow();
  return janela;
}
