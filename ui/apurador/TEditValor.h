// The edit field of a money value: each typed character passes a filter first, typing and pasting stop at
// eight characters (text the program writes may be longer), and leaving the field is told to the window.
#pragma once

#include <QClipboard>
#include <QLineEdit>
#include <functional>

class TEditValor : public QLineEdit {
  Q_OBJECT
public:
  static constexpr int limiteDigitacao = 8;

  explicit TEditValor(QWidget* parent = nullptr);

  // Judges a typed character (a control character for Ctrl+letter, 8 for backspace); 0 drops it.
  std::function<void(char32_t& tecla)> aoPressionarTecla;
  // The focus went to another control of the window by Tab, Shift+Tab, a click or the program.
  std::function<void(Qt::FocusReason motivo)> aoSair;
  // The leave, told by the program for a focus move that Qt did not report to the field.
  void sai(Qt::FocusReason motivo);

protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void focusInEvent(QFocusEvent* evento) override;
  void focusOutEvent(QFocusEvent* evento) override;
  void contextMenuEvent(QContextMenuEvent* evento) override;
  void mouseReleaseEvent(QMouseEvent* evento) override;

private:
  bool cabeMais(int quantidade) const;
  void colaLimitado(QClipboard::Mode modo);

  // A focus-out without a focus-in before it (the program moved the focus on at once) is no leave.
  bool temFoco_ = false;
};
