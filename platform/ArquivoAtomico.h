// A file written whole or not at all, for reports of any size: the bytes go to a temporary file in the target's folder,
// renamed over the target only when confirmed. An interrupted program never leaves a half-written file under the
// name, and an existing file is replaced only then.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include "Arquivos.h"

class TArquivoAtomico {
public:
  // Makes the temporary file; EErroArquivo when it cannot (no such folder, no permission, destino is a folder).
  explicit TArquivoAtomico(const std::filesystem::path& destino);
  // Unless confirmed, the temporary file goes and destino stays as it was.
  ~TArquivoAtomico();
  TArquivoAtomico(const TArquivoAtomico&) = delete;
  TArquivoAtomico& operator=(const TArquivoAtomico&) = delete;

  // EErroArquivo when the bytes cannot be written (a full disk).
  void escreve(std::string_view bytes);
  // Puts the file on disk and under its name; EErroArquivo when it cannot (on Windows, a target open in another
  // program), the temporary file then gone.
  void confirma();

  struct TEstado; // each system's own

private:
  std::unique_ptr<TEstado> estado_;
};
