// The reader's pieces over the parsed tree, shared by the reading of a note and of an event. pugixml stays inside the
// nfe library: only the reader's own sources include this header.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "ULeitorNFe.h"

namespace nfe::leitura {

inline constexpr std::string_view namespaceNFe = "http://www.portalfiscal.inf.br/nfe";

// Thrown while reading a document that cannot be read; leDocumentoNFe gives motivo and where onde stands.
struct EDocumentoIlegivel {
  std::string motivo;
  pugi::xml_node onde;
};

[[noreturn]] void ilegivel(std::string motivo, pugi::xml_node onde);

// An element of the NF-e's namespace: refused when it declares another default namespace.
void confereElemento(pugi::xml_node no);

// The one child element named nome (checked as above); an empty node when there is none and it is not exigido.
pugi::xml_node filhoUnico(pugi::xml_node pai, const char* nome, bool exigido);

// The attribute nome, refused when written twice; an empty attribute when absent.
pugi::xml_attribute atributoUnico(pugi::xml_node no, const char* nome);

// The text of a leaf element; pieces split by a comment or a CDATA section are joined in guarda.
std::string_view textoDe(pugi::xml_node no, std::string& guarda);

// A text as a message or a finding quotes it: at most 60 bytes, cut on a character.
std::string resumo(std::string_view texto);

bool digitos(std::string_view texto, std::size_t quantos);

void leNFe(pugi::xml_node nfe, TDocumentoLido& documento);
// retorno is the SEFAZ's registration (retEvento), empty for an event alone.
void leEvento(pugi::xml_node evento, pugi::xml_node retorno, TDocumentoLido& documento);

} // namespace nfe::leitura
