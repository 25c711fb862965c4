// The leaves of a window's value fields and the two rules that make them what the user expects: a focus move by the
// program while the window is not active is a leave all the same, and a leave answered with a box swallows the
// click that made it.
#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QWidget;
class TEditValor;

class TSaidaCampos : public QObject {
  Q_OBJECT
public:
  // Watches the presses on every control janela has now.
  explicit TSaidaCampos(QWidget& janela);
  ~TSaidaCampos() override;
  TSaidaCampos(const TSaidaCampos&) = delete;
  TSaidaCampos& operator=(const TSaidaCampos&) = delete;

  // Leaving campo runs manipulador at the handler's edge.
  void liga(TEditValor& campo, std::function<void()> manipulador);
  // Every focus move the program makes while a request runs (after a box, or as the request ends) goes through here.
  void daFoco(QWidget& controle);

protected:
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void sai(const std::function<void()>& manipulador, Qt::FocusReason motivo);

  QWidget& janela_;
  QList<TEditValor*> campos_;
  bool descartaClique_ = false; // the press that left a value field, when a box came up meanwhile
};
