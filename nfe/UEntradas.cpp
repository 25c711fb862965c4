#include "UEntradas.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "ULeitorNFe.h"
#include "UOrdemNomes.h"
#include "UPercursoEntradas.h"

namespace fs = std::filesystem;

namespace nfe {

namespace {

// Deeper than any real tree of notes; it also ends a loop through a link the system reports as a plain folder.
constexpr int maiorProfundidade = 40;

// The length of the well-formed UTF-8 sequence at the start of texto (no overlong forms, no surrogates, nothing past
// U+10FFFF), or 0; its code point in c.
std::size_t sequenciaUtf8(std::string_view texto, char32_t& c) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(texto[i]); };
  const unsigned char b0 = byte(0);
  std::size_t tamanho = 0;
  char32_t minimo = 0;
  if (b0 < 0x80) {
    c = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    tamanho = 2, c = b0 & 0x1F, minimo = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    tamanho = 3, c = b0 & 0x0F, minimo = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    tamanho = 4, c = b0 & 0x07, minimo = 0x10000;
  } else {
    return 0;
  }
  if (texto.size() < tamanho)
    return 0;
  for (std::size_t i = 1; i < tamanho; ++i) {
    if ((byte(i) & 0xC0) != 0x80)
      return 0;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  if (c < minimo || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    return 0;
  return tamanho;
}

// "12,3 MB", up to the next tenth (a file just past the limit is not "10,0 MB").
std::string textoMegabytes(std::uintmax_t bytes) {
  constexpr std::uintmax_t mega = 1024 * 1024;
  const std::uintmax_t decimos = (bytes * 10 + mega - 1) / mega;
  return std::to_string(decimos / 10) + "," + std::to_string(decimos % 10) + " MB";
}

// Reads at most `ate` bytes of a plain file; inteiro: the whole file, refused past 10 MB even when it grew after its
// size was taken.
TLeituraEntrada leArquivo(const fs::path& arquivo, std::size_t ate, bool inteiro) {
  // One look at the file: its size, and whether it is a plain file at all (opening a pipe would wait forever).
  std::error_code erro;
  const std::uintmax_t tamanho = fs::file_size(arquivo, erro);
  if (erro == std::errc::not_supported || erro == std::errc::is_a_directory)
    return {false, {}, naoEhArquivoComum};
  if (erro)
    return {false, {}, motivoDoErro(erro, "Arquivo")};
  if (tamanho > maiorDocumento)
    return {false, {}, "Arquivo com mais de 10 MB (" + textoMegabytes(tamanho) + "): não é lido."};

  errno = 0;
  std::ifstream entrada(arquivo, std::ios::binary);
  if (!entrada) {
    const int erroAbertura = errno;
    if (erroAbertura != 0)
      return {false, {}, motivoDoErro(std::error_code(erroAbertura, std::generic_category()), "Arquivo")};
    return {false, {}, "Arquivo: não pôde ser aberto."};
  }
  const std::size_t limite = inteiro ? maiorDocumento + 1 : std::min(ate, maiorDocumento + 1);
  TLeituraEntrada leitura;
  leitura.bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(tamanho, limite)));
  entrada.read(leitura.bytes.data(), static_cast<std::streamsize>(leitura.bytes.size()));
  leitura.bytes.resize(static_cast<std::size_t>(entrada.gcount()));
  // The file may have grown since its size was taken.
  char resto[4096];
  while (leitura.bytes.size() < limite && entrada) {
    entrada.read(resto, static_cast<std::streamsize>(std::min(sizeof resto, limite - leitura.bytes.size())));
    leitura.bytes.append(resto, static_cast<std::size_t>(entrada.gcount()));
  }
  if (entrada.bad())
    return {false, {}, "Arquivo: erro ao ler do disco."};
  if (leitura.bytes.size() > maiorDocumento)
    return {false, {}, "Arquivo com mais de 10 MB: não é lido."};
  leitura.lida = true;
  return leitura;
}

class TLeitorArquivo final : public TLeitorEntrada {
public:
  explicit TLeitorArquivo(const fs::path& arquivo) : arquivo_(arquivo) {}
  TLeituraEntrada leInicio(std::size_t ate) override { return leArquivo(arquivo_, ate, false); }
  TLeituraEntrada leTudo() override { return leArquivo(arquivo_, maiorDocumento, true); }

private:
  const fs::path& arquivo_;
};

bool visitaRecusa(const fs::path& caminho, std::string motivo, const TVisitaDocumento& visita) {
  TLeitorRecusa leitor(std::move(motivo));
  return visita(TEntrada{caminho, {}}, leitor);
}

bool visitaArquivo(const fs::path& arquivo, const TVisitaDocumento& visita) {
  if (terminaEm<fs::path::value_type>(arquivo.filename().native(), ".zip"))
    return percorreZip(arquivo, visita);
  TLeitorArquivo leitor(arquivo);
  return visita(TEntrada{arquivo, {}}, leitor);
}

enum class TTipoItemPasta { pasta, documento, linkPasta };

struct TItemPasta {
  fs::path::string_type nome;
  std::size_t ordem = 0;
  TTipoItemPasta tipo = TTipoItemPasta::documento;
};

// What the walk of a tree needs at every level.
struct TPercurso {
  const TVisitaDocumento& visita;
  const std::function<bool()>& parar;
  bool interrompido() const { return parar && parar(); }
};

bool percorrePasta(const fs::path& pasta, int profundidade, const TPercurso& percurso);

// Lists a folder's subfolders, its .xml and .zip files, and the links to folders (reported, never followed: a link
// may lead back up the tree).
template <typename FRecebe> std::string escaneiaPasta(const fs::path& pasta, FRecebe&& recebe) {
  std::error_code erro;
  std::size_t ordem = 0;
  for (fs::directory_iterator item(pasta, erro); !erro && item != fs::directory_iterator(); item.increment(erro)) {
    // The type comes with the listing on most systems: only links cost a look at what they lead to.
    std::error_code erroItem;
    const bool link = item->is_symlink(erroItem);
    const bool ehPasta = !erroItem && item->is_directory(erroItem);
    if (erroItem && !link)
      continue; // gone since the listing
    auto nome = item->path().filename().native();
    TTipoItemPasta tipo = TTipoItemPasta::documento;
    if (ehPasta) {
      tipo = link ? TTipoItemPasta::linkPasta : TTipoItemPasta::pasta;
    } else if (!terminaEm<fs::path::value_type>(nome, ".xml") && !terminaEm<fs::path::value_type>(nome, ".zip")) {
      continue;
    }
    recebe(TItemPasta{std::move(nome), ordem++, tipo});
  }
  if (erro)
    return motivoDoErro(erro, "Pasta");
  return {};
}

bool visitaItemPasta(const fs::path& pasta, const TItemPasta& item, int profundidade, const TPercurso& percurso) {
  if (percurso.interrompido())
    return false;
  const fs::path caminho = pasta / item.nome;
  switch (item.tipo) {
  case TTipoItemPasta::pasta:
    return percorrePasta(caminho, profundidade + 1, percurso);
  case TTipoItemPasta::linkPasta:
    return visitaRecusa(caminho, "Atalho (link) para uma pasta: não é seguido.", percurso.visita);
  case TTipoItemPasta::documento:
    break;
  }
  return visitaArquivo(caminho, percurso.visita);
}

bool percorrePasta(const fs::path& pasta, int profundidade, const TPercurso& percurso) {
  if (percurso.interrompido())
    return false;
  if (profundidade > maiorProfundidade)
    return visitaRecusa(pasta,
                        "Pasta aninhada a mais de " + std::to_string(maiorProfundidade) + " níveis: não é percorrida.",
                        percurso.visita);
  const auto fim = emOrdemDeNome<TItemPasta>(
      [&](auto&& recebe) { return escaneiaPasta(pasta, recebe); },
      [&](const TItemPasta& item) { return visitaItemPasta(pasta, item, profundidade, percurso); });
  if (!fim.continuar)
    return false;
  if (!fim.motivo.empty())
    return visitaRecusa(pasta, fim.motivo, percurso.visita);
  return true;
}

} // namespace

TLeituraEntrada leArquivoInteiro(const fs::path& arquivo) {
  return leArquivo(arquivo, maiorDocumento, true);
}

std::string motivoDoErro(const std::error_code& erro, std::string_view oQue) {
  const bool feminino = oQue == "Pasta";
  if (erro == std::errc::no_such_file_or_directory || erro == std::errc::not_a_directory)
    return std::string(oQue) + (feminino ? " não encontrada." : " não encontrado.");
  if (erro == std::errc::permission_denied || erro == std::errc::operation_not_permitted)
    return std::string(oQue) + ": sem permissão de leitura.";
  return std::string(oQue) + (feminino ? " não pôde ser lida (" : " não pôde ser lido (") + erro.message() + ").";
}

void acrescentaUtf8(std::string& texto, char32_t c) {
  if (c < 0x80) {
    texto += static_cast<char>(c);
  } else if (c < 0x800) {
    texto += static_cast<char>(0xC0 | (c >> 6));
    texto += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    texto += static_cast<char>(0xE0 | (c >> 12));
    texto += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    texto += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    texto += static_cast<char>(0xF0 | (c >> 18));
    texto += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    texto += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    texto += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool utf8Valido(std::string_view texto) {
  char32_t c = 0;
  while (!texto.empty()) {
    const std::size_t tamanho = sequenciaUtf8(texto, c);
    if (tamanho == 0)
      return false;
    texto.remove_prefix(tamanho);
  }
  return true;
}

std::string textoUtf8Seguro(std::string_view texto) {
  std::string seguro;
  seguro.reserve(texto.size());
  char32_t c = 0;
  while (!texto.empty()) {
    const std::size_t tamanho = sequenciaUtf8(texto, c);
    if (tamanho == 0 || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))
      acrescentaUtf8(seguro, U'\uFFFD');
    else
      seguro.append(texto.substr(0, tamanho));
    texto.remove_prefix(tamanho == 0 ? 1 : tamanho);
  }
  return seguro;
}

std::string TEntrada::descricao() const {
  std::string texto;
  try {
    const auto generico = arquivo.generic_u8string();
    texto.assign(generico.begin(), generico.end());
  } catch (const std::exception&) {
    texto = "?"; // a name the system cannot put in UTF-8
  }
  if (!entradaZip.empty()) {
    texto += ':';
    texto += entradaZip;
  }
  return textoUtf8Seguro(texto);
}

void percorreDocumentos(const std::vector<fs::path>& caminhos, const TVisitaDocumento& visita,
                        const std::function<bool()>& parar) {
  const TPercurso percurso{visita, parar};
  for (const auto& caminho : caminhos) {
    if (percurso.interrompido())
      return;
    std::error_code erro;
    const auto estado = fs::status(caminho, erro);
    bool continuar = true;
    if (erro) {
      std::error_code erroLink;
      if (fs::is_symlink(fs::symlink_status(caminho, erroLink)) && !erroLink)
        continuar = visitaRecusa(caminho, "Atalho (link) para algo que não existe mais.", visita);
      else
        continuar = visitaRecusa(caminho, motivoDoErro(erro, "Caminho"), visita);
    } else if (fs::is_directory(estado)) {
      continuar = percorrePasta(caminho, 0, percurso);
    } else {
      continuar = visitaArquivo(caminho, visita);
    }
    if (!continuar)
      return;
  }
}

void percorreEntradas(const std::vector<fs::path>& caminhos,
                      const std::function<bool(TEntrada&&, TLeituraEntrada&&)>& visita) {
  percorreDocumentos(caminhos, [&](TEntrada&& entrada, TLeitorEntrada& leitor) {
    return visita(std::move(entrada), leitor.leTudo());
  });
}

} // namespace nfe
