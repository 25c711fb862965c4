// What the reader checks on a document's bytes before the XML parser sees them: what a lenient parser would let
// through (bytes that are not UTF-8, a foreign encoding, an undeclared entity) or must never be handed (a DOCTYPE).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nfe {

struct TPosicaoTexto {
  int linha = 0;
  int coluna = 0;
};

// Line and column (in characters, from 1) of the byte at deslocamento; a BOM takes no column.
TPosicaoTexto posicaoNoTexto(std::string_view bytes, std::size_t deslocamento);

// Length of the UTF-8 BOM that starts bytes: 3, or 0 without one.
std::size_t tamanhoBom(std::string_view bytes);

struct TRecusaBytes {
  std::string motivo;
  std::optional<std::size_t> deslocamento; // where it was found; nullopt when it is about the whole document
};

// The first reason these bytes cannot be an NF-e document, or nullopt when the parser may have them.
std::optional<TRecusaBytes> verificaBytesXml(std::string_view bytes);

// Text after the root element, which the parser skips without a word. Asked once the parser has read the whole
// document: in a file cut short, what follows the last '>' is the cut, not text after the root.
std::optional<TRecusaBytes> verificaTextoDepoisDaRaiz(std::string_view bytes);

} // namespace nfe
