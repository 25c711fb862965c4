// Writes generated notes into a zip, as a monthly download holds them: each entry deflated, named with '/' between
// folders, with a fixed date so that the same notes always give the same bytes.
#pragma once

#include <filesystem>
#include <string_view>

namespace gerador {

class TGravaZip {
public:
  // Creates (or replaces) arquivo; throws std::runtime_error when it cannot.
  explicit TGravaZip(const std::filesystem::path& arquivo);
  ~TGravaZip();
  TGravaZip(const TGravaZip&) = delete;
  TGravaZip& operator=(const TGravaZip&) = delete;

  void acrescenta(std::string_view nome, std::string_view conteudo);
  // Writes the central directory; throws std::runtime_error when it fails. The destructor closes quietly.
  void fecha();

private:
  void* zip_ = nullptr;
  std::filesystem::path arquivo_;
};

} // namespace gerador
