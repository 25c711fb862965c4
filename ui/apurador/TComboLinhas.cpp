#include "TComboLinhas.h"

#include <QAbstractItemView>
#include <QFontMetricsF>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>

namespace {

constexpr int margemTexto = 2;

// The list's font, its letters drawn just close enough together for texto to fit largura: the layout was measured
// with a Tahoma a little narrower than some builds of it, and a row is never cut off.
QFont fonteQueCabe(const QFont& fonte, const QString& texto, int largura) {
  QFont ajustada = fonte;
  for (qreal percentual = 100; percentual >= 90; percentual -= 0.25) {
    ajustada.setLetterSpacing(QFont::PercentageSpacing, percentual);
    if (QFontMetricsF(ajustada).horizontalAdvance(texto) <= largura)
      return ajustada;
  }
  return ajustada;
}

// One row: the list's background (or the highlight), the text, and the focus rectangle when asked.
void desenhaLinha(QPainter& pintor, const QRect& area, const QString& texto, bool selecionada, bool comFoco,
                  const QWidget& lista, const QFont& fonte) {
  // Always the active colours: the disabled state does not change the drawing.
  const QPalette& paleta = lista.palette();
  const QColor fundo = paleta.color(QPalette::Active, selecionada ? QPalette::Highlight : QPalette::Base);
  const QColor tinta = paleta.color(QPalette::Active, selecionada ? QPalette::HighlightedText : QPalette::WindowText);
  pintor.save();
  pintor.fillRect(area, fundo);
  const QRect areaTexto = area.adjusted(margemTexto, 0, 0, 0);
  pintor.setFont(fonteQueCabe(fonte, texto, areaTexto.width()));
  pintor.setPen(tinta);
  pintor.drawText(areaTexto, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, texto);
  if (comFoco) {
    QStyleOptionFocusRect opcao;
    opcao.initFrom(&lista);
    opcao.rect = area;
    opcao.backgroundColor = fundo;
    opcao.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    lista.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &opcao, &pintor, &lista);
  }
  pintor.restore();
}

class TDelegadoLinhas : public QStyledItemDelegate {
public:
  TDelegadoLinhas(TComboLinhas* lista) : QStyledItemDelegate(lista), lista_(lista) {}

  void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
    const bool selecionada = opcao.state & QStyle::State_Selected;
    desenhaLinha(*pintor, opcao.rect, indice.data(Qt::DisplayRole).toString(), selecionada, selecionada, *lista_,
                 lista_->font());
  }

  QSize sizeHint(const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override {
    const QSize base = QStyledItemDelegate::sizeHint(opcao, indice);
    return {base.width(), lista_->fontMetrics().height() + 2};
  }

private:
  TComboLinhas* lista_;
};

// Some styles open the list over the chosen row and ignore the number of rows to show; these lists always drop
// down below, 8 rows at a time.
class TEstiloLista : public QProxyStyle {
public:
  int styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* widget,
                QStyleHintReturn* retorno) const override {
    if (dica == SH_ComboBox_Popup)
      return 0;
    return QProxyStyle::styleHint(dica, opcao, widget, retorno);
  }
};

} // namespace

TComboLinhas::TComboLinhas(QWidget* parent) : QComboBox(parent) {
  setEditable(false);
  setMaxVisibleItems(8);
  auto* estilo = new TEstiloLista;
  estilo->setParent(this);
  setStyle(estilo);
  setItemDelegate(new TDelegadoLinhas(this));
  // A wheel notch over a list the user is not in would change a state unseen, and taking the focus would leave the
  // field the user is in (the products field then asks for the calculation).
  setFocusPolicy(Qt::StrongFocus);
}

void TComboLinhas::wheelEvent(QWheelEvent* evento) {
  if (!hasFocus()) {
    evento->ignore();
    return;
  }
  QComboBox::wheelEvent(evento);
}

void TComboLinhas::paintEvent(QPaintEvent*) {
  QStylePainter pintor(this);
  QStyleOptionComboBox opcao;
  initStyleOption(&opcao);
  // The frame and the arrow as the style draws them; the row itself like the rows of the list.
  opcao.currentText.clear();
  opcao.currentIcon = QIcon();
  pintor.drawComplexControl(QStyle::CC_ComboBox, opcao);
  const QRect campo = style()->subControlRect(QStyle::CC_ComboBox, &opcao, QStyle::SC_ComboBoxEditField, this);
  // with no row chosen there is nothing to highlight, only the focus rectangle
  desenhaLinha(pintor, campo, currentText(), hasFocus() && currentIndex() >= 0, hasFocus(), *this, font());
}
