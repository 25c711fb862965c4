// The program's working window: the user's request comes in here, the calculation runs from here and its
// results are written here. Its layout lives in UFrmMain.ui.
#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "UPedidoCalculo.h"

namespace Ui {
class TfrmMain;
}
class QLineEdit;
class TSaidaCampos;

class TfrmMain : public QWidget {
  Q_OBJECT
public:
  // Loads the layout, then runs FormCreate: the tables are checked, the folders made, the session prepared.
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The running executable's folder, where the tables lie.
  QString PastaDeDadosEXE() const;
  // The request as far as it has come: the inputs read, then every result (FormCreate's values before any).
  const TResultadoCalculo& calculo() const { return calculo_; }

protected:
  void showEvent(QShowEvent* evento) override;
  void keyPressEvent(QKeyEvent* evento) override;
  void changeEvent(QEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void FormCreate();
  void FormShow();
  void edtvlFreteKeyPress(char32_t& Key);
  void edtValorProdutosKeyPress(char32_t& Key);
  void edtvlFreteExit();
  void edtValorProdutosExit();
  void btnCalcularClick();
  void btnSairClick();
  void Label10Click();
  void LabelMensagemClick();

  void reportaTabelaAusente();
  void formataAoSair(QLineEdit& campo);
  TPedidoDigitado pedidoDigitado() const;
  void mostraRecusa(TRecusaPedido recusa);
  void recusaValor(const EValorInvalido& erro);
  void bloqueiaEntradas();
  void mostraResultados();
  void ajustaLayout();
  void poeIcone();

  std::unique_ptr<Ui::TfrmMain> ui;
  std::unique_ptr<TSaidaCampos> saidas_; // the value fields' leaves, and the focus moves of a request
  bool calculando_ = false;              // a request is running: a leave it causes asks for no second one
  TResultadoCalculo calculo_;            // the one calculation state, carried between the steps of a request
};

// The folder of the rate tables: the executable's folder.
extern QString pastaDados;

// The main window, while it exists.
extern TfrmMain* frmMain;
