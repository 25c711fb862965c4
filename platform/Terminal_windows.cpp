#include "Terminal.h"

#include <algorithm>

#include <windows.h>

#include <shellapi.h>

namespace {
std::atomic<bool>* pedidoParada = nullptr;
std::atomic<int> interrupcoes{0};

// Runs on a thread of its own that the system starts.
BOOL WINAPI aoControle(DWORD evento) {
  if (evento != CTRL_C_EVENT && evento != CTRL_BREAK_EVENT)
    return FALSE; // closing the console, logging off: the default, the program ends
  if (interrupcoes++ > 0 || !pedidoParada)
    return FALSE; // the second one ends the program at once
  pedidoParada->store(true);
  return TRUE;
}

HANDLE manipulador(TFluxoPadrao fluxo) {
  return GetStdHandle(fluxo == TFluxoPadrao::saida ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool ehConsole(HANDLE h) {
  DWORD modo = 0;
  return h != nullptr && h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_CHAR && GetConsoleMode(h, &modo);
}

std::string paraUtf8(const wchar_t* texto) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, texto, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1)
    return {};
  std::string utf8(std::size_t(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, texto, -1, utf8.data(), n, nullptr, nullptr);
  utf8.resize(std::size_t(n - 1));
  return utf8;
}

std::wstring deUtf8(std::string_view texto) {
  if (texto.empty())
    return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, texto.data(), int(texto.size()), nullptr, 0);
  std::wstring largo(std::size_t(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, texto.data(), int(texto.size()), largo.data(), n);
  return largo;
}

// The bytes of a character cut at the end of one write, kept for the next (one per stream).
std::string& pendente(TFluxoPadrao fluxo) {
  static std::string saida, erro;
  return fluxo == TFluxoPadrao::saida ? saida : erro;
}
} // namespace

std::vector<std::string> argumentosPrograma(int, char*[]) {
  int n = 0;
  LPWSTR* lista = CommandLineToArgvW(GetCommandLineW(), &n);
  std::vector<std::string> argumentos;
  for (int i = 1; lista && i < n; ++i)
    argumentos.push_back(paraUtf8(lista[i]));
  LocalFree(lista);
  return argumentos;
}

std::filesystem::path caminhoDeArgumento(const std::string& argumento) {
  return std::filesystem::path(deUtf8(argumento));
}

bool fluxoEhTerminal(TFluxoPadrao fluxo) {
  return ehConsole(manipulador(fluxo));
}

bool escreveFluxo(TFluxoPadrao fluxo, std::string_view texto) {
  const HANDLE h = manipulador(fluxo);
  if (h == nullptr || h == INVALID_HANDLE_VALUE)
    return false;
  if (!ehConsole(h)) {
    while (!texto.empty()) {
      DWORD escritos = 0;
      const DWORD parte = DWORD(std::min<std::size_t>(texto.size(), 1u << 20));
      if (!WriteFile(h, texto.data(), parte, &escritos, nullptr) || escritos == 0)
        return false;
      texto.remove_prefix(escritos);
    }
    return true;
  }
  // A console takes UTF-16: whole characters only, the cut end waits for the next write.
  std::string bytes = pendente(fluxo) + std::string(texto);
  std::size_t inteiro = bytes.size();
  // Back over the continuation bytes to the lead byte of the last character: cut before it when it is incomplete.
  std::size_t i = bytes.size();
  std::size_t continuacoes = 0;
  while (i > 0 && continuacoes < 3 && (static_cast<unsigned char>(bytes[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++continuacoes;
  }
  if (i > 0) {
    const auto lider = static_cast<unsigned char>(bytes[i - 1]);
    const std::size_t tamanho = lider >= 0xF0 ? 4 : lider >= 0xE0 ? 3 : lider >= 0xC0 ? 2 : 1;
    if (tamanho > continuacoes + 1)
      inteiro = i - 1;
  }
  pendente(fluxo) = bytes.substr(inteiro);
  const std::wstring largo = deUtf8(std::string_view(bytes).substr(0, inteiro));
  std::size_t feito = 0;
  while (feito < largo.size()) {
    DWORD escritos = 0;
    const DWORD parte = DWORD(std::min<std::size_t>(largo.size() - feito, 8192));
    if (!WriteConsoleW(h, largo.data() + feito, parte, &escritos, nullptr) || escritos == 0)
      return false;
    feito += escritos;
  }
  return true;
}

void interrupcaoPedeParada(std::atomic<bool>& pedido) {
  pedidoParada = &pedido;
  SetConsoleCtrlHandler(aoControle, TRUE);
}
