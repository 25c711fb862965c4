// Reads one XML document of the NF-e family from its bytes: a note (nfeProc with protNFe, or NFe alone), a
// cancellation event, or the one reason it cannot be read. Never expands an entity, never touches the network:
// a DOCTYPE is refused before anything in it is looked at.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "UAchado.h"
#include "UNota.h"

namespace nfe {

enum class TTipoDocumento {
  nota,         // an NF-e (model 55), in nota
  cancelamento, // a cancellation event (procEventoNFe, tpEvento 110111), its note's key in chaveCancelada
  outroEvento,  // another event of a note (a correction letter...): listed, nothing to check; motivo says which
  ilegivel      // anything else: motivo says why, linha:coluna where (0 when it is about the whole document)
};

struct TDocumentoLido {
  TTipoDocumento tipo = TTipoDocumento::ilegivel;
  TNota nota;
  // Fields found outside their layout type ("Campo fora do formato do leiaute"), rule "leiaute".
  std::vector<TAchado> achadosLeitura;
  std::string chaveCancelada;
  std::string motivo; // Portuguese, one line
  int linha = 0;
  int coluna = 0;
};

// The largest document read (files and zip entries alike): 10 MB.
inline constexpr std::size_t maiorDocumento = 10u * 1024u * 1024u;

TDocumentoLido leDocumentoNFe(std::string_view bytes);

// Reads a number of the layout: nullopt when texto is not of the type. The layout's own patterns: 13v2 takes "0",
// "0.00", "1234" or "1234.56" (no decimals or exactly two), its optional form the same but zero; 3v2-4 takes "0",
// "18", "18.00", "4.0000" (no decimals or two to four), up to 999.9999. Cents for money, ten-thousandths for rates.
std::optional<std::int64_t> leNumeroLeiaute(std::string_view texto, TTipoNumero tipo);

} // namespace nfe
