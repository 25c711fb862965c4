#include "TSaidaCampos.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "Caixas.h"
#include "TEditValor.h"
#include "UManipulador.h"

TSaidaCampos::TSaidaCampos(QWidget& janela) : janela_(janela) {
  for (QWidget* controle : janela.findChildren<QWidget*>())
    controle->installEventFilter(this);
}

TSaidaCampos::~TSaidaCampos() {
  // the fields may still lose the focus while the window goes away: no handler runs then
  for (TEditValor* campo : campos_)
    campo->aoSair = nullptr;
}

void TSaidaCampos::liga(TEditValor& campo, std::function<void()> manipulador) {
  campos_.append(&campo);
  campo.aoSair = [this, manipulador = std::move(manipulador)](Qt::FocusReason motivo) { sai(manipulador, motivo); };
}

void TSaidaCampos::sai(const std::function<void()>& manipulador, Qt::FocusReason motivo) {
  const int caixasAntes = caixasMostradas();
  executaManipulador(manipulador);
  // A box that appears while the mouse button is down takes the mouse from the control pressed, so the click that
  // left the field presses nothing.
  if (motivo != Qt::MouseFocusReason || caixasMostradas() == caixasAntes)
    return;
  descartaClique_ = true;
  QTimer::singleShot(0, this, [this] { descartaClique_ = false; });
}

void TSaidaCampos::daFoco(QWidget& controle) {
  // Right after a box the system may not have given the window back yet: Qt then moves the focus without telling the
  // field that had it.
  QWidget* anterior = janela_.focusWidget();
  const bool ativa = janela_.isActiveWindow();
  controle.setFocus(Qt::OtherFocusReason);
  if (ativa || anterior == &controle)
    return;
  if (auto* campo = qobject_cast<TEditValor*>(anterior))
    campo->sai(Qt::OtherFocusReason);
}

bool TSaidaCampos::eventFilter(QObject* objeto, QEvent* evento) {
  if (descartaClique_ && evento->type() == QEvent::MouseButtonPress) {
    descartaClique_ = false;
    return true;
  }
  return QObject::eventFilter(objeto, evento);
}
