// Windows: a temporary file beside the target, moved over it with MoveFileExW, which replaces an existing file (a plain
// rename does not).
#include "ArquivoAtomico.h"

#include <algorithm>
#include <random>
#include <string>

#include <windows.h>

namespace fs = std::filesystem;

struct TArquivoAtomico::TEstado {
  fs::path destino;
  fs::path temporario;
  HANDLE arquivo = INVALID_HANDLE_VALUE;
};

namespace {
EErroArquivo erro(const char* modelo, const fs::path& destino) {
  std::string texto(modelo);
  const auto nome = destino.u8string();
  texto.replace(texto.find("%1"), 2, std::string(nome.begin(), nome.end()));
  return EErroArquivo(texto);
}

fs::path nomeTemporario(const fs::path& destino) {
  static constexpr wchar_t letras[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 gerador{std::random_device{}()};
  std::wstring sufixo;
  for (int i = 0; i < 12; ++i)
    sufixo += letras[gerador() % (sizeof letras / sizeof letras[0] - 1)];
  const fs::path pasta = destino.parent_path().empty() ? fs::path(L".") : destino.parent_path();
  return pasta / (destino.filename().wstring() + L"." + sufixo + L".tmp");
}
} // namespace

TArquivoAtomico::TArquivoAtomico(const fs::path& destino) : estado_(std::make_unique<TEstado>()) {
  estado_->destino = destino;
  std::error_code falha;
  if (fs::is_directory(destino, falha))
    throw erro("Não foi possível criar o arquivo \"%1\": é uma pasta.", destino);
  for (int tentativa = 0; tentativa < 100; ++tentativa) {
    const fs::path nome = nomeTemporario(destino);
    estado_->arquivo = CreateFileW(nome.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (estado_->arquivo != INVALID_HANDLE_VALUE) {
      estado_->temporario = nome;
      return;
    }
    if (GetLastError() != ERROR_FILE_EXISTS)
      break;
  }
  throw erro("Não foi possível criar o arquivo \"%1\".", destino);
}

TArquivoAtomico::~TArquivoAtomico() {
  if (estado_->arquivo != INVALID_HANDLE_VALUE)
    CloseHandle(estado_->arquivo);
  if (!estado_->temporario.empty())
    DeleteFileW(estado_->temporario.c_str());
}

void TArquivoAtomico::escreve(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD escritos = 0;
    const DWORD parte = DWORD(std::min<std::size_t>(bytes.size(), 1u << 20));
    if (estado_->arquivo == INVALID_HANDLE_VALUE ||
        !WriteFile(estado_->arquivo, bytes.data(), parte, &escritos, nullptr) || escritos == 0)
      throw erro("Não foi possível gravar o arquivo \"%1\".", estado_->destino);
    bytes.remove_prefix(escritos);
  }
}

void TArquivoAtomico::confirma() {
  TEstado& estado = *estado_;
  bool feito = estado.arquivo != INVALID_HANDLE_VALUE && FlushFileBuffers(estado.arquivo);
  if (estado.arquivo != INVALID_HANDLE_VALUE && !CloseHandle(estado.arquivo))
    feito = false;
  estado.arquivo = INVALID_HANDLE_VALUE;
  if (feito && MoveFileExW(estado.temporario.c_str(), estado.destino.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    estado.temporario.clear();
    return;
  }
  const DWORD codigo = GetLastError();
  if (codigo == ERROR_SHARING_VIOLATION || codigo == ERROR_ACCESS_DENIED || codigo == ERROR_LOCK_VIOLATION)
    throw erro("Não foi possível gravar o arquivo \"%1\": ele está aberto em outro programa? Feche-o e tente de novo.",
               estado.destino);
  throw erro("Não foi possível gravar o arquivo \"%1\".", estado.destino);
}
