// The fields of the NF-e's ICMSUFDest group in one table: the result panel's rows, the "Copiar campos" lines and the
// per-item copy all walk it, so a field's tag, caption and value live in one place.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "UCalculoDetalhado.h"

enum class TTipoCampoGrupo { valor, percentual };

struct TCampoGrupo {
  std::string_view tag;     // "vBCUFDest" (also the window's control names: edtVBCUFDest, lblTagVBCUFDest...)
  std::string_view legenda; // "Valor da BC do ICMS na UF de destino" (the window's caption of the row)
  TTipoCampoGrupo tipo;
  std::int64_t (*valorDe)(const TResultadoDetalhado&); // cents (valor) or ten-thousandths of a point (percentual)
  bool copiaCampos;                                    // one of the 13 lines of "Copiar campos" (DIFAL is not)
};

// The rows the result panel shows, in its order: vBCUFDest, vBCFCPUFDest, pFCPUFDest, pICMSUFDest, pICMSInter,
// pICMSInterPart, vFCPUFDest, vICMSUFDest, vICMSUFRemet, DIFAL, vBC, pICMS, vICMS, vNF.
std::span<const TCampoGrupo> camposGrupo();
// nullptr when unknown.
const TCampoGrupo* campoGrupo(std::string_view tag);
// A field's value as text: valor with formataValorCopia, percentual with formataPercentual (pICMSInterPart is a
// percentual: 100 -> "100,00").
std::string textoCampo(const TCampoGrupo& campo, const TResultadoDetalhado& r, char separadorDecimal);
