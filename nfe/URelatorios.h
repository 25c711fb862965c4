// The checker's reports: the summary in Portuguese, the findings and the apuração as CSV files a spreadsheet in Brazil
// opens with a double click (UTF-8 with a BOM, ';' between fields, comma decimals, a header line), and the findings
// as JSON Lines (numbers as decimal strings with a point). Each writer takes one result at a time and keeps nothing
// of it: a run of any size holds only the counts and the apuração.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>

#include "UApuracao.h"
#include "UConferencia.h"

namespace nfe {

// The counts of a run. Every note falls in exactly one of canceladas, comRejeicao, comDivergencia, soAvisos and
// semAchados; their sum is notas.
struct TContagemConferencia {
  std::size_t notas = 0; // notes read (checked or cancelled)
  std::size_t canceladas = 0;
  std::size_t comRejeicao = 0;
  std::size_t comDivergencia = 0; // a divergence and no rejection
  std::size_t soAvisos = 0;
  std::size_t semAchados = 0;
  std::size_t eventos = 0;   // cancellation and other events read
  std::size_t ilegiveis = 0; // inputs that could not be read
};

// What a run keeps: the counts and the per-state apuração.
class TResumoConferencia {
public:
  void acrescenta(const TResultadoEntrada& resultado);
  const TContagemConferencia& contagem() const { return contagem_; }
  const TApuracao& apuracao() const { return apuracao_; }
  // Some input was read as a note or an event (an empty run, or one of unreadable inputs only, read nothing).
  bool algoLido() const { return contagem_.notas + contagem_.eventos > 0; }
  bool temRejeicaoOuDivergencia() const { return contagem_.comRejeicao + contagem_.comDivergencia > 0; }

private:
  TContagemConferencia contagem_;
  TApuracao apuracao_;
};

// A count as Brazil writes it: "1.234".
std::string textoContagem(std::size_t n);

// The summary for the terminal: the counts, then the apuração by destination state and month (Brazilian number
// format).
void escreveResumo(std::ostream& saida, const TResumoConferencia& resumo);

// The lines of one input for the terminal: unreadable (with the reason), cancelled, an event, or a note with its
// findings one per line, and with campos the corrected fields of each item with a finding in the calculator's
// "Copiar campos" form. A note without findings writes nothing. Control characters from the files never reach the
// terminal.
void escreveListagem(std::ostream& saida, const TResultadoEntrada& resultado, bool campos);

// The findings CSV: the mark and the header line on construction, then one line per finding and one per unreadable
// input. Text cells that a spreadsheet would take for a formula (=, +, -, @, tab, CR first) get a leading apostrophe;
// numbers do not (-0,01 stays a number). The 44-digit access key is written in the DANFE's groups of four, so that a
// spreadsheet keeps it as text instead of rounding it to a number of 15 digits.
class TRelatorioAchadosCsv {
public:
  explicit TRelatorioAchadosCsv(std::ostream& saida);
  void acrescenta(const TResultadoEntrada& resultado);

private:
  std::ostream& saida_;
};

// The apuração CSV, in the same form: one line per state and month, the three fields as the notes carry them, as the
// law gives them and the difference.
void escreveApuracaoCsv(std::ostream& saida, const TApuracao& apuracao);

// The JSON Lines of one input: one object per finding ("tipo":"achado"), one for an unreadable input ("ilegivel") and
// one for a cancelled note ("cancelada"); nothing for the rest.
void escreveAchadosJson(std::ostream& saida, const TResultadoEntrada& resultado);

} // namespace nfe
