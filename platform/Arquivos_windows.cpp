// Windows: the machine-wide application-data folder and the ANSI code page.
#include "Arquivos.h"
#include "CaminhoSistema.h"
#include "CodificacaoSistema.h"

#include <QDir>
#include <QFileInfo>
#include <string>
#include <vector>

// windows.h first: shlobj.h needs its types.
#include <windows.h>

#include <shlobj.h>

namespace {
QString& pastaDadosDeTeste() {
  static QString pasta;
  return pasta;
}
} // namespace

void definePastaDadosAplicacoes(const QString& pasta) {
  pastaDadosDeTeste() = pasta;
}

std::optional<QString> pastaDadosAplicacoesSistema(bool criar) {
  if (!pastaDadosDeTeste().isEmpty()) {
    // A test's folder, made like the system's own when missing; a file in its way means no folder.
    const QString pasta = QDir::cleanPath(pastaDadosDeTeste());
    if (!QFileInfo(pasta).isDir() && !QDir().mkpath(pasta))
      return std::nullopt;
    return QFileInfo(pasta).isDir() ? std::optional<QString>(pasta) : std::nullopt;
  }
  wchar_t caminho[MAX_PATH + 1] = {};
  const int csidl = CSIDL_COMMON_APPDATA | (criar ? CSIDL_FLAG_CREATE : 0);
  if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, caminho) != S_OK)
    return std::nullopt;
  return QString::fromWCharArray(caminho);
}

bool permiteApagarArquivoAberto() {
  return false;
}

QString raizSistema() {
  return QStringLiteral("C:/");
}

// The module's own file, however long its path: the buffer grows until the name fits.
QString caminhoExecutavelDoSistema() {
  std::vector<wchar_t> caminho(MAX_PATH + 1);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, caminho.data(), DWORD(caminho.size()));
    if (n == 0)
      return {};
    if (n < caminho.size())
      return QDir::fromNativeSeparators(QString::fromWCharArray(caminho.data(), int(n)));
    if (caminho.size() >= 32768) // the longest path Windows has
      return {};
    caminho.resize(caminho.size() * 2);
  }
}

QString pastaExecutavel() {
  return QFileInfo(QDir::fromNativeSeparators(caminhoExecutavel())).absolutePath();
}

TCaminhoNativo::TCaminhoNativo(const QString& caminho) : largo(QDir::toNativeSeparators(caminho)) {}

std::filesystem::path caminhoPadrao(const QString& caminho) {
  return std::filesystem::path(QDir::toNativeSeparators(caminho).toStdWString());
}

std::optional<TIdentidadeArquivo> identidadeArquivo(const TCaminhoNativo& caminho) {
  // Attributes only, sharing everything: never in the way of another program, nor of our own open connection.
  const HANDLE arquivo =
      CreateFileW(reinterpret_cast<const wchar_t*>(caminho.largo.utf16()), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (arquivo == INVALID_HANDLE_VALUE)
    return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  FILE_BASIC_INFO basica{};
  const bool lido = GetFileInformationByHandle(arquivo, &info) &&
                    GetFileInformationByHandleEx(arquivo, FileBasicInfo, &basica, sizeof basica);
  CloseHandle(arquivo);
  if (!lido)
    return std::nullopt;
  const auto junta = [](DWORD alto, DWORD baixo) { return (std::uint64_t(alto) << 32) | baixo; };
  return TIdentidadeArquivo{
      info.dwVolumeSerialNumber, junta(info.nFileIndexHigh, info.nFileIndexLow),
      junta(info.nFileSizeHigh, info.nFileSizeLow),
      std::int64_t(junta(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime)),
      basica.ChangeTime.QuadPart};
}

QByteArray codificaPaginaSistema(const QString& texto) {
  if (texto.isEmpty())
    return {};
  // Flags 0: best-fit to a similar character, else the code page's default character.
  const auto origem = reinterpret_cast<const wchar_t*>(texto.utf16());
  const int n = WideCharToMultiByte(CP_ACP, 0, origem, int(texto.size()), nullptr, 0, nullptr, nullptr);
  QByteArray bytes(n, '\0');
  WideCharToMultiByte(CP_ACP, 0, origem, int(texto.size()), bytes.data(), n, nullptr, nullptr);
  return bytes;
}

QString decodificaPaginaSistema(const QByteArray& bytes) {
  if (bytes.isEmpty())
    return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, bytes.constData(), int(bytes.size()), nullptr, 0);
  std::wstring texto(size_t(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, bytes.constData(), int(bytes.size()), texto.data(), n);
  return QString::fromStdWString(texto);
}
