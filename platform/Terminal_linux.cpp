#include "Terminal.h"

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {
std::atomic<bool>* pedidoParada = nullptr;

// Only a lock-free store is safe inside a signal handler.
static_assert(std::atomic<bool>::is_always_lock_free);
extern "C" void aoSinal(int) {
  if (pedidoParada)
    pedidoParada->store(true);
}

int descritor(TFluxoPadrao fluxo) {
  return fluxo == TFluxoPadrao::saida ? STDOUT_FILENO : STDERR_FILENO;
}
} // namespace

std::vector<std::string> argumentosPrograma(int argc, char* argv[]) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

std::filesystem::path caminhoDeArgumento(const std::string& argumento) {
  return std::filesystem::path(argumento);
}

bool fluxoEhTerminal(TFluxoPadrao fluxo) {
  return ::isatty(descritor(fluxo)) == 1;
}

bool escreveFluxo(TFluxoPadrao fluxo, std::string_view texto) {
  while (!texto.empty()) {
    const ssize_t escritos = ::write(descritor(fluxo), texto.data(), texto.size());
    if (escritos < 0 && errno == EINTR)
      continue;
    if (escritos <= 0)
      return false;
    texto.remove_prefix(std::size_t(escritos));
  }
  return true;
}

void interrupcaoPedeParada(std::atomic<bool>& pedido) {
  pedidoParada = &pedido;
  struct sigaction acao {};
  acao.sa_handler = aoSinal;
  sigemptyset(&acao.sa_mask);
  // One request per signal; the next one takes the default action and ends the program. SA_RESTART keeps the file
  // reads of the other threads from failing with EINTR.
  acao.sa_flags = SA_RESETHAND | SA_RESTART;
  for (const int sinal : {SIGINT, SIGTERM, SIGHUP})
    sigaction(sinal, &acao, nullptr);
}
