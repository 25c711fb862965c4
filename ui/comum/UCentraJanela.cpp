#include "UCentraJanela.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <optional>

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

// desejado: the size the window asks for, brought within the screen first (nullopt: centred only).
void centraAgora(QWidget* janela, const QMargins& margens, const std::optional<QSize>& desejado) {
  const QWidget* dono = janela->parentWidget() ? janela->parentWidget()->window() : nullptr;
  const QScreen* tela = dono && dono->isVisible() ? dono->screen() : janela->screen();
  if (!tela)
    return;
  const QRect area = tela->availableGeometry();
  if (desejado) {
    // Until the window manager has framed the window its frame is guessed (a title bar, thin sides), so that the
    // window fits when first shown; at a fractional scale each side is rounded, and a pixel more is kept for it.
    QMargins folga = margens;
    if (folga.isNull()) {
      const int titulo = janela->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, janela);
      folga = QMargins(4, titulo + 4, 4, 4);
    }
    const qreal razao = janela->devicePixelRatioF();
    if (razao != std::floor(razao))
      folga += QMargins(1, 1, 1, 1);
    // The layout's own minimum, not the one set here last time: the window may have moved to a larger screen.
    const TTamanhoNaTela cabe = tamanhoNaTela(*desejado, janela->minimumSizeHint(), area, folga);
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
  TCentraJanela(QWidget* janela, std::optional<QSize> desejado)
      : QObject(janela), janela_(janela), desejado_(desejado) {}

  bool eventFilter(QObject* objeto, QEvent* evento) override {
    if (objeto == janela_ && evento->type() == QEvent::Show) {
      if (QWindow* nativa = janela_->windowHandle(); nativa && nativa != vigiada_) {
        nativa->installEventFilter(this);
        vigiada_ = nativa;
      }
      molduraCentrada_ = moldura(janela_);
      desdeMostrada_.start();
      centraAgora(janela_, molduraValida(molduraCentrada_) ? molduraCentrada_ : QMargins(), desejado_);
    } else if (desdeMostrada_.isValid() && molduraMudou(evento->type())) {
      // once only, so that the user may move the window afterwards
      desdeMostrada_.invalidate();
      QMetaObject::invokeMethod(
          janela_,
          [janela = janela_, margens = moldura(janela_), desejado = desejado_] {
            centraAgora(janela, margens, desejado);
          },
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
  std::optional<QSize> desejado_;
  QWindow* vigiada_ = nullptr;
  QMargins molduraCentrada_;
  QElapsedTimer desdeMostrada_;
};
} // namespace

void centraNaTela(QWidget* janela) {
  janela->installEventFilter(new TCentraJanela(janela, std::nullopt));
  if (janela->isVisible())
    centraAgora(janela, moldura(janela), std::nullopt);
}

void cabeECentraNaTela(QWidget* janela) {
  // the size asked for now is the one each later pass brings within the screen, so that a guessed frame larger than
  // the real one leaves the window no smaller than it may be
  const QSize desejado = janela->size();
  janela->installEventFilter(new TCentraJanela(janela, desejado));
  centraAgora(janela, moldura(janela), desejado);
}

TTamanhoNaTela tamanhoNaTela(const QSize& desejado, const QSize& minimo, const QRect& area, const QMargins& moldura) {
  const QSize livre = area.size().shrunkBy(moldura).expandedTo(QSize(1, 1));
  const QSize minimoQueCabe = minimo.boundedTo(livre);
  return {desejado.boundedTo(livre).expandedTo(minimoQueCabe), minimoQueCabe};
}
