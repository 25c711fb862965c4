#include "UInformacaoUFDestinatario.h"

#include "UCentraJanela.h"
#include "ui_UInformacaoUFDestinatario.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QtMath>

TfrmUFDest* frmUFDest = nullptr;

namespace {
// The Designer format keeps whole points only; the layout asks for 8.25 and 9.75 points (11 and 13 pixels at 96 dpi).
void ajustaTamanhoFonte(QWidget* controle, qreal pontos) {
  QFont fonte = controle->font();
  fonte.setPointSizeF(pontos);
  controle->setFont(fonte);
}

// The layout was measured with a Tahoma whose bold is a little narrower than some builds of it: where the sentence
// would not fit its one line, the letters are drawn just close enough together for it to fit, instead of the label
// wrapping its last word out of sight.
void cabeNumaLinha(QLabel* rotulo) {
  QFont fonte = rotulo->font();
  for (qreal percentual = 100; percentual >= 94; percentual -= 0.25) {
    fonte.setLetterSpacing(QFont::PercentageSpacing, percentual);
    if (QFontMetricsF(fonte).horizontalAdvance(rotulo->text()) <= rotulo->width()) {
      rotulo->setFont(fonte);
      return;
    }
  }
}
} // namespace

TfrmUFDest::TfrmUFDest(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TfrmUFDest>()) {
  ui->setupUi(this);
  ajustaTamanhoFonte(this, 8.25);
  ajustaTamanhoFonte(ui->lblMensagem, 9.75);
  cabeNumaLinha(ui->lblMensagem);
  // A title and nothing else on the title bar: no close, minimise or maximise button and no system menu.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(size());
  // Centred on the screen, as the main window is, rather than over its owner.
  centraNaTela(this);
  connect(ui->btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
}

TfrmUFDest::~TfrmUFDest() {
  // The dialog frees itself after closing; the global must not keep pointing at it.
  if (frmUFDest == this)
    frmUFDest = nullptr;
}

void TfrmUFDest::showEvent(QShowEvent* evento) {
  QDialog::showEvent(evento);
  if (evento->spontaneous())
    return;
  FormShow();
}

void TfrmUFDest::closeEvent(QCloseEvent* evento) {
  // FormClose: the dialog is freed once it has closed (when the event loop next runs, or with its owner).
  setAttribute(Qt::WA_DeleteOnClose);
  QDialog::closeEvent(evento);
}

void TfrmUFDest::keyPressEvent(QKeyEvent* evento) {
  // There is no cancel button: Esc does nothing here.
  if (evento->key() == Qt::Key_Escape) {
    evento->accept();
    return;
  }
  QDialog::keyPressEvent(evento);
}

void TfrmUFDest::FormShow() {
  QLabel* rotulo = ui->lblUFDestinatario;
  rotulo->setText(xUFDestinatario);
  // Most abbreviations are wider than the label at 12 points: it grows towards the window's right edge rather than
  // cut off the state the user has to pick.
  const int largura = qCeil(QFontMetricsF(rotulo->font()).horizontalAdvance(xUFDestinatario));
  if (largura > rotulo->width())
    rotulo->resize(qMin(largura, width() - rotulo->x()), rotulo->height());
}

void TfrmUFDest::btnOKClick() {
  close();
}
