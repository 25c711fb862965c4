// Rows of results laid in a grid: a field's tag, its caption, its value (read-only, wide enough for the largest
// value the NF-e takes) and a button that copies it. The selected item's panel and the note's totals are made of
// them, each row named after its field.
#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QGridLayout;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

class TLinhasResultado : public QObject {
  Q_OBJECT
public:
  // The rows go into grade (of a widget already laid out), from its row primeiraLinha on.
  TLinhasResultado(QGridLayout* grade, int primeiraLinha, char separadorDecimal);

  // A row at the next line; its controls are lblTag<nome>, lbl<nome>, edt<nome> and btnCopia<nome>. Returns its index.
  int adiciona(const QString& nome, const QString& tag, const QString& legenda);
  // The value shown in row i and the text its button copies (an empty copia disables the button).
  void mostra(int i, const QString& mostrado, const QString& copia);
  void limpa();
  // The largest value changes with the decimal separator.
  void defineSeparador(char separadorDecimal);

  int quantidade() const { return static_cast<int>(linhas_.size()); }
  QLineEdit* campo(int i) const { return linhas_.at(i).edt; }
  QToolButton* botao(int i) const { return linhas_.at(i).btn; }
  const QString& tag(int i) const { return linhas_.at(i).tag; }
  // The value and copy button of every row in turn, for the window's tab order.
  QList<QWidget*> ordemDeTabulacao() const;

signals:
  // A copy button was pressed: the field's tag and the text to put on the clipboard.
  void copiaPedida(const QString& tag, const QString& texto);

private:
  struct TLinha {
    QString tag;
    QLineEdit* edt;
    QToolButton* btn;
    QString copia;
  };

  QGridLayout* grade_;
  int proximaLinha_;
  char separador_;
  QList<TLinha> linhas_;
};
