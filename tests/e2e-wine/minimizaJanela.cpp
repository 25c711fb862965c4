// Minimises another program's top-level window, found by its exact title, through Windows itself, as its taskbar or
// "show desktop" would. A window manager's iconify does not do: Wine passes it on to Windows only for a window with
// a minimise box, which the main window has not, so that window would be hidden on X and still normal for Windows.
// Usage: minimizaJanela <título>; exit code 0 once the window is minimised, 1 when it is not, 2 on a wrong call.
#include <windows.h>

int wmain(int argc, wchar_t* argv[]) {
  if (argc != 2)
    return 2;
  HWND janela = FindWindowW(nullptr, argv[1]);
  if (!janela)
    return 1;
  // Asynchronous: the window's own thread minimises it, however busy.
  ShowWindowAsync(janela, SW_MINIMIZE);
  for (int tentativa = 0; tentativa < 100 && !IsIconic(janela); ++tentativa)
    Sleep(100);
  return IsIconic(janela) ? 0 : 1;
}
