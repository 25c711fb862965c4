// The bytes are checked first (UBytesXml), then parsed in place by pugixml, which is never asked for a DTD and never
// expands an entity of its own; the root element then says what the document is.
#include "ULeitorNFe.h"

#include <algorithm>
#include <array>
#include <new>

#include "UBytesXml.h"
#include "ULeituraXml.h"
#include "UMemoriaXml.h"

namespace nfe {
namespace {

using leitura::ilegivel;

// Text, CDATA and the five XML entities; no DOCTYPE, comments or processing instructions. A leaf's text is kept in
// its element (parse_embed_pcdata): half the nodes.
constexpr unsigned int opcoesLeitura =
    pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_wconv_attribute | pugi::parse_embed_pcdata;

std::string_view textoStatus(pugi::xml_parse_status status) {
  switch (status) {
  case pugi::status_out_of_memory:
    return "memória insuficiente";
  case pugi::status_unrecognized_tag:
    return "marcação desconhecida";
  case pugi::status_bad_pi:
    return "declaração ou instrução de processamento malformada";
  case pugi::status_bad_comment:
    return "comentário malformado";
  case pugi::status_bad_cdata:
    return "seção CDATA malformada";
  case pugi::status_bad_doctype:
    return "DOCTYPE malformado";
  case pugi::status_bad_pcdata:
    return "texto malformado";
  case pugi::status_bad_start_element:
    return "início de elemento malformado";
  case pugi::status_bad_attribute:
    return "atributo malformado";
  case pugi::status_bad_end_element:
    return "fim de elemento malformado";
  case pugi::status_end_element_mismatch:
    return "elemento não fechado, ou fechado fora de ordem";
  case pugi::status_no_document_element:
    return "sem elemento raiz";
  default:
    return "erro do leitor de XML";
  }
}

TDocumentoLido documentoIlegivel(std::string_view bytes, std::string motivo, std::optional<std::size_t> onde) {
  TDocumentoLido documento;
  documento.tipo = TTipoDocumento::ilegivel;
  documento.motivo = std::move(motivo);
  if (onde) {
    const TPosicaoTexto posicao = posicaoNoTexto(bytes, *onde);
    documento.linha = posicao.linha;
    documento.coluna = posicao.coluna;
  }
  return documento;
}

// The roots of the NF-e family that are read; any other root is another kind of document.
constexpr std::array<std::string_view, 5> raizesConhecidas{"nfeProc", "NFe", "procEventoNFe", "evento", "enviNFe"};

void leRaiz(const pugi::xml_document& arvore, TDocumentoLido& documento) {
  pugi::xml_node raiz;
  for (pugi::xml_node no = arvore.first_child(); no; no = no.next_sibling()) {
    if (no.type() == pugi::node_element) {
      if (raiz) {
        ilegivel("XML malformado: mais de um elemento raiz.", no);
      }
      raiz = no;
    }
  }
  const std::string_view nome = raiz.name();
  if (nome.find(':') != std::string_view::npos) {
    ilegivel("Elemento raiz com prefixo de namespace (" + leitura::resumo(nome) +
                 "): o leiaute da NF-e não usa prefixos.",
             raiz);
  }
  if (std::find(raizesConhecidas.begin(), raizesConhecidas.end(), nome) == raizesConhecidas.end()) {
    ilegivel("Não é uma NF-e: o elemento raiz é " + leitura::resumo(nome) + ".", raiz);
  }
  const std::string_view ns = leitura::atributoUnico(raiz, "xmlns").value();
  if (ns != leitura::namespaceNFe) {
    ilegivel((ns.empty() ? std::string("Sem namespace") : "Namespace errado (\"" + leitura::resumo(ns) + "\")") +
                 ": o da NF-e é " + std::string(leitura::namespaceNFe) + ".",
             raiz);
  }
  if (nome == "enviNFe") {
    // A batch is what was sent, not what was authorized: the SEFAZ answers each note with its nfeProc.
    ilegivel("Lote de envio à SEFAZ (enviNFe), não uma NF-e autorizada: confira o nfeProc de cada nota.", raiz);
  }
  if (nome == "NFe") {
    leitura::leNFe(raiz, documento);
  } else if (nome == "nfeProc") {
    leitura::leNFe(leitura::filhoUnico(raiz, "NFe", true), documento);
    if (const pugi::xml_node protocolo = leitura::filhoUnico(raiz, "protNFe", false)) {
      const pugi::xml_node info = leitura::filhoUnico(protocolo, "infProt", false);
      const std::string_view cStat = info.child_value("cStat");
      // Authorized (100), or authorized out of time (150), and for this very note.
      documento.nota.autorizada =
          (cStat == "100" || cStat == "150") && info.child_value("chNFe") == documento.nota.chave;
    }
  } else if (nome == "procEventoNFe") {
    leitura::leEvento(leitura::filhoUnico(raiz, "evento", true), leitura::filhoUnico(raiz, "retEvento", false),
                      documento);
  } else {
    leitura::leEvento(raiz, {}, documento);
  }
}

} // namespace

TDocumentoLido leDocumentoNFe(std::string_view bytes) {
  if (auto recusa = verificaBytesXml(bytes)) {
    return documentoIlegivel(bytes, std::move(recusa->motivo), recusa->deslocamento);
  }
  const std::size_t bom = tamanhoBom(bytes);
  leitura::usaMemoriaXml();
  try {
    std::string copia(bytes.substr(bom)); // parsed in place: the tree points into it
    pugi::xml_document arvore;
    const pugi::xml_parse_result lido =
        arvore.load_buffer_inplace(copia.data(), copia.size(), opcoesLeitura, pugi::encoding_utf8);
    if (!lido) {
      // Parsed in place, the last byte stands in for the end: an error there is a file cut short.
      const auto onde = static_cast<std::size_t>(lido.offset);
      if (onde + 1 >= copia.size() && lido.status != pugi::status_no_document_element) {
        return documentoIlegivel(bytes, "XML malformado: o arquivo acaba no meio do documento.", bytes.size());
      }
      return documentoIlegivel(bytes, "XML malformado: " + std::string(textoStatus(lido.status)) + ".", bom + onde);
    }
    if (auto recusa = verificaTextoDepoisDaRaiz(bytes)) {
      return documentoIlegivel(bytes, std::move(recusa->motivo), recusa->deslocamento);
    }
    TDocumentoLido documento;
    try {
      leRaiz(arvore, documento);
    } catch (const leitura::EDocumentoIlegivel& e) {
      // offset_debug points at the element's name, one past its '<'.
      const std::ptrdiff_t nome = e.onde ? e.onde.offset_debug() : -1;
      return documentoIlegivel(bytes, e.motivo,
                               nome > 0 ? std::optional<std::size_t>(bom + static_cast<std::size_t>(nome) - 1)
                                        : std::nullopt);
    }
    return documento;
  } catch (const std::bad_alloc&) {
    return documentoIlegivel(bytes, "Memória insuficiente para ler o documento.", std::nullopt);
  }
}

} // namespace nfe
