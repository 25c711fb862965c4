/*
 * Describes each result field as a table row holding its tag, caption, kind and a function that
 * reads it from a calculated result. Callers walk the rows or look one up by tag, then pass it
 * with a result to get the text. The kind decides how the raw integer is formatted, so it must
 * agree with the unit the row's function returns.
 */
#include "UCamposGrupo.h"

#include <array>

namespace {

using enum TTipoCampoGrupo;

// Row order is what callers see when they walk the table. The lambdas capture nothing, so they
// convert to plain function pointers and the table can be built at compile time. A share of 40 is
// returned as 40 * 10000 = 400000, the same scale as the other rates.
constexpr std::array<TCampoGrupo, 14> campos{{
    {"vBCUFDest", "Valor da BC do ICMS na UF de destino", valor,
     [](const TResultadoDetalhado& r) -> std::int64_t { return r.vBCUFDest; }, true},
    {"vBCFCPUFDest", "Valor da BC do FCP na UF de destino", valor,
     [](const TResultadoDetalhado& r) -> std::int64_t { return r.vBCFCPUFDest; }, true},
    {"pFCPUFDest", "Percentual do FCP na UF de destino", percentual,
     [](const TResultadoDetalhado& r) -> std::int64_t { return r.pFCPUFDest; }, true},
    {"pICMSUFDest", "Alíquota interna da UF de destino", percentual,
     [](const TResultadoDetalhado& r) -> std::int64_t { return r.pICMSUFDest; }, true},
    {"pICMSInter", "Alíquota interestadual", percentual,
     [](const TResultadoDetalhado& r) -> std::int64_t { return r.pICMSInter; }, true},
    // The share is a whole percentage in the result; the group writes it as a rate.
    {"pICMSInterPart", "Percentual de partilha do ICMS interestadual", percentual,
     [](const TResultadoDetalhado& r) -> std::int64_t { return r.pICMSInterPart * umPorCento; }, true},
    {"vFCPUFDest", "Valor do FCP da UF de destino", valor,
     [](const TResultadoDetalhado& r) -> std::int64_t { return r.vFCPUFDest; }, true},
    {"vICMSUFDest", "ICMS interestadual para a UF de destino", valor,
     [](const TResultadoDetalhado& r) -> std::int64_t { return r.vICMSUFDest; }, true},
    {"vICMSUFRemet", "ICMS interestadual para a UF do remetente", valor,
     [](const TResultadoDetalhado& r) -> std::int64_t { return r.vICMSUFRemet; }, true},
    // Shown for the user's check; the group has no such field.
    {"DIFAL", "DIFAL (UF de destino + UF do remetente)", valor,
     [](const TResultadoDetalhado& r) -> std::int64_t { return r.difal; }, false},
    {"vBC", "Base de cálculo do ICMS próprio", valor,
     [](const TResultadoDetalhado& r) -> std::int64_t { return r.vBC; }, true},
    {"pICMS", "Alíquota do ICMS próprio", percentual,
     [](const TResultadoDetalhado& r) -> std::int64_t { return r.pICMS; }, true},
    {"vICMS", "Valor do ICMS próprio", valor, [](const TResultadoDetalhado& r) -> std::int64_t { return r.vICMS; },
     true},
    {"vNF", "Valor total da NF-e", valor, [](const TResultadoDetalhado& r) -> std::int64_t { return r.vNF; }, true},
}};

} // namespace

// The view stays valid for the whole run, since the table has static storage.
std::span<const TCampoGrupo> camposGrupo() {
  return campos;
}

// The match is exact and case-sensitive. The pointer leads into the static table, so the caller
// must not free it.
const TCampoGrupo* campoGrupo(std::string_view tag) {
  for (const TCampoGrupo& campo : campos) {
    if (campo.tag == tag) {
      return &campo;
    }
  }
  return nullptr;
}

// With a comma separator, a vBC of 12345 cents becomes "123,45" and a pICMS of 120000 becomes
// "12,00".
std::string textoCampo(const TCampoGrupo& campo, const TResultadoDetalhado& r, char separadorDecimal) {
  const std::int64_t v = campo.valorDe(r);
  return campo.tipo == TTipoCampoGrupo::valor ? formataValorCopia(v, separadorDecimal)
                                              : formataPercentual(v, separadorDecimal);
}
