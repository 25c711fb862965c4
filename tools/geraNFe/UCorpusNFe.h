// Corpora for the benchmarks: any number of realistic notes drawn from a seed (the same seed, the same bytes), a few
// with a fault or cancelled as in a real month, split into folders of a fixed number of files.
#pragma once

#include <cstdint>
#include <functional>

#include "UGeradorNFe.h"

namespace gerador {

struct TOpcoesCorpus {
  std::int64_t notas = 1000;
  std::uint64_t semente = 1;
  int itensMinimo = 1;
  int itensMaximo = 50;
  std::int64_t porPasta = 1000;        // files per folder (0000/, 0001/...); 0 puts them all in one folder
  std::int64_t umaFalhaEm = 50;        // about one note in this many carries a fault; 0 for none
  std::int64_t umCancelamentoEm = 200; // about one note in this many is cancelled (its event is a file of its own)
};

// Calls grava for every file, in order. The operations (states, date, rates, base method) are those of the named
// cases that pass every rule, so that the rates agree with the law; the rest is drawn.
void geraCorpus(const TOpcoesCorpus& opcoes, const std::function<void(TDocumentoGerado&&)>& grava);

} // namespace gerador
