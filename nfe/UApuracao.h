// The apuração by destination state: for each UF and month of issue, the notes and the sums of the DIFAL fields as
// the notes carry them and as the law gives them. Cancelled and unreadable notes stay out.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "URegras.h"

namespace nfe {

struct TLinhaApuracao {
  int notas = 0;
  TSomasDifal encontrado;
  TSomasDifal esperado;
};

class TApuracao {
public:
  // Adds one note's sums under its destination state and month of issue; a note the apuração does not count
  // (conferencia.entraNaApuracao false: not a DIFAL sale, incoming, before 2016) adds nothing.
  void acrescenta(const TNota& nota, const TConferenciaNota& conferencia);
  // Keyed by (UF, "AAAA-MM"), sorted.
  const std::map<std::pair<std::string, std::string>, TLinhaApuracao>& linhas() const { return linhas_; }

private:
  std::map<std::pair<std::string, std::string>, TLinhaApuracao> linhas_;
};

} // namespace nfe
