// The zips among the inputs, read with minizip entry by entry into memory: an entry's name is only a name, nothing
// is written to disk, and no entry gives more than 10 MB whatever its header says.
#include <unzip.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ULeitorNFe.h"
#include "UOrdemNomes.h"
#include "UPercursoEntradas.h"

namespace fs = std::filesystem;

namespace nfe {

namespace {

constexpr unsigned long bitCifrada = 0x1; // of the entry's general purpose flags
constexpr const char* zipDentroDeZip = "Zip dentro de zip: não é lido (extraia-o e confira-o à parte).";

// The zip file seen through the standard library's streams, so that a path in any script opens on every system.
// minizip seeks before each header it reads, going back and forth between the central directory and the entries'
// data: two buffers of our own, one likely on each, make most of those seeks free.
struct TBufferZip {
  std::vector<char> bytes = std::vector<char>(64 * 1024);
  std::uint64_t inicio = 0; // where bytes[0] is in the file
  std::size_t usado = 0;
  bool contem(std::uint64_t posicao) const { return posicao >= inicio && posicao - inicio < usado; }
};

struct TArquivoZip {
  std::ifstream arquivo;
  TBufferZip buffers[2];
  int recente = 0; // the buffer last used; a miss refills the other
  std::uint64_t posicao = 0;
  std::uint64_t tamanho = 0;
  bool erro = false;

  // The buffer that holds posicao, filled when none does; nullptr past the end or on an error.
  TBufferZip* bufferEm(std::uint64_t onde) {
    for (int i : {recente, 1 - recente})
      if (buffers[i].contem(onde)) {
        recente = i;
        return &buffers[i];
      }
    recente = 1 - recente;
    auto& buffer = buffers[recente];
    arquivo.clear();
    arquivo.seekg(static_cast<std::streamoff>(onde));
    arquivo.read(buffer.bytes.data(), static_cast<std::streamsize>(buffer.bytes.size()));
    buffer.inicio = onde;
    buffer.usado = static_cast<std::size_t>(arquivo.gcount());
    if (arquivo.bad())
      erro = true;
    return buffer.usado > 0 ? &buffer : nullptr;
  }
};

// What the I/O layer tells the opener (minizip only says "it did not open").
struct TAberturaZip {
  int erroSistema = 0;
};

voidpf ZCALLBACK abreZip(voidpf opaco, const void* caminho, int modo) {
  if ((modo & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ)
    return nullptr;
  auto zip = std::make_unique<TArquivoZip>();
  errno = 0;
  zip->arquivo.open(*static_cast<const fs::path*>(caminho), std::ios::binary);
  if (!zip->arquivo) {
    static_cast<TAberturaZip*>(opaco)->erroSistema = errno != 0 ? errno : EIO;
    return nullptr;
  }
  zip->arquivo.seekg(0, std::ios::end);
  const auto fim = zip->arquivo.tellg();
  if (fim < 0)
    return nullptr;
  zip->tamanho = static_cast<std::uint64_t>(fim);
  return zip.release();
}

uLong ZCALLBACK leZip(voidpf, voidpf fluxo, void* destino, uLong tamanho) {
  auto& zip = *static_cast<TArquivoZip*>(fluxo);
  auto* saida = static_cast<char*>(destino);
  uLong lidos = 0;
  while (lidos < tamanho && zip.posicao < zip.tamanho) {
    const auto* buffer = zip.bufferEm(zip.posicao);
    if (!buffer)
      break;
    const auto noBuffer = static_cast<std::size_t>(zip.posicao - buffer->inicio);
    const auto parte = std::min<std::size_t>(buffer->usado - noBuffer, tamanho - lidos);
    std::copy_n(buffer->bytes.data() + noBuffer, parte, saida + lidos);
    lidos += static_cast<uLong>(parte);
    zip.posicao += parte;
  }
  return lidos;
}

uLong ZCALLBACK escreveZip(voidpf, voidpf, const void*, uLong) {
  return 0;
}

ZPOS64_T ZCALLBACK posicaoZip(voidpf, voidpf fluxo) {
  return static_cast<TArquivoZip*>(fluxo)->posicao;
}

long ZCALLBACK buscaZip(voidpf, voidpf fluxo, ZPOS64_T deslocamento, int origem) {
  auto& zip = *static_cast<TArquivoZip*>(fluxo);
  std::uint64_t base = 0;
  switch (origem) {
  case ZLIB_FILEFUNC_SEEK_SET:
    base = 0;
    break;
  case ZLIB_FILEFUNC_SEEK_CUR:
    base = zip.posicao;
    break;
  case ZLIB_FILEFUNC_SEEK_END:
    base = zip.tamanho;
    break;
  default:
    return -1;
  }
  if (deslocamento > UINT64_MAX - base)
    return -1;
  zip.posicao = base + deslocamento;
  return 0;
}

int ZCALLBACK fechaZip(voidpf, voidpf fluxo) {
  delete static_cast<TArquivoZip*>(fluxo);
  return 0;
}

int ZCALLBACK erroZip(voidpf, voidpf fluxo) {
  return static_cast<TArquivoZip*>(fluxo)->erro ? 1 : 0;
}

struct TFechaUnz {
  void operator()(unzFile zip) const { unzClose(zip); }
};
using TUnz = std::unique_ptr<std::remove_pointer_t<unzFile>, TFechaUnz>;

// Code page 850 (the one Windows writes zip names in, in Brazil) from 0x80 on.
constexpr char16_t cp850[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C,
    0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580, 0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// An entry's name in UTF-8: as written when it is UTF-8 (flagged or not: many tools write it unflagged), else read
// as code page 850.
std::string nomeUtf8(std::string_view nome) {
  if (utf8Valido(nome))
    return std::string(nome);
  std::string texto;
  for (const char byte : nome) {
    const auto b = static_cast<unsigned char>(byte);
    acrescentaUtf8(texto, b < 0x80 ? char32_t(b) : char32_t(cp850[b - 0x80]));
  }
  return texto;
}

// Reads the entry at posicao: its first `ate` bytes, or (inteira) all of it. minizip itself never inflates past the
// size the header declares; the limit here holds whatever the library does.
TLeituraEntrada leEntradaZip(unzFile zip, unz64_file_pos posicao, std::size_t ate, bool inteira) {
  unz_file_info64 info{};
  if (unzGoToFilePos64(zip, &posicao) != UNZ_OK ||
      unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
    return {false, {}, "Zip danificado: o arquivo dentro dele não é achado."};
  if (info.flag & bitCifrada)
    return {false, {}, "Arquivo dentro do zip protegido por senha: não é lido."};
  if (info.compression_method != 0 && info.compression_method != Z_DEFLATED)
    return {false,
            {},
            "Arquivo dentro do zip compactado por um método que o programa não lê (método " +
                std::to_string(info.compression_method) + ")."};
  if (info.uncompressed_size > maiorDocumento)
    return {false, {}, "Arquivo dentro do zip com mais de 10 MB descompactado: não é lido."};
  if (unzOpenCurrentFile(zip) != UNZ_OK)
    return {false, {}, "Arquivo dentro do zip danificado: o cabeçalho não confere."};

  const std::size_t limite = inteira ? maiorDocumento + 1 : std::min(ate, maiorDocumento + 1);
  TLeituraEntrada leitura;
  leitura.bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(info.uncompressed_size, limite)));
  char pedaco[16 * 1024];
  int lidos = 0;
  while (leitura.bytes.size() < limite) {
    lidos =
        unzReadCurrentFile(zip, pedaco, static_cast<unsigned>(std::min(sizeof pedaco, limite - leitura.bytes.size())));
    if (lidos <= 0)
      break;
    leitura.bytes.append(pedaco, static_cast<std::size_t>(lidos));
  }
  // The CRC is checked on closing, once the whole entry has been read.
  const int fechamento = unzCloseCurrentFile(zip);
  if (lidos < 0)
    return {false, {}, "Arquivo dentro do zip danificado: os dados não se descompactam."};
  if (leitura.bytes.size() > maiorDocumento)
    return {false, {}, "Arquivo dentro do zip passa de 10 MB ao descompactar: não é lido."};
  if (inteira) {
    if (fechamento == UNZ_CRCERROR)
      return {false, {}, "Arquivo dentro do zip danificado: a soma de verificação (CRC) não confere."};
    if (leitura.bytes.size() != info.uncompressed_size)
      return {false, {}, "Arquivo dentro do zip danificado: o tamanho não confere com o declarado."};
  }
  leitura.lida = true;
  return leitura;
}

class TLeitorEntradaZip final : public TLeitorEntrada {
public:
  TLeitorEntradaZip(unzFile zip, unz64_file_pos posicao) : zip_(zip), posicao_(posicao) {}
  TLeituraEntrada leInicio(std::size_t ate) override { return leEntradaZip(zip_, posicao_, ate, false); }
  TLeituraEntrada leTudo() override { return leEntradaZip(zip_, posicao_, maiorDocumento, true); }

private:
  unzFile zip_;
  unz64_file_pos posicao_;
};

struct TItemZip {
  std::string nome; // UTF-8
  std::size_t ordem = 0;
  unz64_file_pos posicao{};
  bool zipDentro = false;
};

// Lists the .xml and .zip entries; folders and everything else (a PDF beside the notes, the __MACOSX copies) are
// not inputs.
template <typename FRecebe> std::string escaneiaZip(unzFile zip, FRecebe&& recebe) {
  std::vector<char> nome(65536); // the format's largest name
  std::size_t ordem = 0;
  int resultado = unzGoToFirstFile(zip);
  for (; resultado == UNZ_OK; resultado = unzGoToNextFile(zip), ++ordem) {
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(zip, &info, nome.data(), static_cast<uLong>(nome.size()), nullptr, 0, nullptr, 0) !=
        UNZ_OK)
      return "Zip danificado: a lista de arquivos dentro dele não se lê até o fim.";
    const std::string_view bruto(nome.data(), std::min<std::size_t>(info.size_filename, nome.size()));
    if (bruto.empty() || bruto.back() == '/' || bruto.starts_with("__MACOSX/"))
      continue;
    const bool xml = terminaEm<char>(bruto, ".xml");
    const bool zipDentro = terminaEm<char>(bruto, ".zip");
    if (!xml && !zipDentro)
      continue;
    TItemZip item;
    item.nome = nomeUtf8(bruto);
    item.ordem = ordem;
    item.zipDentro = zipDentro;
    if (unzGetFilePos64(zip, &item.posicao) != UNZ_OK)
      return "Zip danificado: a lista de arquivos dentro dele não se lê até o fim.";
    recebe(std::move(item));
  }
  if (resultado != UNZ_END_OF_LIST_OF_FILE)
    return "Zip danificado: a lista de arquivos dentro dele não se lê até o fim.";
  return {};
}

} // namespace

bool percorreZip(const fs::path& arquivo, const TVisitaDocumento& visita) {
  const auto recusa = [&](std::string motivo) {
    TLeitorRecusa leitor(std::move(motivo));
    return visita(TEntrada{arquivo, {}}, leitor);
  };
  // A pipe named .zip would keep the open waiting forever.
  std::error_code erro;
  const auto estado = fs::status(arquivo, erro);
  if (erro)
    return recusa(motivoDoErro(erro, "Zip"));
  if (!fs::is_regular_file(estado))
    return recusa(naoEhArquivoComum);

  TAberturaZip abertura;
  zlib_filefunc64_def funcoes{abreZip, leZip, escreveZip, posicaoZip, buscaZip, fechaZip, erroZip, &abertura};
  const TUnz zip(unzOpen2_64(&arquivo, &funcoes));
  if (!zip && abertura.erroSistema != 0)
    return recusa(motivoDoErro(std::error_code(abertura.erroSistema, std::generic_category()), "Zip"));
  if (!zip)
    return recusa("Não é um zip, ou o zip está danificado: não é lido.");

  const auto fim = emOrdemDeNome<TItemZip>([&](auto&& recebe) { return escaneiaZip(zip.get(), recebe); },
                                           [&](const TItemZip& item) {
                                             TEntrada entrada{arquivo, item.nome};
                                             if (item.zipDentro) {
                                               TLeitorRecusa leitor(zipDentroDeZip);
                                               return visita(std::move(entrada), leitor);
                                             }
                                             TLeitorEntradaZip leitor(zip.get(), item.posicao);
                                             return visita(std::move(entrada), leitor);
                                           });
  if (!fim.continuar)
    return false;
  if (!fim.motivo.empty())
    return recusa(fim.motivo);
  return true;
}

} // namespace nfe
