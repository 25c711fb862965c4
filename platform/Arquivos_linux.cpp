// Linux: the XDG data folder and the locale's character set.
#include "Arquivos.h"
#include "CaminhoSistema.h"
#include "CodificacaoSistema.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
QString pastaPessoal() {
  const QString home = qEnvironmentVariable("HOME");
  if (!home.isEmpty() && QDir::isAbsolutePath(home))
    return home;
  std::vector<char> buffer(16384);
  passwd registro{};
  passwd* resultado = nullptr;
  if (getpwuid_r(getuid(), &registro, buffer.data(), buffer.size(), &resultado) == 0 && resultado &&
      resultado->pw_dir && resultado->pw_dir[0] == '/')
    return QString::fromLocal8Bit(resultado->pw_dir);
  return {};
}

// The character set of LC_CTYPE as the environment sets it (whether or not setlocale was called yet).
QByteArray conjuntoCaracteres() {
  locale_t local = newlocale(LC_CTYPE_MASK, "", locale_t{});
  if (!local)
    return {};
  QByteArray nome(nl_langinfo_l(CODESET, local));
  freelocale(local);
  return nome;
}

// UTF-8 for UTF-8 locales and for the bare C locale (plain ASCII), as Qt itself reads file names.
bool ehUtf8(const QByteArray& nome) {
  const QByteArray n = nome.toUpper().replace("-", "").replace("_", "");
  return n.isEmpty() || n == "UTF8" || n == "ANSIX3.41968" || n == "ASCII" || n == "USASCII";
}

std::optional<QByteArray> converte(const QByteArray& para, const QByteArray& de, const QByteArray& entrada,
                                   const QByteArray& troca) {
  iconv_t cd = iconv_open(para.constData(), de.constData());
  if (cd == reinterpret_cast<iconv_t>(-1))
    return std::nullopt;
  QByteArray saida;
  std::vector<char> bloco(4096);
  char* in = const_cast<char*>(entrada.constData());
  size_t resta = static_cast<size_t>(entrada.size());
  while (true) {
    char* out = bloco.data();
    size_t livre = bloco.size();
    const size_t r = iconv(cd, resta ? &in : nullptr, &resta, &out, &livre);
    saida.append(bloco.data(), static_cast<qsizetype>(bloco.size() - livre));
    if (r != static_cast<size_t>(-1)) {
      if (resta == 0)
        break;
      continue;
    }
    if (errno == E2BIG)
      continue;
    // A character with no form in the target, or a broken sequence: one replacement, then the next character.
    saida.append(troca);
    if (resta == 0)
      break;
    do {
      ++in;
      --resta;
    } while (resta && de == "UTF-8" && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    if (resta == 0)
      break;
  }
  iconv_close(cd);
  return saida;
}
} // namespace

std::optional<QString> pastaDadosAplicacoesSistema(bool) {
  QString pasta = qEnvironmentVariable("XDG_DATA_HOME");
  if (pasta.isEmpty() || !QDir::isAbsolutePath(pasta)) {
    const QString home = pastaPessoal();
    if (home.isEmpty())
      return std::nullopt;
    pasta = QDir(home).filePath(QStringLiteral(".local/share"));
  }
  pasta = QDir::cleanPath(pasta);
  if (QFileInfo(pasta).isDir())
    return pasta;
  const QString pai = QFileInfo(pasta).path();
  if (!QFileInfo(pai).isDir() && !QDir().mkpath(pai))
    return std::nullopt;
  if (::mkdir(QFile::encodeName(pasta).constData(), 0700) != 0 && errno != EEXIST)
    return std::nullopt;
  if (!QFileInfo(pasta).isDir())
    return std::nullopt;
  return pasta;
}

void definePastaDadosAplicacoes(const QString& pasta) {
  // XDG_DATA_HOME as it was before the first test folder (nullopt inside: it was not set).
  static std::optional<std::optional<QByteArray>> antes;
  if (!pasta.isEmpty()) {
    if (!antes)
      antes = qEnvironmentVariableIsSet("XDG_DATA_HOME") ? std::optional<QByteArray>(qgetenv("XDG_DATA_HOME"))
                                                         : std::nullopt;
    qputenv("XDG_DATA_HOME", QFile::encodeName(pasta));
    return;
  }
  if (!antes)
    return;
  if (*antes)
    qputenv("XDG_DATA_HOME", **antes);
  else
    qunsetenv("XDG_DATA_HOME");
  antes.reset();
}

bool permiteApagarArquivoAberto() {
  return true;
}

QString raizSistema() {
  return QStringLiteral("/");
}

// Qt reads /proc/self/exe, so a start through the /usr/bin link still finds the folder of the tables.
QString caminhoExecutavelDoSistema() {
  return QCoreApplication::applicationFilePath();
}

QString pastaExecutavel() {
  return QFileInfo(caminhoExecutavel()).absolutePath();
}

TCaminhoNativo::TCaminhoNativo(const QString& caminho) : estreito(QFile::encodeName(caminho)) {}

std::filesystem::path caminhoPadrao(const QString& caminho) {
  return std::filesystem::path(QFile::encodeName(caminho).toStdString());
}

std::optional<TIdentidadeArquivo> identidadeArquivo(const TCaminhoNativo& caminho) {
  struct stat info {};
  if (::stat(caminho.estreito.constData(), &info) != 0)
    return std::nullopt;
  const auto nanossegundos = [](const timespec& t) { return std::int64_t(t.tv_sec) * 1'000'000'000 + t.tv_nsec; };
  return TIdentidadeArquivo{std::uint64_t(info.st_dev), std::uint64_t(info.st_ino), std::uint64_t(info.st_size),
                            nanossegundos(info.st_mtim), nanossegundos(info.st_ctim)};
}

QByteArray codificaPaginaSistema(const QString& texto) {
  const QByteArray nome = conjuntoCaracteres();
  if (ehUtf8(nome))
    return texto.toUtf8();
  // An unknown character set is written as UTF-8 rather than lost.
  return converte(nome + "//TRANSLIT", "UTF-8", texto.toUtf8(), "?").value_or(texto.toUtf8());
}

QString decodificaPaginaSistema(const QByteArray& bytes) {
  const QByteArray nome = conjuntoCaracteres();
  if (ehUtf8(nome))
    return QString::fromUtf8(bytes);
  return QString::fromUtf8(converte("UTF-8", nome, bytes, "\xEF\xBF\xBD").value_or(bytes));
}
