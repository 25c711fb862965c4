// The NF-e generator: notes of layout 4.00 written from a table of cases, for the checker's fixtures, tests and
// benchmarks. Written by the project from the layout's documentation; no note of anyone else is copied.
#pragma once

#include <string>
#include <vector>

#include "UCasoNFe.h"
#include "UNotaGerada.h"

namespace gerador {

// A file to write: a plain file, or an entry of a zip.
struct TDocumentoGerado {
  std::string caminho; // relative, '/' between folders: "porFora1Item.xml", "0003/3525...-nfe.xml"
  std::string zip;     // "" for a plain file, else the zip's own relative path ("notas-2025-10.zip")
  std::string conteudo;
};

struct TCasoGerado {
  TNotaGerada nota;
  std::string xml;
  std::string xmlCancelamento; // "" unless the case is cancelled
};

// The case's note (its seed is its name, so a case always gives the same bytes) and its cancellation event.
TCasoGerado geraCaso(const TCaso& caso);
TCasoGerado geraCaso(const TCaso& caso, std::uint64_t semente);

// The named cases as `geraNFe casos` writes them: <nome>.xml and <nome>-cancelamento.xml, inside their zip (under a
// folder of the month, as a monthly download holds them) when the case has one; and casos.csv listing them.
std::vector<TDocumentoGerado> documentosDosCasos();

} // namespace gerador
