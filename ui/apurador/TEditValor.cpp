#include "TEditValor.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <memory>

namespace {

constexpr char32_t semTecla = 0;

// The character that typing this key puts in the field on the desktop the layout comes from: Ctrl with a letter
// is a control character, Backspace is 8, and keys that only move or delete type nothing.
char32_t caractereDigitado(const QKeyEvent& evento) {
  const auto modificadores = evento.modifiers();
  if (modificadores & (Qt::AltModifier | Qt::MetaModifier))
    return semTecla;
  const int tecla = evento.key();
  if (modificadores & Qt::ControlModifier) {
    if (tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
      return static_cast<char32_t>(tecla - Qt::Key_A + 1);
    if (tecla == Qt::Key_Backspace)
      return 0x7F;
  }
  if (tecla == Qt::Key_Backspace)
    return 8;
  if (tecla == Qt::Key_Delete)
    return semTecla;
  const QString texto = evento.text();
  if (texto.isEmpty())
    return semTecla;
  const QList<uint> pontos = texto.toUcs4();
  return pontos.size() == 1 ? static_cast<char32_t>(pontos.front()) : static_cast<char32_t>(0xFFFF);
}

// Ctrl with a letter types a control character here, which the field drops: the menu must not offer it. The text
// after the tab is the shortcut the menu shows.
void semAtalhoIgnorado(QAction& acao) {
  const QString texto = acao.text();
  const qsizetype tab = texto.indexOf(u'\t');
  if (tab < 0)
    return;
  const QKeySequence atalho(texto.mid(tab + 1), QKeySequence::NativeText);
  if (atalho.isEmpty())
    return;
  const QKeyCombination combinacao = atalho[0];
  const Qt::Key tecla = combinacao.key();
  if ((combinacao.keyboardModifiers() & Qt::ControlModifier) && tecla >= Qt::Key_A && tecla <= Qt::Key_Z)
    acao.setText(texto.left(tab));
}

} // namespace

TEditValor::TEditValor(QWidget* parent) : QLineEdit(parent) {
  // Composed input and drops would bring text past the filter and the limit.
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setAcceptDrops(false);
}

bool TEditValor::cabeMais(int quantidade) const {
  return text().size() - selectedText().size() + quantidade <= limiteDigitacao;
}

void TEditValor::keyPressEvent(QKeyEvent* evento) {
  switch (evento->key()) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
  case Qt::Key_Escape:
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    // the window's keys: the field lets them go up to the window
    QLineEdit::keyPressEvent(evento);
    return;
  default:
    break;
  }
  char32_t tecla = caractereDigitado(*evento);
  if (tecla == semTecla) {
    if (evento->matches(QKeySequence::Paste)) { // Shift+Insert
      colaLimitado(QClipboard::Clipboard);
      evento->accept();
      return;
    }
    QLineEdit::keyPressEvent(evento);
    return;
  }
  if (aoPressionarTecla)
    aoPressionarTecla(tecla);
  const bool recusada = tecla == semTecla;
  const bool controle = tecla != 8 && (tecla < 0x20 || tecla == 0x7F); // passed the filter, but types nothing here
  if (recusada || controle || (tecla != 8 && !cabeMais(1))) {
    evento->accept();
    return;
  }
  QLineEdit::keyPressEvent(evento);
}

void TEditValor::focusInEvent(QFocusEvent* evento) {
  temFoco_ = true;
  QLineEdit::focusInEvent(evento);
}

void TEditValor::focusOutEvent(QFocusEvent* evento) {
  QLineEdit::focusOutEvent(evento);
  const bool tinhaFoco = temFoco_;
  temFoco_ = false;
  switch (evento->reason()) {
  case Qt::TabFocusReason:
  case Qt::BacktabFocusReason:
  case Qt::MouseFocusReason:
  case Qt::OtherFocusReason:
    if (tinhaFoco && aoSair)
      aoSair(evento->reason());
    break;
  default:
    // another window, a message box or a menu took the focus: the user has not left the field
    break;
  }
}

void TEditValor::sai(Qt::FocusReason motivo) {
  temFoco_ = false;
  if (aoSair)
    aoSair(motivo);
}

void TEditValor::contextMenuEvent(QContextMenuEvent* evento) {
  std::unique_ptr<QMenu> menu(createStandardContextMenu());
  for (QAction* acao : menu->actions())
    semAtalhoIgnorado(*acao);
  // The standard menu names its paste entry only by its (translated) text.
  const QString textoColar = QLineEdit::tr("&Paste");
  for (QAction* acao : menu->actions()) {
    if (acao->objectName() == QLatin1String("edit-paste") || acao->text().startsWith(textoColar)) {
      acao->setObjectName(QStringLiteral("edit-paste"));
      // the menu's paste is not filtered, but it stops at the limit like typing
      disconnect(acao, &QAction::triggered, nullptr, nullptr);
      connect(acao, &QAction::triggered, this, [this] { colaLimitado(QClipboard::Clipboard); });
    }
  }
  menu->exec(evento->globalPos());
}

void TEditValor::mouseReleaseEvent(QMouseEvent* evento) {
  if (evento->button() == Qt::MiddleButton && !isReadOnly()) {
    colaLimitado(QClipboard::Selection);
    evento->accept();
    return;
  }
  QLineEdit::mouseReleaseEvent(evento);
}

void TEditValor::colaLimitado(QClipboard::Mode modo) {
  if (isReadOnly())
    return;
  QString texto = QApplication::clipboard()->text(modo);
  // a one-line field takes the text up to its first line break
  for (qsizetype i = 0; i < texto.size(); ++i) {
    if (texto[i] == u'\r' || texto[i] == u'\n') {
      texto.truncate(i);
      break;
    }
  }
  const qsizetype livre = limiteDigitacao - (text().size() - selectedText().size());
  if (livre <= 0)
    return;
  insert(texto.left(livre));
}
