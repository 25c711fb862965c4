// Windows: Qt 6 turns no WM_SETTINGCHANGE into QEvent::LocaleChange, so the "intl" broadcast is turned into one here.
#include "AvisoRegional.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

#include <cwchar>
#include <windows.h>

namespace {
class TFiltroRegional : public QAbstractNativeEventFilter {
public:
  bool nativeEventFilter(const QByteArray& tipo, void* mensagem, qintptr*) override {
    if (tipo != "windows_generic_MSG")
      return false;
    const auto* msg = static_cast<const MSG*>(mensagem);
    if (msg->message != WM_SETTINGCHANGE || !msg->lParam ||
        std::wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"intl") != 0)
      return false;
    // The broadcast reaches every top-level window of the process once: each of ours is told once (a widget's
    // window hands the event on to its widget).
    for (QWindow* janela : QGuiApplication::topLevelWindows())
      if (janela->handle() && janela->winId() == reinterpret_cast<WId>(msg->hwnd))
        QCoreApplication::postEvent(janela, new QEvent(QEvent::LocaleChange));
    return false; // Qt still sees the message
  }
};
} // namespace

void instalaAvisoMudancaRegional() {
  static TFiltroRegional filtro;
  QCoreApplication::instance()->installNativeEventFilter(&filtro);
}
