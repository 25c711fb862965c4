// One note's fields from its infNFe: each field the checker uses, read once, numbers by their layout type; a field
// outside its type is a finding of the reader. The rest of the note (signature, payment, transport...) is not read.
#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <variant>

#include "ULeituraXml.h"

namespace nfe::leitura {
namespace {

// The layout's maxOccurs of det and of NFref.
constexpr std::size_t maiorNumeroItens = 990;
constexpr std::size_t maiorNumeroReferencias = 500;

struct TCampo {
  const char* tag;
  std::variant<std::string*, TCodigo*, TNumeroLido*> destino;
  TTipoNumero tipo = TTipoNumero::valor1302;
  int maiorCodigo = 99; // a code is one digit up to 9, else two
};

std::optional<int> leCodigo(std::string_view texto, int maior) {
  const std::size_t tamanho = maior < 10 ? 1 : 2;
  if (texto.empty() || texto.size() > tamanho || !digitos(texto, texto.size())) {
    return std::nullopt;
  }
  const int valor = texto.size() == 1 ? texto[0] - '0' : (texto[0] - '0') * 10 + (texto[1] - '0');
  return valor <= maior ? std::optional<int>(valor) : std::nullopt;
}

int diasDoMes(int ano, int mes) {
  constexpr std::array<int, 12> dias{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return mes == 2 && ano % 4 == 0 && (ano % 100 != 0 || ano % 400 == 0) ? 29 : dias[static_cast<std::size_t>(mes - 1)];
}

// TDateTimeUTC: AAAA-MM-DDThh:mm:ss and the zone in whole hours, -11:00 to +12:00, a year of this century.
std::optional<TData> leDataHora(std::string_view t) {
  if (t.size() != 25 || t[4] != '-' || t[7] != '-' || t[10] != 'T' || t[13] != ':' || t[16] != ':' ||
      (t[19] != '-' && t[19] != '+') || t[22] != ':' || t.substr(23) != "00") {
    return std::nullopt;
  }
  const auto numero = [&](std::size_t inicio, std::size_t tamanho) {
    const std::string_view parte = t.substr(inicio, tamanho);
    int valor = 0;
    for (const char c : parte) {
      valor = valor * 10 + (c - '0');
    }
    return digitos(parte, tamanho) ? valor : -1;
  };
  const TData data{numero(0, 4), numero(5, 2), numero(8, 2)};
  const int fuso = numero(20, 2);
  if (data.ano < 2000 || data.ano > 2099 || data.mes < 1 || data.mes > 12 || data.dia < 1 ||
      data.dia > diasDoMes(data.ano, data.mes) || numero(11, 2) < 0 || numero(11, 2) > 23 || numero(14, 2) < 0 ||
      numero(14, 2) > 59 || numero(17, 2) < 0 || numero(17, 2) > 59 || fuso < 0 || fuso > 12 ||
      (fuso == 12 && t[19] != '+')) {
    return std::nullopt;
  }
  return data;
}

// det/@nItem: 1 to 990.
std::optional<int> leNumeroItem(std::string_view texto) {
  if (texto.empty() || texto.size() > 3 || texto.front() == '0' || !digitos(texto, texto.size())) {
    return std::nullopt;
  }
  int valor = 0;
  for (const char c : texto) {
    valor = valor * 10 + (c - '0');
  }
  return valor <= 990 ? std::optional<int>(valor) : std::nullopt;
}

class TLeitorNota {
public:
  explicit TLeitorNota(TDocumentoLido& documento) : documento_(documento), nota_(documento.nota) {}
  void le(pugi::xml_node infNFe);

private:
  TDocumentoLido& documento_;
  TNota& nota_;
  std::string guarda_;

  void foraDoFormato(int nItem, const char* campo, std::string_view texto);
  // The leaves of grupo named in campos, each once; any other child element goes to outro. Returns which were found.
  template <typename F>
  std::uint32_t leGrupo(pugi::xml_node grupo, std::span<const TCampo> campos, int nItem, F&& outro);
  std::uint32_t leGrupo(pugi::xml_node grupo, std::span<const TCampo> campos, int nItem) {
    return leGrupo(grupo, campos, nItem, [](pugi::xml_node) {});
  }
  void leCampo(pugi::xml_node no, const TCampo& campo, int nItem);

  void leIde(pugi::xml_node ide);
  void leEmitente(pugi::xml_node emit);
  void leDestinatario(pugi::xml_node dest);
  void leItem(pugi::xml_node det);
  void leImposto(pugi::xml_node imposto, TItemNota& item);
  void leIcms(pugi::xml_node icms, TItemNota& item);
  void leTotal(pugi::xml_node total);
};

// A group that the layout has once where it stands: a second one makes the note unreadable.
void marcaUnico(std::uint32_t& vistos, int bit, pugi::xml_node no, int nItem) {
  if (vistos & (1u << bit)) {
    ilegivel("Grupo " + std::string(no.name()) + " repetido" + (nItem ? " no item " + std::to_string(nItem) : "") + ".",
             no);
  }
  vistos |= 1u << bit;
  confereElemento(no);
}

void TLeitorNota::foraDoFormato(int nItem, const char* campo, std::string_view texto) {
  TAchado achado;
  achado.nItem = nItem;
  achado.regra = "leiaute";
  achado.campo = campo;
  achado.encontrado = resumo(texto);
  achado.mensagem = "Campo fora do formato do leiaute";
  achado.severidade = TSeveridade::rejeicao;
  documento_.achadosLeitura.push_back(std::move(achado));
}

template <typename F>
std::uint32_t TLeitorNota::leGrupo(pugi::xml_node grupo, std::span<const TCampo> campos, int nItem, F&& outro) {
  std::uint32_t vistos = 0;
  for (pugi::xml_node filho = grupo.first_child(); filho; filho = filho.next_sibling()) {
    if (filho.type() != pugi::node_element) {
      continue;
    }
    const char* nome = filho.name();
    std::size_t i = 0;
    while (i < campos.size() && (campos[i].tag[0] != nome[0] || std::strcmp(campos[i].tag, nome) != 0)) {
      ++i;
    }
    if (i == campos.size()) {
      outro(filho);
      continue;
    }
    if (vistos & (1u << i)) {
      ilegivel("Campo " + std::string(nome) + " repetido" + (nItem ? " no item " + std::to_string(nItem) : "") + ".",
               filho);
    }
    vistos |= 1u << i;
    confereElemento(filho);
    leCampo(filho, campos[i], nItem);
  }
  return vistos;
}

void TLeitorNota::leCampo(pugi::xml_node no, const TCampo& campo, int nItem) {
  const std::string_view texto = textoDe(no, guarda_);
  if (auto* destino = std::get_if<std::string*>(&campo.destino)) {
    (*destino)->assign(texto);
  } else if (auto* codigo = std::get_if<TCodigo*>(&campo.destino)) {
    **codigo = leCodigo(texto, campo.maiorCodigo);
    if (!**codigo) {
      foraDoFormato(nItem, campo.tag, texto);
    }
  } else {
    TNumeroLido& numero = **std::get_if<TNumeroLido*>(&campo.destino);
    numero.presente = true;
    numero.valor = leNumeroLeiaute(texto, campo.tipo);
    numero.texto = numero.valor ? std::string(texto) : resumo(texto);
    if (!numero.valor) {
      foraDoFormato(nItem, campo.tag, texto);
    }
  }
}

void TLeitorNota::le(pugi::xml_node infNFe) {
  // The layout's bound, checked before anything is kept: a hostile file of empty items would otherwise hold
  // gigabytes of them.
  std::size_t itens = 0;
  for (pugi::xml_node det = infNFe.child("det"); det; det = det.next_sibling("det")) {
    if (++itens > maiorNumeroItens) {
      ilegivel("NF-e com mais de 990 itens (det): o leiaute admite 990.", det);
    }
  }
  nota_.itens.reserve(itens);
  std::uint32_t grupos = 0;
  bool temIde = false;
  for (pugi::xml_node filho = infNFe.first_child(); filho; filho = filho.next_sibling()) {
    const char* nome = filho.name();
    if (filho.type() != pugi::node_element) {
      continue;
    }
    if (std::strcmp(nome, "det") == 0) {
      leItem(filho);
    } else if (std::strcmp(nome, "ide") == 0) {
      marcaUnico(grupos, 0, filho, 0);
      leIde(filho);
      temIde = true;
    } else if (std::strcmp(nome, "emit") == 0) {
      marcaUnico(grupos, 1, filho, 0);
      leEmitente(filho);
    } else if (std::strcmp(nome, "dest") == 0) {
      marcaUnico(grupos, 2, filho, 0);
      leDestinatario(filho);
    } else if (std::strcmp(nome, "entrega") == 0) {
      marcaUnico(grupos, 3, filho, 0);
      leGrupo(filho, std::array{TCampo{"UF", &nota_.ufEntrega}}, 0);
    } else if (std::strcmp(nome, "total") == 0) {
      marcaUnico(grupos, 4, filho, 0);
      leTotal(filho);
    } else if (std::strcmp(nome, "infAdic") == 0) {
      marcaUnico(grupos, 5, filho, 0);
      leGrupo(filho, std::array{TCampo{"infCpl", &nota_.infCpl}}, 0);
    }
  }
  if (!temIde) {
    ilegivel("NF-e sem o grupo ide.", infNFe);
  }
  if (nota_.itens.empty()) {
    ilegivel("NF-e sem itens (det).", infNFe);
  }
}

void TLeitorNota::leIde(pugi::xml_node ide) {
  const std::array campos{
      TCampo{"serie", &nota_.serie},       TCampo{"nNF", &nota_.nNF},       TCampo{"dhEmi", &nota_.dhEmi},
      TCampo{"tpNF", &nota_.tpNF},         TCampo{"idDest", &nota_.idDest}, TCampo{"finNFe", &nota_.finNFe},
      TCampo{"indFinal", &nota_.indFinal},
  };
  pugi::xml_node modelo;
  std::size_t referencias = 0;
  const std::uint32_t vistos = leGrupo(ide, campos, 0, [&](pugi::xml_node filho) {
    if (std::strcmp(filho.name(), "NFref") == 0) {
      confereElemento(filho);
      if (++referencias > maiorNumeroReferencias) {
        ilegivel("NF-e com mais de 500 notas referenciadas (NFref): o leiaute admite 500.", filho);
      }
      if (const pugi::xml_node ref = filhoUnico(filho, "refNFe", false)) {
        const std::string_view texto = textoDe(ref, guarda_);
        if (digitos(texto, 44)) {
          nota_.refNFe.emplace_back(texto);
        } else {
          foraDoFormato(0, "refNFe", texto);
        }
      }
    } else if (std::strcmp(filho.name(), "mod") == 0) {
      if (modelo) {
        ilegivel("Campo mod repetido.", filho);
      }
      confereElemento(filho);
      modelo = filho;
    }
  });
  // The model decides whether the note is read at all, so it is a reason, not a finding.
  const std::string_view mod = modelo ? textoDe(modelo, guarda_) : std::string_view{};
  if (mod == "65") {
    ilegivel("NFC-e (modelo 65) não é conferida: a venda presencial ao consumidor não tem DIFAL.", modelo);
  }
  if (mod != "55") {
    ilegivel(modelo ? "Modelo " + resumo(mod) + " não é de NF-e (55)." : std::string("NF-e sem o modelo (ide/mod)."),
             modelo ? modelo : ide);
  }
  nota_.modelo = 55;
  if (vistos & (1u << 2)) {
    if (const auto data = leDataHora(nota_.dhEmi)) {
      nota_.emissao = *data;
    } else {
      foraDoFormato(0, "dhEmi", nota_.dhEmi);
    }
  }
}

void TLeitorNota::leEmitente(pugi::xml_node emit) {
  std::uint32_t grupos = 0;
  leGrupo(emit, std::array{TCampo{"CRT", &nota_.crt}}, 0, [&](pugi::xml_node filho) {
    if (std::strcmp(filho.name(), "enderEmit") == 0) {
      marcaUnico(grupos, 0, filho, 0);
      leGrupo(filho, std::array{TCampo{"UF", &nota_.ufEmitente}}, 0);
    }
  });
}

void TLeitorNota::leDestinatario(pugi::xml_node dest) {
  std::uint32_t grupos = 0;
  leGrupo(dest, std::array{TCampo{"indIEDest", &nota_.indIEDest}}, 0, [&](pugi::xml_node filho) {
    if (std::strcmp(filho.name(), "enderDest") == 0) {
      marcaUnico(grupos, 0, filho, 0);
      leGrupo(filho, std::array{TCampo{"UF", &nota_.ufDestinatario}}, 0);
    }
  });
}

void TLeitorNota::leItem(pugi::xml_node det) {
  confereElemento(det);
  TItemNota& item = nota_.itens.emplace_back();
  const int ordem = static_cast<int>(nota_.itens.size());
  const pugi::xml_attribute atributo = atributoUnico(det, "nItem");
  const auto numero = leNumeroItem(atributo.value());
  // Findings need an item number: an unreadable nItem is reported, and the item keeps its place in the note.
  item.nItem = numero.value_or(ordem);
  if (!numero) {
    foraDoFormato(item.nItem, "nItem", atributo.value());
  }
  std::uint32_t grupos = 0;
  for (pugi::xml_node filho = det.first_child(); filho; filho = filho.next_sibling()) {
    if (filho.type() != pugi::node_element) {
      continue;
    }
    if (std::strcmp(filho.name(), "prod") == 0) {
      marcaUnico(grupos, 0, filho, item.nItem);
      const std::array campos{
          TCampo{"cProd", &item.cProd},
          TCampo{"xProd", &item.xProd},
          TCampo{"CFOP", &item.CFOP},
          TCampo{"vProd", &item.vProd, TTipoNumero::valor1302},
          TCampo{"vFrete", &item.vFrete, TTipoNumero::valor1302Opc},
          TCampo{"vSeg", &item.vSeg, TTipoNumero::valor1302Opc},
          TCampo{"vDesc", &item.vDesc, TTipoNumero::valor1302Opc},
          TCampo{"vOutro", &item.vOutro, TTipoNumero::valor1302Opc},
      };
      leGrupo(filho, campos, item.nItem);
    } else if (std::strcmp(filho.name(), "imposto") == 0) {
      marcaUnico(grupos, 1, filho, item.nItem);
      leImposto(filho, item);
    }
  }
}

void TLeitorNota::leImposto(pugi::xml_node imposto, TItemNota& item) {
  std::uint32_t grupos = 0;
  for (pugi::xml_node filho = imposto.first_child(); filho; filho = filho.next_sibling()) {
    if (filho.type() != pugi::node_element) {
      continue;
    }
    const char* nome = filho.name();
    if (std::strcmp(nome, "ICMS") == 0) {
      marcaUnico(grupos, 0, filho, item.nItem);
      leIcms(filho, item);
    } else if (std::strcmp(nome, "IPI") == 0) {
      marcaUnico(grupos, 1, filho, item.nItem);
      if (const pugi::xml_node tributado = filhoUnico(filho, "IPITrib", false)) {
        leGrupo(tributado, std::array{TCampo{"vIPI", &item.vIPI}}, item.nItem);
      }
    } else if (std::strcmp(nome, "ICMSUFDest") == 0) {
      marcaUnico(grupos, 2, filho, item.nItem);
      TGrupoDifal& g = item.difal;
      g.presente = true;
      const std::array campos{
          TCampo{"vBCUFDest", &g.vBCUFDest, TTipoNumero::valor1302},
          TCampo{"vBCFCPUFDest", &g.vBCFCPUFDest, TTipoNumero::valor1302},
          TCampo{"pFCPUFDest", &g.pFCPUFDest, TTipoNumero::percentual0302a04},
          TCampo{"pICMSUFDest", &g.pICMSUFDest, TTipoNumero::percentual0302a04},
          TCampo{"pICMSInter", &g.pICMSInter, TTipoNumero::percentualInterestadual},
          TCampo{"pICMSInterPart", &g.pICMSInterPart, TTipoNumero::percentual0302a04},
          TCampo{"vFCPUFDest", &g.vFCPUFDest, TTipoNumero::valor1302},
          TCampo{"vICMSUFDest", &g.vICMSUFDest, TTipoNumero::valor1302},
          TCampo{"vICMSUFRemet", &g.vICMSUFRemet, TTipoNumero::valor1302},
      };
      leGrupo(filho, campos, item.nItem);
    }
  }
}

// ICMS holds one group of its own (ICMS00, ICMS20... ICMSSN101...): its origin and its CST, or CSOSN under the
// Simples Nacional.
void TLeitorNota::leIcms(pugi::xml_node icms, TItemNota& item) {
  pugi::xml_node grupo;
  for (pugi::xml_node filho = icms.first_child(); filho; filho = filho.next_sibling()) {
    if (filho.type() != pugi::node_element) {
      continue;
    }
    if (grupo) {
      ilegivel("Mais de um grupo de ICMS no item " + std::to_string(item.nItem) + ".", filho);
    }
    grupo = filho;
  }
  if (!grupo) {
    return;
  }
  confereElemento(grupo);
  std::string cst;
  std::string csosn;
  TCampo origem{"orig", &item.orig};
  origem.maiorCodigo = 8;
  const std::uint32_t vistos =
      leGrupo(grupo, std::array{origem, TCampo{"CST", &cst}, TCampo{"CSOSN", &csosn}}, item.nItem);
  item.simplesNacional = (vistos & 4u) && !(vistos & 2u);
  item.cst = item.simplesNacional ? std::move(csosn) : std::move(cst);
}

void TLeitorNota::leTotal(pugi::xml_node total) {
  const pugi::xml_node icmsTot = filhoUnico(total, "ICMSTot", false);
  if (!icmsTot) {
    return;
  }
  TTotaisNota& t = nota_.totais;
  t.presente = true;
  const std::array campos{
      TCampo{"vProd", &t.vProd},
      TCampo{"vFrete", &t.vFrete},
      TCampo{"vSeg", &t.vSeg},
      TCampo{"vOutro", &t.vOutro},
      TCampo{"vDesc", &t.vDesc},
      TCampo{"vIPI", &t.vIPI},
      TCampo{"vFCPUFDest", &t.vFCPUFDest},
      TCampo{"vICMSUFDest", &t.vICMSUFDest},
      TCampo{"vICMSUFRemet", &t.vICMSUFRemet},
      TCampo{"vNF", &t.vNF},
  };
  leGrupo(icmsTot, campos, 0);
}

} // namespace

void leNFe(pugi::xml_node nfe, TDocumentoLido& documento) {
  const pugi::xml_node infNFe = filhoUnico(nfe, "infNFe", true);
  const pugi::xml_attribute versao = atributoUnico(infNFe, "versao");
  const std::string_view textoVersao = versao.value();
  if (!versao) {
    ilegivel("NF-e sem a versão do leiaute (infNFe/@versao).", infNFe);
  }
  // 3.10 has every field read here where 4.00 has it (vBCFCPUFDest came with 4.00); older layouts had no DIFAL group.
  if (textoVersao != "4.00" && textoVersao != "3.10") {
    ilegivel("Leiaute " + resumo(textoVersao) + " da NF-e não é lido: só 4.00 e 3.10.", infNFe);
  }
  const pugi::xml_attribute id = atributoUnico(infNFe, "Id");
  const std::string_view textoId = id.value();
  if (!id) {
    ilegivel("NF-e sem a chave de acesso (infNFe/@Id).", infNFe);
  }
  if (textoId.substr(0, 3) != "NFe" || !digitos(textoId.substr(3), 44)) {
    ilegivel("Chave de acesso fora do formato (infNFe/@Id \"" + resumo(textoId) + "\"): NFe e 44 algarismos.", infNFe);
  }
  documento.nota.chave = textoId.substr(3);
  documento.nota.versao = textoVersao;
  TLeitorNota(documento).le(infNFe);
  documento.tipo = TTipoDocumento::nota;
}

} // namespace nfe::leitura
