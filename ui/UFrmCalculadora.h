// The detailed DIFAL calculator's window: the whole NF-e group for one operation, recalculated at every change, with
// each value ready to copy. Its layout lives in UFrmCalculadora.ui; it shares no code path with the main window.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "UCalculoDetalhado.h"

namespace Ui {
class TfrmCalculadora;
}
class QLabel;
class QLineEdit;
class QToolButton;
class TTabelasCalculadora;

class TfrmCalculadora : public QWidget {
  Q_OBJECT
public:
  explicit TfrmCalculadora(QWidget* parent = nullptr);
  ~TfrmCalculadora() override;

  // The results shown, of the chosen method (nullopt while nothing is shown).
  const std::optional<nota::TResultadoDetalhado>& resultado() const { return resultado_; }

protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void changeEvent(QEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  // One money or rate field, the note beside it and what it read.
  struct TCampo {
    QLineEdit* edt;
    QLabel* lblErro;
    bool percentual;
  };
  // One result row: its value field, its copy button and the text the button copies.
  struct TLinhaResultado {
    QLineEdit* edt;
    QToolButton* btn;
    QString copia;
  };

  void preencheListas();
  void ligaSinais();
  void destinoEscolhido();
  void dataEscolhida();
  void usaTabela(QLineEdit* campo, const std::optional<nota::TPercentual>& aliquota);
  void formataAoSair(QLineEdit* campo);
  void recalcula();
  std::optional<std::int64_t> leCampo(const TCampo& campo, bool obrigatorio, char separador);
  void marca(QLineEdit* campo, QLabel* nota, const QString& motivo, bool invalido);
  void mostraResultados(const nota::TResultadoDetalhado& resultado,
                        const std::optional<nota::TResultadoDetalhado>& porFora);
  void limpaResultados();
  void copia(const QString& texto);

  // What does not read is said in red; a field only waiting to be filled is said in the usual colour.
  static const QColor corDeErro;

  std::unique_ptr<Ui::TfrmCalculadora> ui;
  std::unique_ptr<TTabelasCalculadora> tabelas_;
  std::optional<nota::TPercentual> internaTabela_; // the table's figures for the destination chosen
  std::optional<nota::TPercentual> fcpTabela_;
  QList<TCampo> campos_;
  QList<TLinhaResultado> linhas_;
  std::optional<nota::TResultadoDetalhado> resultado_;
};
