// The program's working window: the user's request comes in here, the calculation runs from here and its
// results are written here. Its layout lives in UFrmMain.ui.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace Ui {
class TfrmMain;
}
class QLineEdit;

class TfrmMain : public QWidget {
  Q_OBJECT
public:
  // Loads the layout, then runs FormCreate: the tables are checked, the folders made, the session prepared.
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The running executable's folder, without a final separator (a root keeps its separator).
  QString PastaDeDadosEXE() const;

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
  bool converteCampo(QLineEdit& campo, double& valor);
  void ajustaLayout();
  void descartaCliqueSeCaixa(Qt::FocusReason motivo, bool mostrouCaixa);

  std::unique_ptr<Ui::TfrmMain> ui;
  bool calculando_ = false;     // a request is running: a leave it causes asks for no second one
  bool descartaClique_ = false; // the press that left a value field, when a box came up meanwhile
};

// The calculation state carried between the steps of a request (set to its starting values by FormCreate).
extern std::int32_t cUFRem;
extern std::int32_t cUFDest;
extern double valorFrete;
extern double valorProdutos;
extern double valorTotalNFe;
extern double aliqInterestadual;
// The folder of the rate tables: the executable's folder.
extern QString pastaDados;

// The main window, while it exists.
extern TfrmMain* frmMain;

// Tests: the folder PastaDeDadosEXE gives instead of the executable's (where a test wrote its tables);
// an empty text restores the executable's folder.
void definePastaDeDadosEXE(const QString& pasta);
