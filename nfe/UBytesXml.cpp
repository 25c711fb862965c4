#include "UBytesXml.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "ULeitorNFe.h"

namespace nfe {
namespace {

// [start, end) of a comment or a CDATA section: their text is not markup, so '&' and "<!" mean nothing there.
using TTrecho = std::pair<std::size_t, std::size_t>;

constexpr auto npos = std::string_view::npos;

bool espaco(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

char minuscula(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool comecaSemCaixa(std::string_view texto, std::string_view prefixo) {
  return texto.size() >= prefixo.size() && std::equal(prefixo.begin(), prefixo.end(), texto.begin(),
                                                      [](char a, char b) { return minuscula(a) == minuscula(b); });
}

std::string hexadecimal(unsigned char c) {
  constexpr const char* digitos = "0123456789ABCDEF";
  return {'0', 'x', digitos[c >> 4], digitos[c & 15]};
}

// A piece of the document quoted in a message: printable ASCII only, and short.
std::string trechoLegivel(std::string_view texto) {
  constexpr std::size_t maior = 30;
  std::string trecho;
  for (const char c : texto.substr(0, maior)) {
    trecho += c >= 0x20 && c < 0x7f ? c : '?';
  }
  if (texto.size() > maior) {
    trecho += "...";
  }
  return trecho;
}

TRecusaBytes recusa(std::string motivo, std::size_t onde) {
  return {std::move(motivo), onde};
}

// The XML declaration may name no encoding (then UTF-8) or UTF-8: the layout's, and the only one read here.
std::optional<TRecusaBytes> verificaDeclaracao(std::string_view bytes, std::size_t inicio) {
  const std::string_view resto = bytes.substr(inicio);
  if (resto.size() < 6 || resto.substr(0, 5) != "<?xml" || !espaco(resto[5])) {
    return std::nullopt;
  }
  const std::string_view declaracao = resto.substr(0, resto.find("?>"));
  std::size_t i = declaracao.find("encoding");
  if (i == npos) {
    return std::nullopt;
  }
  i += 8;
  while (i < declaracao.size() && espaco(declaracao[i])) {
    ++i;
  }
  if (i >= declaracao.size() || declaracao[i] != '=') {
    return std::nullopt; // malformed: the parser says so
  }
  ++i;
  while (i < declaracao.size() && espaco(declaracao[i])) {
    ++i;
  }
  if (i >= declaracao.size() || (declaracao[i] != '"' && declaracao[i] != '\'')) {
    return std::nullopt;
  }
  const char aspa = declaracao[i++];
  const std::size_t fim = declaracao.find(aspa, i);
  const std::string_view valor = declaracao.substr(i, fim == npos ? npos : fim - i);
  if (valor.size() == 5 && comecaSemCaixa(valor, "utf-8")) {
    return std::nullopt;
  }
  return recusa("Codificação \"" + trechoLegivel(valor) + "\" declarada: arquivos de NF-e são UTF-8.", inicio + i);
}

// A DOCTYPE (and with it any entity) is refused wherever it stands outside a comment or CDATA, before any parser could
// look at what it declares. Collects the comments and CDATA sections on the way.
std::optional<TRecusaBytes> procuraDoctype(std::string_view bytes, std::vector<TTrecho>& brutos) {
  std::size_t pos = 1;
  std::size_t k;
  // By its '!', rare in a note, rather than by its '<', which opens every tag.
  while ((k = bytes.find('!', pos)) != npos) {
    if (bytes[k - 1] != '<') {
      pos = k + 1;
      continue;
    }
    --k;
    const std::string_view depois = bytes.substr(k + 2);
    if (comecaSemCaixa(depois, "DOCTYPE") || comecaSemCaixa(depois, "ENTITY")) {
      return recusa("Arquivos de NF-e não têm DOCTYPE.", k);
    }
    std::string_view fecho;
    std::size_t abertura = 0;
    if (depois.substr(0, 2) == "--") {
      fecho = "-->";
      abertura = 4;
    } else if (depois.substr(0, 7) == "[CDATA[") {
      fecho = "]]>";
      abertura = 9;
    } else {
      pos = k + 2; // the parser refuses whatever this is
      continue;
    }
    const std::size_t fim = bytes.find(fecho, k + abertura);
    pos = fim == npos ? bytes.size() : fim + fecho.size();
    brutos.emplace_back(k, pos);
  }
  return std::nullopt;
}

// UTF-8 as RFC 3629 has it (no overlong forms, no surrogates, nothing past U+10FFFF), and only characters XML 1.0
// allows: no control character but tab, line feed and carriage return, no U+FFFE or U+FFFF.
std::optional<TRecusaBytes> verificaUtf8(std::string_view bytes, std::size_t inicio) {
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t n = bytes.size();
  constexpr std::uint64_t uns = 0x0101010101010101ull;
  constexpr std::uint64_t altos = 0x8080808080808080ull;
  const auto invalido = [&](std::size_t i) {
    return recusa("Texto fora de UTF-8 (byte " + hexadecimal(b[i]) + "): arquivos de NF-e são UTF-8.", i);
  };
  std::size_t i = inicio;
  while (i < n) {
    if (i + 8 <= n) {
      std::uint64_t v;
      std::memcpy(&v, b + i, sizeof v);
      // Eight printable ASCII bytes at once: no high bit set and no byte below 0x20.
      if (((v | ((v - uns * 0x20) & ~v)) & altos) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = b[i];
    if (c < 0x80) {
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
        return recusa("Caractere de controle " + hexadecimal(c) + " não permitido em XML.", i);
      }
      ++i;
      continue;
    }
    std::size_t seguintes;
    unsigned char menor = 0x80;
    unsigned char maior = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      seguintes = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      seguintes = 2;
      menor = c == 0xE0 ? 0xA0 : 0x80; // E0 80..9F would be overlong
      maior = c == 0xED ? 0x9F : 0xBF; // ED A0..BF are the surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      seguintes = 3;
      menor = c == 0xF0 ? 0x90 : 0x80;
      maior = c == 0xF4 ? 0x8F : 0xBF; // past U+10FFFF
    } else {
      return invalido(i);
    }
    if (n - i <= seguintes || b[i + 1] < menor || b[i + 1] > maior) {
      return invalido(i);
    }
    for (std::size_t j = 2; j <= seguintes; ++j) {
      if ((b[i + j] & 0xC0) != 0x80) {
        return invalido(i);
      }
    }
    if (c == 0xEF && b[i + 1] == 0xBF && b[i + 2] >= 0xBE) {
      return recusa(
          b[i + 2] == 0xBE ? "Caractere U+FFFE não permitido em XML." : "Caractere U+FFFF não permitido em XML.", i);
    }
    i += seguintes + 1;
  }
  return std::nullopt;
}

// Nothing but markup may stand before the root element (the parser skips such text without a word).
std::optional<TRecusaBytes> verificaTextoAntesDaRaiz(std::string_view bytes, std::size_t inicio) {
  std::size_t primeiro = inicio;
  while (primeiro < bytes.size() && espaco(bytes[primeiro])) {
    ++primeiro;
  }
  if (bytes[primeiro] != '<') {
    if (bytes.find('<') == npos) {
      return TRecusaBytes{"Não é um documento XML.", std::nullopt};
    }
    return recusa("Texto antes do elemento raiz.", primeiro);
  }
  return std::nullopt;
}

bool caractereXml(std::uint32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

// A character reference's text after "&#": digits, or x and hex digits, naming a character XML allows.
bool referenciaDeCaractere(std::string_view texto) {
  const bool hexa = !texto.empty() && texto.front() == 'x';
  const std::string_view digitos = hexa ? texto.substr(1) : texto;
  if (digitos.empty()) {
    return false;
  }
  std::uint32_t valor = 0;
  for (const char c : digitos) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (hexa && minuscula(c) >= 'a' && minuscula(c) <= 'f') {
      d = minuscula(c) - 'a' + 10;
    } else {
      return false;
    }
    valor = valor * (hexa ? 16 : 10) + static_cast<std::uint32_t>(d);
    if (valor > 0x10FFFF) {
      return false;
    }
  }
  return caractereXml(valor);
}

bool caractereDeNome(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == ':' ||
         c == '.' || c == '-' || static_cast<unsigned char>(c) >= 0x80;
}

// Without a DOCTYPE only XML's five entities exist; the parser would leave any other reference in the text unread.
std::optional<TRecusaBytes> verificaReferencias(std::string_view bytes, const std::vector<TTrecho>& brutos) {
  constexpr std::size_t maiorReferencia = 40;
  std::size_t trecho = 0;
  std::size_t pos = 0;
  std::size_t k;
  while ((k = bytes.find('&', pos)) != npos) {
    while (trecho < brutos.size() && brutos[trecho].second <= k) {
      ++trecho;
    }
    if (trecho < brutos.size() && brutos[trecho].first <= k) {
      pos = brutos[trecho].second;
      continue;
    }
    const std::size_t fim = bytes.substr(k + 1, maiorReferencia).find(';');
    const std::string_view nome = fim == npos ? std::string_view{} : bytes.substr(k + 1, fim);
    if (nome.empty() || !std::all_of(nome.begin() + (nome.front() == '#'), nome.end(), caractereDeNome)) {
      return recusa("Caractere & solto: em XML escreve-se &amp;.", k);
    }
    if (nome.front() == '#') {
      if (!referenciaDeCaractere(nome.substr(1))) {
        return recusa("Referência de caractere inválida (&" + trechoLegivel(nome) + ";).", k);
      }
    } else if (nome != "amp" && nome != "lt" && nome != "gt" && nome != "quot" && nome != "apos") {
      return recusa("Referência a entidade não declarada (&" + trechoLegivel(nome) +
                        ";): arquivos de NF-e não têm entidades.",
                    k);
    }
    pos = k + 1 + fim + 1;
  }
  return std::nullopt;
}

} // namespace

std::optional<TRecusaBytes> verificaTextoDepoisDaRaiz(std::string_view bytes) {
  std::size_t depois = bytes.rfind('>');
  depois = depois == npos ? 0 : depois + 1;
  while (depois < bytes.size() && espaco(bytes[depois])) {
    ++depois;
  }
  if (depois < bytes.size()) {
    return recusa("Texto depois do elemento raiz.", depois);
  }
  return std::nullopt;
}

std::size_t tamanhoBom(std::string_view bytes) {
  return bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
}

TPosicaoTexto posicaoNoTexto(std::string_view bytes, std::size_t deslocamento) {
  deslocamento = std::min(deslocamento, bytes.size());
  const std::size_t bom = tamanhoBom(bytes);
  TPosicaoTexto posicao{1, 1};
  std::size_t inicioLinha = std::min(bom, deslocamento);
  for (std::size_t i = 0; i < deslocamento; ++i) {
    // A line ends at LF, CR LF or a CR alone, as XML reads line ends.
    if (bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n'))) {
      ++posicao.linha;
      inicioLinha = i + 1;
    }
  }
  for (std::size_t i = inicioLinha; i < deslocamento; ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) {
      ++posicao.coluna;
    }
  }
  return posicao;
}

std::optional<TRecusaBytes> verificaBytesXml(std::string_view bytes) {
  if (bytes.empty()) {
    return TRecusaBytes{"Arquivo vazio.", std::nullopt};
  }
  if (bytes.size() > maiorDocumento) {
    return TRecusaBytes{"Arquivo maior que 10 MB.", std::nullopt};
  }
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF" ||
      bytes.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)) {
    return recusa("Arquivo em UTF-16 ou UTF-32: arquivos de NF-e são UTF-8.", 0);
  }
  const std::size_t bom = tamanhoBom(bytes);
  if (std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(bom), bytes.end(), espaco)) {
    return TRecusaBytes{"Arquivo vazio.", std::nullopt};
  }
  std::vector<TTrecho> brutos;
  if (auto r = verificaDeclaracao(bytes, bom)) {
    return r;
  }
  if (auto r = procuraDoctype(bytes, brutos)) {
    return r;
  }
  if (auto r = verificaUtf8(bytes, bom)) {
    return r;
  }
  if (auto r = verificaTextoAntesDaRaiz(bytes, bom)) {
    return r;
  }
  return verificaReferencias(bytes, brutos);
}

} // namespace nfe
