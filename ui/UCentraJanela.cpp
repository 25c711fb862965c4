#include "UCentraJanela.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
// The frame as the system reports it now (a widget's own frame geometry is only brought up to date when it moves).
QMargins moldura(const QWidget* janela) {
  const QWindow* nativa = janela->windowHandle();
  if (!nativa)
    return QMargins();
  // Under Wine a window that the X window manager frames reports its thin sides as -1 pixel: no side at all.
  const auto lado = [](int medida) { return medida < 0 && medida >= -2 ? 0 : medida; };
  const QMargins m = nativa->frameMargins();
  return QMargins(lado(m.left()), lado(m.top()), lado(m.right()), lado(m.bottom()));
}

// While the window manager frames a window the system may report passing nonsense (negative sides): only a frame
// with every side from 0 to 200 pixels is taken.
bool molduraValida(const QMargins& m) {
  for (int lado : {m.left(), m.top(), m.right(), m.bottom()})
    if (lado < 0 || lado > 200)
      return false;
  return true;
}

void centraAgora(QWidget* janela, const QMargins& margens, bool limita) {
  const QWidget* dono = janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
  const QScreen* tela = dono && dono->isVisible() ? dono->screen() : janela->screen();
  if (!tela)
    return;
  const QRect area = tela->availableGeometry();
  if (limita) {
    // The layout's own minimum, not the one set here last time: the window may have moved to a larger screen.
    const TTamanhoNaTela cabe = tamanhoNaTela(janela->size(), janela->minimumSizeHint(), area, margens);
    janela->setMinimumSize(cabe.minimo);
    if (cabe.tamanho != janela->size())
      janela->resize(cabe.tamanho);
  }
  const QSize externo = janela->size().grownBy(margens);
  const QPoint canto(area.x() + (area.width() - externo.width()) / 2,
                     area.y() + (area.height() - externo.height()) / 2);
  // Before it is shown the widget keeps the position (that of its frame, as far as the toolkit knows the frame);
  // once shown, the client area is placed, which every window manager takes alike.
  QWindow* nativa = janela->windowHandle();
  if (nativa && nativa->isExposed())
    nativa->setPosition(canto + QPoint(margens.left(), margens.top()));
  else
    janela->move(canto);
}

// Centres the window when shown, and once more when its frame becomes known. No event tells of the frame itself;
// a window manager frames a window before it shows it, so the frame is looked at with each event that follows (the
// exposure, a move, the activation, a paint) for a short while.
class TCentraJanela : public QObject {
public:
  TCentraJanela(QWidget* janela, bool limita) : QObject(janela), janela_(janela), limita_(limita) {}

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto == janela_ && evento->type() == QEvent::Show) {
      if (QWindow* nativa = janela_->windowHandle(); nativa && nativa != vigiada_) {
        nativa->installEventFilter(this);
        vigiada_ = nativa;
      }
      molduraCentrada_ = moldura(janela_);
      desdeMostrada_.start();
      centraAgora(janela_, molduraValida(molduraCentrada_) ? molduraCentrada_ : QMargins(), limita_);
    } else if (desdeMostrada_.isValid() && molduraMudou(evento->type())) {
      // once only, so that the user may move the window afterwards
      desdeMostrada_.invalidate();
      QMetaObject::invokeMethod(
          janela_,
          [janela = janela_, margens = moldura(janela_), limita = limita_] { centraAgora(janela, margens, limita); },
          Qt::QueuedConnection);
    }
    return false;
  }

private:
  bool molduraMudou(QEvent::Type tipo) {
    if (desdeMostrada_.hasExpired(5000)) {
      desdeMostrada_.invalidate(); // no frame came: nothing more to do
      return false;
    }
    const bool depoisDeMostrar = tipo == QEvent::Expose || tipo == QEvent::Move || tipo == QEvent::Paint ||
                                 tipo == QEvent::WindowActivate || tipo == QEvent::UpdateRequest;
    const QMargins agora = moldura(janela_);
    return depoisDeMostrar && molduraValida(agora) && agora != molduraCentrada_;
  }

  QWidget* janela_;
  bool limita_;
  QWindow* vigiada_ = nullptr;
  QMargins molduraCentrada_;
  QElapsedTimer desdeMostrada_;
};
} // namespace

void centraNaTela(QWidget* janela) {
  janela->installEventFilter(new TCentraJanela(janela, false));
  if (janela->isVisible())
    centraAgora(janela, moldura(janela), false);
}

void cabeECentraNaTela(QWidget* janela) {
  janela->installEventFilter(new TCentraJanela(janela, true));
  centraAgora(janela, moldura(janela), true);
}

TTamanhoNaTela tamanhoNaTela(const QSize& desejado, const QSize& minimo, const QRect& area, const QMargins& moldura) {
  const QSize livre = area.size().shrunkBy(moldura).expandedTo(QSize(1, 1));
  const QSize minimoQueCabe = minimo.boundedTo(livre);
  return {desejado.boundedTo(livre).expandedTo(minimoQueCabe), minimoQueCabe};
}
