// Windows: the window search by title and a named mutex per session.
#include "Instancia.h"

#include <QCryptographicHash>
#include <windows.h>

bool trazJanelaParaFrente(const QString& titulo) {
  HWND janela = FindWindowW(nullptr, reinterpret_cast<const wchar_t*>(titulo.utf16()));
  if (!janela)
    return false;
  // A minimised window would come forward as a taskbar button only.
  if (IsIconic(janela))
    ShowWindow(janela, SW_RESTORE);
  SetForegroundWindow(janela);
  return true;
}

bool obtemTravaInstancia(const QString& titulo) {
  // "Local\" keeps the mutex per logon session, like one lock per desktop.
  const QString nome =
      QStringLiteral("Local\\apuradorDifal-") +
      QString::fromLatin1(QCryptographicHash::hash(titulo.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
  // The handle stays open for the life of the process; the system frees it at the end.
  HANDLE mutex = CreateMutexW(nullptr, FALSE, reinterpret_cast<const wchar_t*>(nome.utf16()));
  if (!mutex)
    return true; // no guard to be had: the window search still stands
  if (GetLastError() == ERROR_ALREADY_EXISTS) {
    CloseHandle(mutex);
    return false;
  }
  return true;
}
