#include "UCentraJanela.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace {
QSize moldura(const QWidget* janela) {
  return janela->frameGeometry().size() - janela->size();
}

void centraAgora(QWidget* janela) {
  const QWidget* dono = janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
  const QScreen* tela = dono && dono->isVisible() ? dono->screen() : janela->screen();
  if (!tela)
    return;
  const QRect area = tela->availableGeometry();
  const QSize externo = janela->frameGeometry().size();
  // move() places the frame of a window whose frame is known, else its client area.
  janela->move(area.x() + (area.width() - externo.width()) / 2, area.y() + (area.height() - externo.height()) / 2);
}

// Events by which a shown window has been framed: no event tells of the frame itself, but a window manager frames
// a window before it shows it, so by its first paint or activation the frame is there.
bool mostraMoldura(QEvent::Type tipo) {
  return tipo == QEvent::Paint || tipo == QEvent::WindowActivate || tipo == QEvent::Move || tipo == QEvent::Resize;
}

class TCentraJanela : public QObject {
public:
  explicit TCentraJanela(QWidget* janela) : QObject(janela) {}

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    auto* janela = static_cast<QWidget*>(objeto);
    if (evento->type() == QEvent::Show) {
      molduraAoMostrar_ = moldura(janela);
      aguardaMoldura_ = true;
      centraAgora(janela);
    } else if (aguardaMoldura_ && mostraMoldura(evento->type()) && moldura(janela) != molduraAoMostrar_) {
      // the window manager has framed it: centre the frame it really has, once, so the user may move it later
      aguardaMoldura_ = false;
      QMetaObject::invokeMethod(
          janela, [janela] { centraAgora(janela); }, Qt::QueuedConnection);
    }
    return false;
  }

private:
  QSize molduraAoMostrar_;
  bool aguardaMoldura_ = false;
};
} // namespace

void centraNaTela(QWidget* janela) {
  janela->installEventFilter(new TCentraJanela(janela));
  if (janela->isVisible())
    centraAgora(janela);
}
