// The inputs of a check: files, folders searched recursively for .xml, and .zip archives holding them, walked in a
// stable order (by path, then zip entry) and read into memory one document at a time, within the size limits.
// Nothing is ever extracted to disk.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace nfe {

// One input document: a file, or one entry of a zip.
struct TEntrada {
  std::filesystem::path arquivo;
  std::string entradaZip; // "" for a plain file; the entry's name inside the zip (a name only, never a disk path)
  // "pasta/nota.xml" or "pasta/notas.zip:2026/nota.xml", for reports (UTF-8, '/' separators).
  std::string descricao() const;
};

// A document's bytes, or why they could not be had (not found, no permission, over 10 MB, a damaged zip...).
struct TLeituraEntrada {
  bool lida = false;
  std::string bytes;
  std::string motivo; // Portuguese, one line
};

// Calls visita once per input document, in the stable order, with its bytes or the reason it has none. A path that
// cannot be read at all (missing, a zip that does not open) gets one call with the reason. Folders give their .xml
// and .zip files (the ending in any letter case); files named on their own are read whatever their ending.
// visita returns false to stop the walk (a cancelled run).
void percorreEntradas(const std::vector<std::filesystem::path>& caminhos,
                      const std::function<bool(TEntrada&&, TLeituraEntrada&&)>& visita);

// One document on its own, read as the walk reads it: a plain file whatever its ending (entradaZip ""), or the entry
// of that name inside the zip.
TLeituraEntrada leEntrada(const TEntrada& entrada);

// The .xml entries of a zip in the walk's order, for someone to choose one; motivo when the zip cannot be listed.
struct TEntradasZip {
  std::vector<std::string> nomes;
  std::string motivo;
};
TEntradasZip listaEntradasZip(const std::filesystem::path& arquivo);

} // namespace nfe
