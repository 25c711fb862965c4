// One run of conferirDifal, from its arguments to its exit status. The terminal, the paths and the dated rates come
// from outside (UConferir.h gives the real ones), so that a test runs the whole program in its own process.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "UVigencias.h"

struct TAmbienteConferir {
  std::ostream* saida = nullptr;
  std::ostream* erros = nullptr;
  bool erroEhTerminal = false;  // the progress is shown only on a terminal
  bool saidaEhTerminal = false; // the progress line is cleared before each line of the listing on the same terminal
  // The path an argument names.
  std::function<std::filesystem::path(const std::string&)> caminho = [](const std::string& argumento) {
    return std::filesystem::path(argumento);
  };
  // The dated rates; on failure an empty table and, in aviso, why (said once on the error stream).
  std::function<nfe::TTabelaVigencias(std::string& aviso)> vigencias;
  // Set from anywhere (Ctrl+C) to stop the run: nothing is written under the reports' names then.
  std::atomic<bool>* interromper = nullptr;
  std::string versao;
};

int executaConferir(const std::vector<std::string>& argumentos, const TAmbienteConferir& ambiente);
