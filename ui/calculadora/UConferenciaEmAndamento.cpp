/*
 * Runs a check on its own thread and hands the results over in batches. The core calls back into
 * executa for each result, which adds to the CSV, the summary and the pending rows; colhe empties
 * those rows from the caller's side. The mutex guards what both sides touch, while cancelar_ is
 * atomic so that cancela needs no lock. The final state is written once the core returns or
 * throws.
 */
#include "UConferenciaEmAndamento.h"

#include <exception>
#include <sstream>
#include <utility>

#include "UConferencia.h"
#include "URelatorios.h"

TConferenciaEmAndamento::TConferenciaEmAndamento(std::vector<std::filesystem::path> caminhos,
                                                 std::vector<QString> pastasEscolhidas,
                                                 std::shared_ptr<const nfe::TTabelaVigencias> vigencias, int tarefas)
    : vigencias_(std::move(vigencias)), resumo_(std::make_unique<nfe::TResumoConferencia>()),
      inicio_(std::chrono::steady_clock::now()) {
  // Started in the body, once every member is initialised, because executa uses them straight
  // away. The lists are moved into the lambda so they outlive the constructor's arguments.
  thread_ = std::thread([this, caminhos = std::move(caminhos), pastas = std::move(pastasEscolhidas), tarefas] {
    executa(caminhos, pastas, tarefas);
  });
}

TConferenciaEmAndamento::~TConferenciaEmAndamento() {
  cancela();
  espera();
}

void TConferenciaEmAndamento::cancela() {
  cancelar_.store(true);
}

void TConferenciaEmAndamento::espera() {
  if (thread_.joinable())
    thread_.join();
}

// Takes no lock, so call it only after espera(), when the thread no longer writes to the summary.
const nfe::TResumoConferencia& TConferenciaEmAndamento::resumo() const {
  return *resumo_;
}

TColheita TConferenciaEmAndamento::colhe() {
  TColheita colheita;
  std::lock_guard trava(mutex_);
  // The swap takes the pending rows and leaves an empty list, so no row is handed over twice and
  // the lock is held briefly.
  colheita.linhas.swap(novas_);
  colheita.andamento = andamento_;
  // While the run lasts the elapsed time is measured at each call; afterwards it stays at the
  // value executa stored.
  if (!terminou_)
    colheita.andamento.decorrido = std::chrono::steady_clock::now() - inicio_;
  if (apuracaoMudou_) {
    colheita.apuracao = std::make_unique<nfe::TApuracao>(resumo_->apuracao());
    apuracaoMudou_ = false;
  }
  colheita.terminou = terminou_;
  colheita.cancelada = terminou_ && cancelar_.load();
  colheita.erro = erro_;
  return colheita;
}

void TConferenciaEmAndamento::executa(const std::vector<std::filesystem::path>& caminhos,
                                      const std::vector<QString>& pastasEscolhidas, int tarefas) {
  std::string erro;
  std::ostringstream csv;
  try {
    nfe::TRelatorioAchadosCsv relatorio(csv);
    TFabricaLinhas fabrica(pastasEscolhidas);
    nfe::TOpcoesConferencia opcoes;
    opcoes.tarefas = tarefas;
    opcoes.cancelar = &cancelar_;
    opcoes.progresso = [this](const nfe::TProgresso& progresso) {
      std::lock_guard trava(mutex_);
      andamento_.total = progresso.total;
    };
    nfe::confereEntradas(caminhos, *vigencias_, opcoes, [&](nfe::TResultadoEntrada&& resultado) {
      // The CSV line and the row are made before the lock is taken, so colhe does not wait for
      // them.
      relatorio.acrescenta(resultado);
      TLinhaNota linha = fabrica.linha(resultado);
      std::lock_guard trava(mutex_);
      resumo_->acrescenta(resultado);
      apuracaoMudou_ = apuracaoMudou_ || resultado.situacao == nfe::TSituacaoEntrada::nota;
      novas_.push_back(std::move(linha));
      ++andamento_.feitos;
    });
  } catch (const std::exception& e) {
    erro = e.what();
  } catch (...) {
    erro = "erro inesperado";
  }
  // Stored before terminou_ is set, so whoever sees the run as finished finds the text complete.
  csvAchados_ = std::move(csv).str();
  std::lock_guard trava(mutex_);
  terminou_ = true;
  erro_ = std::move(erro);
  andamento_.decorrido = std::chrono::steady_clock::now() - inicio_;
  // With 7 results and a total still at 0, the end reads 7 of 7. A cancelled or failed run keeps
  // its total, so it can end at 3 of 10.
  if (!cancelar_.load() && erro_.empty())
    andamento_.total = andamento_.feitos; // counted to the end, whether or not the core said so
}
