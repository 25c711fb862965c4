// The reminder shown on leaving: which state to pick in the ICMS tab of the NF-e issuing module.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class TfrmUFDest;
}

class TfrmUFDest : public QDialog {
  Q_OBJECT
public:
  // Created with the main window as owner; frees itself once it has closed.
  explicit TfrmUFDest(QWidget* owner);
  ~TfrmUFDest() override;

  QString xUFDestinatario; // the abbreviation to show, set before the dialog is shown

protected:
  void showEvent(QShowEvent* evento) override;    // FormShow
  void closeEvent(QCloseEvent* evento) override;  // FormClose
  void keyPressEvent(QKeyEvent* evento) override; // Esc does nothing

private:
  void FormShow();
  void btnOKClick();
  std::unique_ptr<Ui::TfrmUFDest> ui;
};

// The dialog that leaving created, while it exists.
extern TfrmUFDest* frmUFDest;
