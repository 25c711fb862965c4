#include "UGravaZip.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <zip.h>

namespace gerador {

namespace {

[[noreturn]] void falha(const std::filesystem::path& arquivo, const std::string& oQue) {
  throw std::runtime_error("não foi possível " + oQue + " o zip " + arquivo.string());
}

} // namespace

TGravaZip::TGravaZip(const std::filesystem::path& arquivo) : arquivo_(arquivo) {
  zip_ = zipOpen64(arquivo.string().c_str(), APPEND_STATUS_CREATE);
  if (zip_ == nullptr) {
    falha(arquivo_, "criar");
  }
}

TGravaZip::~TGravaZip() {
  if (zip_ != nullptr) {
    zipClose(static_cast<zipFile>(zip_), nullptr);
  }
}

void TGravaZip::acrescenta(std::string_view nome, std::string_view conteudo) {
  zip_fileinfo info{};
  info.tmz_date.tm_year = 2025; // minizip takes the full year
  info.tmz_date.tm_mon = 0;
  info.tmz_date.tm_mday = 1;
  const std::string nomeEntrada(nome);
  const auto z = static_cast<zipFile>(zip_);
  const bool grande = conteudo.size() >= 0xFFFFFFFFu;
  if (zipOpenNewFileInZip64(z, nomeEntrada.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                            Z_DEFAULT_COMPRESSION, grande ? 1 : 0) != ZIP_OK) {
    falha(arquivo_, "acrescentar " + nomeEntrada + " a");
  }
  std::size_t escrito = 0;
  while (escrito < conteudo.size()) {
    const auto parte = static_cast<unsigned>(std::min<std::size_t>(conteudo.size() - escrito, 1u << 20));
    if (zipWriteInFileInZip(z, conteudo.data() + escrito, parte) != ZIP_OK) {
      falha(arquivo_, "escrever " + nomeEntrada + " em");
    }
    escrito += parte;
  }
  if (zipCloseFileInZip(z) != ZIP_OK) {
    falha(arquivo_, "fechar " + nomeEntrada + " em");
  }
}

void TGravaZip::fecha() {
  const auto z = static_cast<zipFile>(zip_);
  zip_ = nullptr;
  if (zipClose(z, nullptr) != ZIP_OK) {
    falha(arquivo_, "fechar");
  }
}

} // namespace gerador
