// Linux: an unnamed file (O_TMPFILE) where the file system has them, so that even a killed program leaves nothing
// behind; it gets a name in the folder only at the end. Elsewhere a hidden temporary name from the start.
#include "ArquivoAtomico.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

struct TArquivoAtomico::TEstado {
  fs::path destino;
  fs::path pasta;
  fs::path temporario; // empty while the file has no name
  int descritor = -1;
};

namespace {
EErroArquivo erro(const char* modelo, const fs::path& destino) {
  std::string texto(modelo);
  texto.replace(texto.find("%1"), 2, destino.string());
  return EErroArquivo(texto);
}

// ".relatorio.csv.k3j9x0a1b2c3.tmp" beside the target.
fs::path nomeTemporario(const TArquivoAtomico::TEstado& estado) {
  static constexpr char letras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 gerador{std::random_device{}()};
  std::string sufixo;
  for (int i = 0; i < 12; ++i)
    sufixo += letras[gerador() % (sizeof letras - 1)];
  return estado.pasta / ("." + estado.destino.filename().string() + "." + sufixo + ".tmp");
}

// A new named file that no one else has: O_EXCL, another name on a clash.
int criaNomeado(const TArquivoAtomico::TEstado& estado, fs::path& nome) {
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    nome = nomeTemporario(estado);
    const int descritor = ::open(nome.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descritor >= 0 || errno != EEXIST)
      return descritor;
  }
  return -1;
}

bool escreveTudo(int descritor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t escritos = ::write(descritor, bytes.data(), bytes.size());
    if (escritos < 0 && errno == EINTR)
      continue;
    if (escritos <= 0)
      return false;
    bytes.remove_prefix(std::size_t(escritos));
  }
  return true;
}

// Gives the unnamed file a temporary name: a link through /proc, else a named copy of its bytes.
bool daNome(TArquivoAtomico::TEstado& estado) {
  const std::string proprio = "/proc/self/fd/" + std::to_string(estado.descritor);
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    fs::path nome = nomeTemporario(estado);
    if (::linkat(AT_FDCWD, proprio.c_str(), AT_FDCWD, nome.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      estado.temporario = nome;
      return true;
    }
    if (errno != EEXIST)
      break;
  }
  fs::path nome;
  const int copia = criaNomeado(estado, nome);
  if (copia < 0)
    return false;
  estado.temporario = nome;
  bool copiado = ::lseek(estado.descritor, 0, SEEK_SET) == 0;
  char bloco[1 << 16];
  while (copiado) {
    const ssize_t lidos = ::read(estado.descritor, bloco, sizeof bloco);
    if (lidos < 0 && errno == EINTR)
      continue;
    if (lidos <= 0) {
      copiado = lidos == 0;
      break;
    }
    copiado = escreveTudo(copia, std::string_view(bloco, std::size_t(lidos)));
  }
  copiado = copiado && ::fdatasync(copia) == 0;
  ::close(copia);
  return copiado;
}
} // namespace

TArquivoAtomico::TArquivoAtomico(const fs::path& destino) : estado_(std::make_unique<TEstado>()) {
  estado_->destino = destino;
  estado_->pasta = destino.parent_path().empty() ? fs::path(".") : destino.parent_path();
  std::error_code falha;
  if (fs::is_directory(destino, falha))
    throw erro("Não foi possível criar o arquivo \"%1\": é uma pasta.", destino);
  estado_->descritor = ::open(estado_->pasta.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
  if (estado_->descritor < 0)
    estado_->descritor = criaNomeado(*estado_, estado_->temporario);
  if (estado_->descritor < 0) {
    estado_->temporario.clear();
    throw erro("Não foi possível criar o arquivo \"%1\".", destino);
  }
}

TArquivoAtomico::~TArquivoAtomico() {
  if (estado_->descritor >= 0)
    ::close(estado_->descritor);
  if (!estado_->temporario.empty())
    ::unlink(estado_->temporario.c_str());
}

void TArquivoAtomico::escreve(std::string_view bytes) {
  if (estado_->descritor < 0 || !escreveTudo(estado_->descritor, bytes))
    throw erro("Não foi possível gravar o arquivo \"%1\".", estado_->destino);
}

void TArquivoAtomico::confirma() {
  TEstado& estado = *estado_;
  // On disk before the name: after a crash the name holds the old file or the whole new one, never an empty one.
  bool feito = estado.descritor >= 0 && ::fdatasync(estado.descritor) == 0;
  feito = feito && (!estado.temporario.empty() || daNome(estado));
  if (estado.descritor >= 0 && ::close(estado.descritor) != 0)
    feito = false;
  estado.descritor = -1;
  feito = feito && ::rename(estado.temporario.c_str(), estado.destino.c_str()) == 0;
  if (!feito)
    throw erro("Não foi possível gravar o arquivo \"%1\".", estado.destino);
  estado.temporario.clear();
}
