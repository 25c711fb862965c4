/*
 * Shows findings as a read-only table and reports the one chosen. mostra keeps its own copy of
 * them, with table row n being element n of achados_, and escolhe relies on that match to turn a
 * row back into an item number and field. Sorting the table's rows by themselves would break it.
 * Double-click and Enter both end in escolhe.
 */
#include "TListaAchados.h"
#include "UTextoQt.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace {

// The checker writes figures with a point; the user reads them as typed in the calculator.
QString figura(const std::string& texto, QChar separadorDecimal) {
  QString q = qs(texto);
  // Each point is replaced, so "1234.56" becomes "1234,56" with a comma; a text without a point
  // passes unchanged.
  q.replace(u'.', separadorDecimal);
  return q;
}

QTableWidgetItem* celula(const QString& texto) {
  auto* item = new QTableWidgetItem(texto);
  // Replaces the default flags of a new item, which would also allow editing, checking, dragging
  // and dropping.
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

} // namespace

TListaAchados::TListaAchados(QWidget* parent) : QTableWidget(0, quantidadeColunas, parent) {
  setObjectName(QStringLiteral("tblAchados"));
  setHorizontalHeaderLabels({QStringLiteral("Regra"), QStringLiteral("Item"), QStringLiteral("Campo"),
                             QStringLiteral("Encontrado"), QStringLiteral("Pela lei"), QStringLiteral("Mensagem"),
                             QStringLiteral("Severidade")});
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setWordWrap(false);
  verticalHeader()->hide();
  horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  horizontalHeader()->setSectionResizeMode(colMensagem, QHeaderView::Stretch);
  connect(this, &QTableWidget::cellDoubleClicked, this, [this](int linha, int) { escolhe(linha); });
}

void TListaAchados::mostra(const std::vector<nfe::TAchado>& achados, QChar separadorDecimal) {
  achados_ = achados;
  clearContents();
  setRowCount(static_cast<int>(achados_.size()));
  for (int linha = 0; linha < rowCount(); ++linha) {
    const nfe::TAchado& a = achados_[static_cast<std::size_t>(linha)];
    setItem(linha, colRegra, celula(qs(a.regra)));
    setItem(linha, colItem, celula(a.nItem == 0 ? QStringLiteral("Total") : QString::number(a.nItem)));
    setItem(linha, colCampo, celula(qs(a.campo)));
    setItem(linha, colEncontrado, celula(figura(a.encontrado, separadorDecimal)));
    setItem(linha, colPelaLei, celula(figura(a.esperado, separadorDecimal)));
    QTableWidgetItem* mensagem = celula(qs(a.mensagem));
    mensagem->setToolTip(mensagem->text()); // the column cuts a long one short
    setItem(linha, colMensagem, mensagem);
    setItem(linha, colSeveridade, celula(qs(nfe::textoSeveridade(a.severidade))));
  }
}

void TListaAchados::limpa() {
  // With no findings there is no figure to write, so the separator passed has no effect.
  mostra({}, u',');
}

void TListaAchados::keyPressEvent(QKeyEvent* evento) {
  // currentRow is -1 while no cell is current; Enter then goes on to the base class like the other
  // keys.
  if ((evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter) && currentRow() >= 0) {
    escolhe(currentRow());
    return;
  }
  QTableWidget::keyPressEvent(evento);
}

void TListaAchados::escolhe(int linha) {
  // A row without a finding behind it is ignored rather than used as an index.
  if (linha < 0 || linha >= static_cast<int>(achados_.size()))
    return;
  const nfe::TAchado& a = achados_[static_cast<std::size_t>(linha)];
  emit achadoEscolhido(a.nItem, qs(a.campo));
}
