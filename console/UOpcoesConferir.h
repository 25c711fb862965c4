// The command line of conferirDifal: its options and paths, read without touching anything, and the help text that
// documents them and the exit status.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct TOpcoesConferir {
  std::vector<std::string> caminhos;
  std::optional<std::string> relatorio; // --relatorio: the findings CSV
  std::optional<std::string> apuracao;  // --apuracao: the per-state CSV
  bool json = false;
  bool campos = false;
  int tarefas = 0; // -j: 0 for all cores
  bool ajuda = false;
  bool versao = false;
};

struct TLeituraOpcoes {
  TOpcoesConferir opcoes;
  std::string erro; // a usage error in Portuguese, "" when the line is good
};

TLeituraOpcoes leOpcoesConferir(const std::vector<std::string>& argumentos);

// The --help text: usage, options, outputs and exit status.
std::string textoAjuda();

// The exit status, as --help documents it.
inline constexpr int saidaSemAchados = 0;     // no note with a rejection or a divergence
inline constexpr int saidaComAchados = 1;     // some note with a rejection or a divergence
inline constexpr int saidaErro = 2;           // a usage error, nothing could be read, or a report could not be written
inline constexpr int saidaInterrompida = 130; // stopped by Ctrl+C: no report written
