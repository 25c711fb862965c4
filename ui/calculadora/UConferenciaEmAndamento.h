// A check run off the window's thread: the core walks and checks the inputs on a thread of its own, and the window
// takes what has arrived now and then, in batches (a timer of its own), never one widget update per note. What the
// exports need is built as the results arrive: the summary with its apuração, and the findings report's CSV text.
#pragma once

#include <QString>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ULinhaNota.h"

namespace nfe {
class TTabelaVigencias;
class TResumoConferencia;
class TApuracao;
} // namespace nfe

// The count as the core gives it: total is 0 until the inputs have been counted.
struct TAndamento {
  std::size_t feitos = 0;
  std::size_t total = 0;
  std::chrono::steady_clock::duration decorrido{};
};

// What arrived since the last look.
struct TColheita {
  std::vector<TLinhaNota> linhas;
  TAndamento andamento;
  std::unique_ptr<nfe::TApuracao> apuracao; // the apuração so far, when it changed
  bool terminou = false;                    // the thread has nothing more to hand over
  bool cancelada = false;
  std::string erro; // why the run stopped early, when it failed
};

class TConferenciaEmAndamento {
public:
  // Starts at once. pastasEscolhidas give the part of each path that the rows show.
  TConferenciaEmAndamento(std::vector<std::filesystem::path> caminhos, std::vector<QString> pastasEscolhidas,
                          std::shared_ptr<const nfe::TTabelaVigencias> vigencias, int tarefas);
  // Cancels and waits for the thread.
  ~TConferenciaEmAndamento();
  TConferenciaEmAndamento(const TConferenciaEmAndamento&) = delete;
  TConferenciaEmAndamento& operator=(const TConferenciaEmAndamento&) = delete;

  // From any thread: the core stops within its own interval (a tenth of a second); what it finished is handed over.
  void cancela();
  TColheita colhe();
  // Waits for the thread to end. After it, resumo() and csvAchados() hold the whole run.
  void espera();
  const nfe::TResumoConferencia& resumo() const;
  const std::string& csvAchados() const { return csvAchados_; }

private:
  void executa(const std::vector<std::filesystem::path>& caminhos, const std::vector<QString>& pastasEscolhidas,
               int tarefas);

  std::shared_ptr<const nfe::TTabelaVigencias> vigencias_;
  std::atomic<bool> cancelar_{false};
  std::mutex mutex_; // guards what follows, up to the thread
  std::vector<TLinhaNota> novas_;
  TAndamento andamento_;
  std::unique_ptr<nfe::TResumoConferencia> resumo_;
  bool apuracaoMudou_ = false;
  bool terminou_ = false;
  std::string erro_;
  std::string csvAchados_; // written by the thread alone; read after espera()
  std::chrono::steady_clock::time_point inicio_;
  std::thread thread_;
};
