// The destination states' internal ICMS rate and FCP by date: one row per period, from 2016-01-01 on. The checker and
// the calculator take the figure in force on the issue date, never today's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "UNota.h"
#include "UTiposExatos.h"

namespace nfe {

struct TVigencia {
  std::string uf;
  TData inicio;             // first day, inclusive
  std::optional<TData> fim; // last day, inclusive; nullopt while in force
  nota::TPercentual interna = 0;
  nota::TPercentual fcp = 0;
  std::string lei;
  std::string fonte;
  std::string confianca; // "alta", "média" or "baixa": how sure the data is (see the rate CSV)
};

class TTabelaVigencias {
public:
  TTabelaVigencias() = default;
  explicit TTabelaVigencias(std::vector<TVigencia> linhas);

  // The row of uf in force on data; nullptr when the table has none (before its first row, or an unknown state).
  const TVigencia* emVigor(std::string_view uf, const TData& data) const;
  bool vazia() const { return linhas_.empty(); }
  const std::vector<TVigencia>& linhas() const { return linhas_; }

private:
  std::vector<TVigencia> linhas_; // sorted by state, then start
};

} // namespace nfe
