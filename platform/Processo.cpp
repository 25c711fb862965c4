#include "Processo.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::function<void()>& encerramentoDeTeste() {
  static std::function<void()> encerramento;
  return encerramento;
}
} // namespace

void encerraPrograma() {
  if (const auto& encerramento = encerramentoDeTeste()) {
    encerramento();
    // A test hook must not come back: carrying on would run code the real program never reaches.
    std::fputs("encerraPrograma: o gancho de teste retornou\n", stderr);
    std::abort();
  }
  // std::exit runs the static destructors and atexit handlers (the table engine closes its files there).
  std::fflush(nullptr);
  std::exit(0);
}

void defineEncerramento(std::function<void()> encerramento) {
  encerramentoDeTeste() = std::move(encerramento);
}
