// A fresh folder per test below the system's temporary folder, removed afterwards, and the files the tests put in
// it: plain files and zips written with minizip, some damaged on purpose.
#pragma once

#include <zip.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace testeNfe {

namespace fs = std::filesystem;

class TPastaTeste {
public:
  TPastaTeste() {
    std::random_device aleatorio;
    const auto agora = std::chrono::steady_clock::now().time_since_epoch().count();
    caminho_ = fs::temp_directory_path() / ("testeNfe-" + std::to_string(agora) + "-" + std::to_string(aleatorio()));
    fs::create_directories(caminho_);
  }
  ~TPastaTeste() {
    std::error_code erro;
    // A test may have taken the permissions away: give them back so that everything can go.
    for (auto item = fs::recursive_directory_iterator(caminho_, erro); !erro && item != fs::end(item);
         item.increment(erro))
      if (!item->is_symlink(erro))
        fs::permissions(item->path(), fs::perms::owner_all, fs::perm_options::add, erro);
    fs::remove_all(caminho_, erro);
  }
  TPastaTeste(const TPastaTeste&) = delete;
  TPastaTeste& operator=(const TPastaTeste&) = delete;

  const fs::path& caminho() const { return caminho_; }
  fs::path operator/(const fs::path& relativo) const { return caminho_ / relativo; }

private:
  fs::path caminho_;
};

inline void escreveArquivo(const fs::path& arquivo, std::string_view conteudo) {
  fs::create_directories(arquivo.parent_path());
  std::ofstream saida(arquivo, std::ios::binary);
  saida.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
  if (!saida)
    throw std::runtime_error("não escreveu " + arquivo.string());
}

inline std::string leArquivo(const fs::path& arquivo) {
  std::ifstream entrada(arquivo, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(entrada), {});
}

struct TItemZipTeste {
  std::string nome; // bytes as they go into the zip
  std::string conteudo;
};

// A zip of the items in the order given, deflated.
inline void escreveZip(const fs::path& arquivo, const std::vector<TItemZipTeste>& itens) {
  fs::create_directories(arquivo.parent_path());
  zipFile zip = zipOpen64(arquivo.string().c_str(), APPEND_STATUS_CREATE);
  if (!zip)
    throw std::runtime_error("não criou " + arquivo.string());
  for (const auto& item : itens) {
    zip_fileinfo info{};
    if (zipOpenNewFileInZip(zip, item.nome.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION) != ZIP_OK ||
        zipWriteInFileInZip(zip, item.conteudo.data(), static_cast<unsigned>(item.conteudo.size())) != ZIP_OK ||
        zipCloseFileInZip(zip) != ZIP_OK)
      throw std::runtime_error("não escreveu " + item.nome);
  }
  if (zipClose(zip, nullptr) != ZIP_OK)
    throw std::runtime_error("não fechou " + arquivo.string());
}

// Changes a zip of one entry written by escreveZip: its local header, the central directory entry after the data,
// and the data between them (the offsets are the zip format's); grava writes it back.
class TZipAdulterado {
public:
  explicit TZipAdulterado(fs::path arquivo) : arquivo_(std::move(arquivo)), bytes_(leArquivo(arquivo_)) {
    central_ = bytes_.rfind("PK\x01\x02");
    if (bytes_.rfind("PK\x03\x04", 0) != 0 || central_ == std::string::npos)
      throw std::runtime_error("zip inesperado");
  }
  void grava() const { escreveArquivo(arquivo_, bytes_); }

  // The uncompressed size both headers declare.
  void declaraTamanho(std::uint32_t tamanho) {
    poe32(22, tamanho);
    poe32(central_ + 24, tamanho);
  }
  // The flag of an entry protected by a password.
  void marcaCifrada() {
    bytes_[6] = static_cast<char>(bytes_[6] | 1);
    bytes_[central_ + 8] = static_cast<char>(bytes_[central_ + 8] | 1);
  }
  // Garbage over the middle of the compressed data.
  void estragaDados() {
    const std::size_t inicio = 30 + le16(26) + le16(28);
    for (std::size_t i = inicio + (central_ - inicio) / 4; i < inicio + (central_ - inicio) * 3 / 4; ++i)
      bytes_[i] = static_cast<char>(0xFF - i % 7);
  }
  // The file cut before its central directory.
  void corta() { bytes_.resize(central_ - 1); }

private:
  void poe32(std::size_t onde, std::uint32_t valor) {
    for (int i = 0; i < 4; ++i)
      bytes_[onde + i] = static_cast<char>((valor >> (8 * i)) & 0xFF);
  }
  std::size_t le16(std::size_t onde) const {
    return static_cast<unsigned char>(bytes_[onde]) | (static_cast<unsigned char>(bytes_[onde + 1]) << 8);
  }

  fs::path arquivo_;
  std::string bytes_;
  std::size_t central_ = 0;
};

} // namespace testeNfe
