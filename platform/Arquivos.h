// Files, folders and the machine's folders.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>

// A file-system error; what() is a Portuguese message naming the file.
class EErroArquivo : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// The common application-data folder (XDG data home on Linux); nullopt when the system gives none.
// On Linux the folder is made (mode 0700) when missing, as the XDG rules ask, whatever criar says.
std::optional<QString> pastaDadosAplicacoesSistema(bool criar);
// Full path of the running executable.
QString caminhoExecutavel();
// The running executable's folder, with '/' separators and no final one (a root keeps its own: "/", "C:/"). The rate
// tables and the stale lock files of the engine lie there.
QString pastaExecutavel();
// The root folder of the system drive ("/" on Linux, "C:/" on Windows).
QString raizSistema();

bool arquivoExiste(const QString& caminho); // a file, not a folder

// What tells one state of a file from another: the file itself (device and inode, volume and file index), its size,
// and the times of its last write and last change. A file rewritten in place or replaced by rename compares unequal.
struct TIdentidadeArquivo {
  std::uint64_t dispositivo = 0;
  std::uint64_t numero = 0;
  std::uint64_t tamanho = 0;
  std::int64_t escrita = 0; // nanoseconds (Linux) or 100-nanosecond units (Windows)
  std::int64_t mudanca = 0;
  bool operator==(const TIdentidadeArquivo&) const = default;
};
// A path as the system's calls take it, converted once: an open table's identity is checked on every lookup.
struct TCaminhoNativo {
  TCaminhoNativo() = default;
  explicit TCaminhoNativo(const QString& caminho);
  QByteArray estreito; // Linux: the file-name encoding
  QString largo;       // Windows: native separators, read as UTF-16
};
// nullopt when the file cannot be examined (gone, no permission). One stat (Linux) or one handle opened and read.
std::optional<TIdentidadeArquivo> identidadeArquivo(const TCaminhoNativo& caminho);
std::optional<TIdentidadeArquivo> identidadeArquivo(const QString& caminho);
// Whether another program may delete a file, or rename another file over it, while this program holds it open as the
// table engine does: yes on Linux; no on Windows, where SQLite opens its files without sharing their deletion (the
// other program is told the file is in use, and the file stays as it was).
bool permiteApagarArquivoAberto();
// The path for the standard library's file calls (the NF-e readers): in the file-name encoding on Linux, UTF-16 on
// Windows, so that a name in any script opens.
std::filesystem::path caminhoPadrao(const QString& caminho);
bool pastaExiste(const QString& caminho);
bool criaPastaComPais(const QString& caminho);
bool apagaArquivo(const QString& caminho);

// Whole file decoded by its byte-order mark (UTF-16 LE, UTF-16 BE, UTF-8), else the system code page.
QString leTextoArquivo(const QString& caminho);
// Replaces the file with texto in the system code page, without a mark: written to a temporary file in the same
// folder and renamed over the target, so the file is either the old one or the new one.
void gravaTextoArquivo(const QString& caminho, const QString& texto);

// Rewrites the file with its mark and the bytes of every earlier line as they were, each line ended by CR LF, and
// linha after them in the file's encoding (by its mark, else the system code page); written like gravaTextoArquivo.
void acrescentaLinhaArquivo(const QString& caminho, const QString& linha);

// Tests: the common application-data folder is pasta from now on (on Linux through XDG_DATA_HOME, as a user sets it);
// an empty text puts back what the system gives.
void definePastaDadosAplicacoes(const QString& pasta);
// Tests: the path caminhoExecutavel (and so pastaExecutavel) answers from now on; an empty text restores the real one.
void defineCaminhoExecutavel(const QString& caminho);
