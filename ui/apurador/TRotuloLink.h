// A text or picture of the banner that opens a web page: a click is a left press and its release over it. Presses
// and releases stop here, so that nothing behind the banner sees them.
#pragma once

#include <QLabel>
#include <functional>

class TRotuloLink : public QLabel {
  Q_OBJECT
public:
  explicit TRotuloLink(QWidget* parent = nullptr);

  std::function<void()> aoClicar;

protected:
  void mousePressEvent(QMouseEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;
};
