/*
 * Lays out the item grid with its row buttons above and a status line below, and turns the user's
 * commands into calls on the model, which holds the data. Buttons, keys and the context menu share
 * the same actions, so each command has one slot whichever way it is started. The slots work on
 * the grid's current cell: they change the model, refresh or clear the status text through avisa
 * and, where rows change, move the cursor through vaiPara. The model's itensAlterados is passed
 * straight on to the window.
 */
#include "TTabelaItens.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "Caixas.h"
#include "TDelegadoItens.h"
#include "TVisaoItens.h"

namespace {
const QString msgLimite = QStringLiteral("A NF-e aceita no máximo 990 itens.");

// Rows count from 0 but the user sees them from 1: row 0 is asked about as "item 1".
QString textoRemocao(int linha) {
  return QStringLiteral("Remover o item %1? Os valores digitados nele serão perdidos.").arg(linha + 1);
}

// Gathers one sentence per problem, so 3 unread cells and 2 rows over the limit give two sentences
// with a space between. With no problem the result is empty, which makes avisa clear the previous
// notice.
QString avisoColagem(const TModeloItens::TResultadoColagem& r) {
  QStringList partes;
  if (r.celulasInvalidas == 1)
    partes << QStringLiteral("1 célula colada não pôde ser lida: veja a marcada.");
  else if (r.celulasInvalidas > 1)
    partes << QStringLiteral("%1 células coladas não puderam ser lidas: veja as marcadas.").arg(r.celulasInvalidas);
  if (r.linhasAlemDoLimite > 0)
    partes << QStringLiteral("A NF-e aceita no máximo 990 itens: %1 linha(s) colada(s) ficaram de fora.")
                  .arg(r.linhasAlemDoLimite);
  if (r.colunasAlemDaUltima)
    partes << QStringLiteral("As colunas além de FCP foram ignoradas.");
  if (r.colunaRateadaIgnorada)
    partes << QStringLiteral("As colunas rateadas pela nota não receberam os valores colados.");
  return partes.join(u' ');
}

// dono owns the action as its QObject parent; alvo only receives it, and is the widget whose focus
// lets the key work.
QAction* criaAcao(QWidget* dono, QWidget* alvo, const QString& texto, const QKeySequence& tecla) {
  auto* acao = new QAction(texto, dono);
  acao->setShortcut(tecla);
  // only while the grid has the focus: an open editor keeps its own keys (Delete, Ctrl+V...)
  acao->setShortcutContext(Qt::WidgetShortcut);
  alvo->addAction(acao);
  return acao;
}
} // namespace

TTabelaItens::TTabelaItens(QWidget* parent)
    : QWidget(parent), modelo_(new TModeloItens(this)), tbl_(new TVisaoItens(this)), barra_(new QWidget(this)),
      lblAviso_(new QLabel(this)) {
  tbl_->setObjectName(QStringLiteral("tblItens"));
  tbl_->setAccessibleName(QStringLiteral("Itens da nota"));
  // The model goes in before the column widths and the selectionModel() connection below: without
  // it there are no columns to size, and setModel replaces the selection model.
  tbl_->setModel(modelo_);
  // setItemDelegate takes no ownership, so the grid is given as the parent that deletes the
  // delegate.
  tbl_->setItemDelegate(new TDelegadoItens(tbl_));
  tbl_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                        QAbstractItemView::AnyKeyPressed);
  tbl_->setSelectionMode(QAbstractItemView::SingleSelection);
  tbl_->setSelectionBehavior(QAbstractItemView::SelectItems);
  tbl_->setContextMenuPolicy(Qt::CustomContextMenu);
  tbl_->setWordWrap(false);
  // wide enough for its title and a value of millions with its mark
  const QFontMetrics medida = tbl_->fontMetrics();
  const int folga = 16 + medida.horizontalAdvance(QStringLiteral("MM"));
  for (int coluna = 0; coluna < quantidadeColunasItens; ++coluna) {
    // Each column fits the wider of its title and this sample text. With a title of 60 pixels, a
    // sample of 80 and "MM" of 24, the width is 80 + 16 + 24 = 120.
    const QString modelo = coluna == colDescricao                   ? QStringLiteral("Descrição do produto")
                           : coluna == colOrigem                    ? QStringLiteral("0 - Nacional, exceto")
                           : TModeloItens::colunaPercentual(coluna) ? QStringLiteral("20,5000")
                                                                    : QStringLiteral("9.999.999,99");
    tbl_->setColumnWidth(coluna, std::max(medida.horizontalAdvance(TModeloItens::tituloColuna(coluna)),
                                          medida.horizontalAdvance(modelo)) +
                                     folga);
  }
  tbl_->horizontalHeader()->setStretchLastSection(false);

  acaoAdicionar_ = criaAcao(this, tbl_, QStringLiteral("&Adicionar item"), QKeySequence(Qt::Key_Insert));
  acaoDuplicar_ = criaAcao(this, tbl_, QStringLiteral("D&uplicar item"), QKeySequence(Qt::CTRL | Qt::Key_D));
  acaoRemover_ = criaAcao(this, tbl_, QStringLiteral("&Remover item"), QKeySequence(Qt::Key_Delete));
  acaoColar_ = criaAcao(this, tbl_, QStringLiteral("&Colar"), QKeySequence::Paste);
  acaoUsarTabela_ =
      criaAcao(this, tbl_, QStringLiteral("Usar a alíquota da &tabela"), QKeySequence(Qt::CTRL | Qt::Key_T));
  connect(acaoAdicionar_, &QAction::triggered, this, &TTabelaItens::adicionaItem);
  connect(acaoDuplicar_, &QAction::triggered, this, &TTabelaItens::duplicaItem);
  connect(acaoRemover_, &QAction::triggered, this, &TTabelaItens::removeItem);
  connect(acaoColar_, &QAction::triggered, this, &TTabelaItens::cola);
  connect(acaoUsarTabela_, &QAction::triggered, this, &TTabelaItens::usaAliquotaDaTabela);

  auto* linhaBotoes = new QHBoxLayout(barra_);
  linhaBotoes->setContentsMargins(0, 0, 0, 0);
  // The object names are also looked up: the tab order below finds the last button by
  // "btnRemoverItem", so the two must change together.
  const std::pair<QAction*, const char*> botoes[] = {
      {acaoAdicionar_, "btnAdicionarItem"}, {acaoDuplicar_, "btnDuplicarItem"}, {acaoRemover_, "btnRemoverItem"}};
  for (const auto& [acao, nome] : botoes) {
    auto* botao = new QPushButton(acao->text(), barra_);
    botao->setObjectName(QLatin1String(nome));
    // Inside a dialog, Enter would otherwise press one of these buttons.
    botao->setAutoDefault(false);
    // Going through the action runs the same slot as the key, and works even though the key itself
    // needs the grid's focus.
    connect(botao, &QPushButton::clicked, acao, &QAction::trigger);
    linhaBotoes->addWidget(botao);
  }
  linhaBotoes->addStretch();
  // the buttons come before the grid, as they are shown
  QWidget::setTabOrder(barra_->findChild<QPushButton*>(QStringLiteral("btnRemoverItem")), tbl_);

  lblAviso_->setObjectName(QStringLiteral("lblAvisoItens"));
  lblAviso_->setTextFormat(Qt::PlainText);
  lblAviso_->setWordWrap(true);

  auto* coluna = new QVBoxLayout(this);
  coluna->setContentsMargins(0, 0, 0, 0);
  coluna->addWidget(barra_);
  coluna->addWidget(tbl_, 1);
  coluna->addWidget(lblAviso_);
  setFocusProxy(tbl_);

  connect(modelo_, &TModeloItens::itensAlterados, this, &TTabelaItens::itensAlterados);
  // Moving between columns of one row emits nothing; when no cell is current the row sent is -1.
  connect(tbl_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& atual) { emit linhaAtual(atual.row()); });
  connect(tbl_, &QWidget::customContextMenuRequested, this, &TTabelaItens::mostraMenu);
  // Gives the commands a row from the start. A linhaAtual emitted here comes before the caller can
  // connect, so the first row has to be read with linhaSelecionada.
  tbl_->setCurrentIndex(modelo_->index(0, 0));
}

// Defined here because the header only declares TVisaoItens, and the conversion to QTableView
// needs the full class.
QTableView* TTabelaItens::tabela() const {
  return tbl_;
}

void TTabelaItens::defineAliquotasTabela(std::optional<TPercentual> interna, std::optional<TPercentual> fcp) {
  modelo_->defineAliquotasTabela(interna, fcp);
}

int TTabelaItens::substituiAliquotasTabela(std::optional<TPercentual> interna, std::optional<TPercentual> fcp) {
  return modelo_->substituiAliquotasTabela(interna, fcp);
}

void TTabelaItens::mostraRateio(int coluna, std::optional<std::vector<TCentavos>> partes) {
  modelo_->mostraRateio(coluna, std::move(partes));
}

void TTabelaItens::marcaCelula(int linha, int coluna, const QString& motivo) {
  modelo_->marcaCelula(linha, coluna, motivo);
}

void TTabelaItens::limpaMarcasDoCalculo() {
  modelo_->limpaMarcasDoCalculo();
}

// Without a current cell the answer is row 0, not -1.
int TTabelaItens::linhaSelecionada() const {
  const QModelIndex atual = tbl_->currentIndex();
  return atual.isValid() ? atual.row() : 0;
}

void TTabelaItens::selecionaCelula(int linha, int coluna) {
  vaiPara(linha, coluna);
}

// Takes positions outside the grid and brings them to the nearest cell. The clamp needs at least
// one row, which holds because removing the only row just clears it.
void TTabelaItens::vaiPara(int linha, int coluna) {
  const QModelIndex indice =
      modelo_->index(std::clamp(linha, 0, modelo_->rowCount() - 1), std::clamp(coluna, 0, quantidadeColunasItens - 1));
  tbl_->setCurrentIndex(indice);
  tbl_->scrollTo(indice);
}

// The label's own text is the state compared, so the same notice twice in a row is emitted once;
// an empty text clears it and is emitted too.
void TTabelaItens::avisa(const QString& texto) {
  if (lblAviso_->text() == texto)
    return;
  lblAviso_->setText(texto);
  emit aviso(texto);
}

void TTabelaItens::adicionaItem() {
  // The new row goes below the current one (current row 4, new row 5), or at the end when there is
  // none.
  const int posicao = tbl_->currentIndex().isValid() ? tbl_->currentIndex().row() + 1 : modelo_->rowCount();
  if (!modelo_->insereLinha(posicao))
    return avisa(msgLimite);
  avisa({});
  vaiPara(posicao, 0);
  // A click on the button took the focus; the grid needs it back for typing and for its shortcuts.
  tbl_->setFocus();
}

void TTabelaItens::duplicaItem() {
  const int linha = linhaSelecionada();
  if (!modelo_->duplicaLinha(linha))
    return avisa(msgLimite);
  avisa({});
  // The cursor goes to the row below in the same column; a column of -1, when no cell was current,
  // is clamped to 0.
  vaiPara(linha + 1, tbl_->currentIndex().column());
  tbl_->setFocus();
}

void TTabelaItens::removeItem() {
  const int linha = linhaSelecionada();
  // Read before the removal, which can move the current index.
  const int coluna = tbl_->currentIndex().column();
  if (modelo_->linhaTemValores(linha) && !perguntaSimNao(textoRemocao(linha)))
    return;
  modelo_->removeLinha(linha);
  avisa({});
  // The same number now means the row that moved up. After removing row 2 of three, the last,
  // vaiPara clamps it to 1.
  vaiPara(linha, coluna);
  tbl_->setFocus();
}

void TTabelaItens::cola() {
  // A clipboard without text, such as a picture, gives an empty string and leaves items and notice
  // untouched.
  const QString texto = QApplication::clipboard()->text();
  if (texto.isEmpty())
    return;
  const QModelIndex atual = tbl_->currentIndex();
  const TModeloItens::TResultadoColagem resultado =
      modelo_->cola(atual.isValid() ? atual.row() : 0, atual.isValid() ? atual.column() : 0, texto);
  avisa(avisoColagem(resultado));
}

void TTabelaItens::usaAliquotaDaTabela() {
  const QModelIndex atual = tbl_->currentIndex();
  if (!atual.isValid())
    return;
  if (TModeloItens::colunaPercentual(atual.column())) {
    modelo_->voltaATabela(atual.row(), atual.column());
    return;
  }
  // from another cell of the row: both of its rates
  modelo_->voltaATabela(atual.row(), colInterna);
  modelo_->voltaATabela(atual.row(), colFCP);
}

void TTabelaItens::mostraMenu(const QPoint& ponto) {
  // The menu's state comes from the current cell, the one usaAliquotaDaTabela acts on; ponto only
  // places the menu.
  const QModelIndex atual = tbl_->currentIndex();
  // On a rate cell only that rate counts, elsewhere either one: with just the FCP typed, this is
  // true on the description and false on colInterna.
  const bool temDigitada = atual.isValid() && (TModeloItens::colunaPercentual(atual.column())
                                                   ? modelo_->aliquotaDigitada(atual.row(), atual.column())
                                                   : modelo_->aliquotaDigitada(atual.row(), colInterna) ||
                                                         modelo_->aliquotaDigitada(atual.row(), colFCP));
  QMenu menu(this);
  menu.addAction(acaoColar_);
  menu.addAction(acaoUsarTabela_);
  menu.addSeparator();
  menu.addAction(acaoAdicionar_);
  menu.addAction(acaoDuplicar_);
  menu.addAction(acaoRemover_);
  acaoUsarTabela_->setEnabled(temDigitada);
  menu.exec(tbl_->viewport()->mapToGlobal(ponto));
  // The action is shared with Ctrl+T, which would stay dead if it were left disabled after the
  // menu closes.
  acaoUsarTabela_->setEnabled(true);
}
