/*
 * Lays items out from left to right and starts a new row when the next one does not fit. Measuring
 * and placing share dispoe, so the height heightForWidth announces is the one setGeometry fills.
 * Items whose horizontal policy is Ignored are elastic: they add nothing to the preferred width
 * and take their row's spare room. The layout owns its items until takeAt hands them over.
 */
#include "TFluxoBotoes.h"

#include <QWidget>
#include <algorithm>

TFluxoBotoes::TFluxoBotoes(QWidget* pai) : QLayout(pai) {}

TFluxoBotoes::~TFluxoBotoes() {
  // takeAt returns null once the list is empty, which ends the loop. QLayout leaves deleting the
  // items to its subclass.
  while (QLayoutItem* item = takeAt(0))
    delete item;
}

void TFluxoBotoes::addItem(QLayoutItem* item) {
  itens_.append(item);
}

QLayoutItem* TFluxoBotoes::itemAt(int indice) const {
  return indice >= 0 && indice < itens_.size() ? itens_.at(indice) : nullptr;
}

QLayoutItem* TFluxoBotoes::takeAt(int indice) {
  return indice >= 0 && indice < itens_.size() ? itens_.takeAt(indice) : nullptr;
}

int TFluxoBotoes::espaco() const {
  return spacing() >= 0 ? spacing() : 6; // a style without a layout spacing of its own
}

bool TFluxoBotoes::elastico(const QLayoutItem* item) const {
  return item->widget() && item->widget()->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored;
}

// One row: every button side by side.
QSize TFluxoBotoes::sizeHint() const {
  int largura = 0;
  int altura = 0;
  int visiveis = 0;
  for (const QLayoutItem* item : itens_) {
    if (item->isEmpty())
      continue;
    largura += elastico(item) ? 0 : item->sizeHint().width();
    altura = std::max(altura, item->sizeHint().height());
    ++visiveis;
  }
  const QMargins m = contentsMargins();
  return {largura + std::max(0, visiveis - 1) * espaco() + m.left() + m.right(), altura + m.top() + m.bottom()};
}

// One button a row, at the narrowest.
QSize TFluxoBotoes::minimumSize() const {
  int largura = 0;
  for (const QLayoutItem* item : itens_)
    if (!item->isEmpty() && !elastico(item))
      largura = std::max(largura, item->minimumSize().width());
  const QMargins m = contentsMargins();
  // The height is that of a single row; the height after wrapping comes from heightForWidth.
  return {largura + m.left() + m.right(), sizeHint().height()};
}

int TFluxoBotoes::heightForWidth(int largura) const {
  return dispoe(QRect(0, 0, largura, 0), false);
}

void TFluxoBotoes::setGeometry(const QRect& area) {
  QLayout::setGeometry(area);
  dispoe(area, true);
}

int TFluxoBotoes::dispoe(const QRect& area, bool aplica) const {
  const QRect util = area.marginsRemoved(contentsMargins());
  const int espaco = this->espaco();
  // the rows first: each item goes on the row it still fits in, else starts the next one (the notice too, while it
  // is shown: a row more rather than a notice cut short)
  QList<QList<QLayoutItem*>> linhas{{}};
  int x = 0;
  for (QLayoutItem* item : itens_) {
    if (item->isEmpty())
      continue;
    const int largura = std::min(item->sizeHint().width(), util.width());
    // With 200 of room, a spacing of 6 and widths 90, 90 and 60, the second item ends at 186 and
    // the third would reach 252, so it opens a row. The first item of a row is not tested, so one
    // as wide as the window still gets its place.
    if (!linhas.last().isEmpty() && x + espaco + largura > util.width()) {
      linhas.append(QList<QLayoutItem*>());
      x = 0;
    }
    x += (linhas.last().isEmpty() ? 0 : espaco) + largura;
    linhas.last().append(item);
  }
  int y = util.top();
  for (const QList<QLayoutItem*>& linha : linhas) {
    int altura = 0;
    int ocupada = 0;
    for (const QLayoutItem* item : linha) {
      altura = std::max(altura, item->sizeHint().height());
      // An elastic item's own width counted when the row was chosen but not here, so sobra is what
      // the other items leave for it.
      ocupada += elastico(item) ? 0 : std::min(item->sizeHint().width(), util.width());
    }
    ocupada += std::max<int>(0, static_cast<int>(linha.size()) - 1) * espaco;
    const int sobra = std::max(0, util.width() - ocupada);
    if (aplica) {
      int esquerda = util.left();
      for (QLayoutItem* item : linha) {
        const bool ultimo = item == itens_.last();
        int largura = std::min(item->sizeHint().width(), util.width());
        if (elastico(item))
          largura = sobra;
        else if (ultimo && std::none_of(linha.begin(), linha.end(), [this](auto* i) { return elastico(i); }))
          esquerda += sobra; // the last one at the row's right end
        item->setGeometry(QRect(esquerda, y, largura, altura));
        esquerda += largura + espaco;
      }
    }
    y += altura + espaco;
  }
  const QMargins m = contentsMargins();
  // The loop adds a spacing after each row, the last included, and that one is taken off here.
  // With no visible item the single empty row has height 0 and just the margins remain.
  return y - espaco - util.top() + m.top() + m.bottom();
}
