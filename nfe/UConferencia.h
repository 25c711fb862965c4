// A whole check: the inputs walked, each document read and checked on its own core, the results handed back in the
// stable order of the inputs whatever the number of threads. Cancellation events found among the inputs mark their
// notes cancelled (listed, left out of the sums). Nothing is kept per note once it has been handed back.
#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <vector>

#include "UEntradas.h"
#include "ULeitorNFe.h"
#include "URegras.h"
#include "UVigencias.h"

namespace nfe {

enum class TSituacaoEntrada {
  nota,         // a note, checked
  cancelada,    // a note whose cancellation event is among the inputs: listed, not checked into the sums
  cancelamento, // the cancellation event itself
  outroEvento,  // another event: listed, nothing to check
  ilegivel      // unreadable: leitura.motivo or documento.motivo says why
};

struct TResultadoEntrada {
  TEntrada entrada;
  TSituacaoEntrada situacao = TSituacaoEntrada::ilegivel;
  TLeituraEntrada leitura;      // bytes released once read; motivo when the input could not be read
  TDocumentoLido documento;     // the note (or the event, or the reader's reason)
  TConferenciaNota conferencia; // the rules' findings and sums (nota only)
  // The reason an unreadable input has, with line:column when the reader gave one.
  std::string motivoIlegivel() const;
};

struct TProgresso {
  std::size_t feitos = 0;
  std::size_t total = 0;
  std::chrono::steady_clock::duration decorrido{};
};

struct TOpcoesConferencia {
  int tarefas = 0; // threads; 0 for all cores
  // Called now and then from the calling thread.
  std::function<void(const TProgresso&)> progresso;
  // Set from any thread to stop soon; what was done is still handed back in order.
  const std::atomic<bool>* cancelar = nullptr;
};

// Checks every input and calls resultado for each, in the inputs' stable order, on the calling thread.
void confereEntradas(const std::vector<std::filesystem::path>& caminhos, const TTabelaVigencias& vigencias,
                     const TOpcoesConferencia& opcoes, const std::function<void(TResultadoEntrada&&)>& resultado);

} // namespace nfe
