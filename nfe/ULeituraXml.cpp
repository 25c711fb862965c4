#include "ULeituraXml.h"

#include <algorithm>
#include <cstring>

namespace nfe::leitura {

void ilegivel(std::string motivo, pugi::xml_node onde) {
  throw EDocumentoIlegivel{std::move(motivo), onde};
}

void confereElemento(pugi::xml_node no) {
  // A nested xmlns="..." puts the element and all below it in another namespace: not the NF-e's field any more.
  for (pugi::xml_attribute a = no.first_attribute(); a; a = a.next_attribute()) {
    if (std::strcmp(a.name(), "xmlns") == 0 && a.value() != namespaceNFe) {
      ilegivel("Namespace errado em " + resumo(no.name()) + " (\"" + resumo(a.value()) + "\"): o da NF-e é " +
                   std::string(namespaceNFe) + ".",
               no);
    }
  }
}

pugi::xml_node filhoUnico(pugi::xml_node pai, const char* nome, bool exigido) {
  pugi::xml_node achado;
  for (pugi::xml_node filho = pai.child(nome); filho; filho = filho.next_sibling(nome)) {
    if (achado) {
      ilegivel(std::string(nome) + " repetido em " + resumo(pai.name()) + ".", filho);
    }
    achado = filho;
  }
  if (!achado && exigido) {
    ilegivel(resumo(pai.name()) + " sem " + nome + ".", pai);
  }
  if (achado) {
    confereElemento(achado);
  }
  return achado;
}

pugi::xml_attribute atributoUnico(pugi::xml_node no, const char* nome) {
  pugi::xml_attribute achado;
  for (pugi::xml_attribute a = no.first_attribute(); a; a = a.next_attribute()) {
    if (std::strcmp(a.name(), nome) == 0) {
      if (achado) {
        ilegivel("XML malformado: atributo " + std::string(nome) + " repetido em " + resumo(no.name()) + ".", no);
      }
      achado = a;
    }
  }
  return achado;
}

std::string_view textoDe(pugi::xml_node no, std::string& guarda) {
  // Parsed with parse_embed_pcdata: a plain leaf keeps its text in the element itself, and has no children.
  if (!no.first_child()) {
    return no.value();
  }
  guarda = no.value();
  for (pugi::xml_node filho = no.first_child(); filho; filho = filho.next_sibling()) {
    if (filho.type() == pugi::node_pcdata || filho.type() == pugi::node_cdata) {
      guarda += filho.value();
    }
  }
  return guarda;
}

std::string resumo(std::string_view texto) {
  constexpr std::size_t maior = 60;
  if (texto.size() <= maior) {
    return std::string(texto);
  }
  std::size_t corte = maior;
  while (corte > 0 && (static_cast<unsigned char>(texto[corte]) & 0xC0) == 0x80) {
    --corte; // the bytes were checked as UTF-8: back to the start of a character
  }
  return std::string(texto.substr(0, corte)) + "…";
}

bool digitos(std::string_view texto, std::size_t quantos) {
  return texto.size() == quantos &&
         std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace nfe::leitura
