/*
 * Adds result rows to an existing grid and keeps the controls and the text to copy for each.
 * adiciona returns the index that mostra and the accessors take; a click on a row's button emits
 * copiaPedida and leaves the clipboard to whoever listens. The grid is the QObject parent, while
 * the controls belong to the grid's widget.
 */
#include "TLinhasResultado.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "ULarguraCampo.h"

TLinhasResultado::TLinhasResultado(QGridLayout* grade, int primeiraLinha, char separadorDecimal)
    : QObject(grade), grade_(grade), proximaLinha_(primeiraLinha), separador_(separadorDecimal) {}

int TLinhasResultado::adiciona(const QString& nome, const QString& tag, const QString& legenda) {
  // The grid must already be set on a widget, or the controls would be created without a parent.
  QWidget* pai = grade_->parentWidget();
  auto* lblTag = new QLabel(tag, pai);
  lblTag->setObjectName(QStringLiteral("lblTag") + nome);
  lblTag->setTextFormat(Qt::PlainText);
  auto* lblLegenda = new QLabel(legenda, pai);
  lblLegenda->setObjectName(QStringLiteral("lbl") + nome);
  lblLegenda->setTextFormat(Qt::PlainText);
  lblLegenda->setWordWrap(true);
  // two lines of a caption rather than a panel too wide for a small screen
  lblLegenda->setMinimumWidth(lblLegenda->fontMetrics().averageCharWidth() * 22);
  auto* edt = new QLineEdit(pai);
  edt->setObjectName(QStringLiteral("edt") + nome);
  edt->setReadOnly(true);
  edt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edt->setAccessibleName(legenda + QStringLiteral(" (") + tag + u')');
  larguraParaMostrar(*edt, maiorValorMostrado(separador_));
  auto* btn = new QToolButton(pai);
  btn->setObjectName(QStringLiteral("btnCopia") + nome);
  btn->setText(QStringLiteral("Copiar"));
  btn->setToolTip(QStringLiteral("Copiar ") + legenda);
  btn->setAccessibleName(QStringLiteral("Copiar ") + tag + QStringLiteral(": ") + legenda);
  btn->setEnabled(false);
  const int linha = proximaLinha_++;
  grade_->addWidget(lblTag, linha, 0);
  grade_->addWidget(lblLegenda, linha, 1);
  grade_->addWidget(edt, linha, 2);
  grade_->addWidget(btn, linha, 3);
  const int indice = static_cast<int>(linhas_.size());
  linhas_.append({tag, edt, btn, {}});
  // The lambda holds the index and not a reference to the row, because appending to linhas_ may
  // move its elements. Rows are not removed, so the index stays right.
  connect(btn, &QToolButton::clicked, this, [this, indice] {
    const TLinha& l = linhas_.at(indice);
    if (!l.copia.isEmpty())
      emit copiaPedida(l.tag, l.copia);
  });
  return indice;
}

void TLinhasResultado::mostra(int i, const QString& mostrado, const QString& copia) {
  TLinha& linha = linhas_[i];
  // the same text again is no change: a screen reader is not told of it
  if (linha.edt->text() != mostrado)
    linha.edt->setText(mostrado);
  // The text to copy is kept apart from the one shown, and the button reads it at the moment of
  // the click.
  linha.copia = copia;
  linha.btn->setEnabled(!copia.isEmpty());
}

void TLinhasResultado::limpa() {
  for (int i = 0; i < quantidade(); ++i)
    mostra(i, QString(), QString());
}

void TLinhasResultado::defineSeparador(char separadorDecimal) {
  // Rows added later take their width from separador_. The texts already in the fields stay as
  // they are until mostra is called again.
  separador_ = separadorDecimal;
  for (const TLinha& linha : linhas_)
    larguraParaMostrar(*linha.edt, maiorValorMostrado(separador_));
}

QList<QWidget*> TLinhasResultado::ordemDeTabulacao() const {
  QList<QWidget*> ordem;
  for (const TLinha& linha : linhas_)
    ordem << linha.edt << linha.btn;
  return ordem;
}
