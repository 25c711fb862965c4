// The walk under percorreEntradas, for the check's engine: each document comes with a reader that takes only its
// start (a cheap first look, to find the cancellation events) or the whole. Private to the library.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "UEntradas.h"

namespace nfe {

// Reads one input document when asked; valid only during the visit that hands it.
class TLeitorEntrada {
public:
  virtual ~TLeitorEntrada() = default;
  // The first ate bytes (all of them when the document is shorter). A document over 10 MB is refused whatever ate.
  virtual TLeituraEntrada leInicio(std::size_t ate) = 0;
  // The whole document, up to 10 MB.
  virtual TLeituraEntrada leTudo() = 0;
};

// An input that has only its reason (a missing path, a zip inside a zip...).
class TLeitorRecusa final : public TLeitorEntrada {
public:
  explicit TLeitorRecusa(std::string motivo) : motivo_(std::move(motivo)) {}
  TLeituraEntrada leInicio(std::size_t) override { return {false, {}, motivo_}; }
  TLeituraEntrada leTudo() override { return {false, {}, motivo_}; }

private:
  std::string motivo_;
};

using TVisitaDocumento = std::function<bool(TEntrada&&, TLeitorEntrada&)>;

// As percorreEntradas, leaving the reading to visita. parar, when given, is asked between folders and files: a tree
// of empty folders has no document whose visit could stop the walk.
void percorreDocumentos(const std::vector<std::filesystem::path>& caminhos, const TVisitaDocumento& visita,
                        const std::function<bool()>& parar = {});

// The .xml entries of a zip in name order, each zip inside it as one refused line, and one line for the zip when it
// cannot be opened or its listing breaks. False when visita asked to stop.
bool percorreZip(const std::filesystem::path& arquivo, const TVisitaDocumento& visita);

// Whether nome ends in terminacao (".xml"), ASCII letters in any case.
template <typename TCaractere> bool terminaEm(std::basic_string_view<TCaractere> nome, std::string_view terminacao) {
  if (nome.size() < terminacao.size())
    return false;
  const auto fim = nome.substr(nome.size() - terminacao.size());
  for (std::size_t i = 0; i < terminacao.size(); ++i) {
    auto c = fim[i];
    if (c >= TCaractere('A') && c <= TCaractere('Z'))
      c = static_cast<TCaractere>(c - TCaractere('A') + TCaractere('a'));
    if (c != static_cast<TCaractere>(static_cast<unsigned char>(terminacao[i])))
      return false;
  }
  return true;
}

// A plain file read whole, up to 10 MB.
TLeituraEntrada leArquivoInteiro(const std::filesystem::path& arquivo);

inline constexpr const char* naoEhArquivoComum =
    "Não é um arquivo comum (é um dispositivo, um pipe ou algo assim): não é lido.";

// Why a path could not be had, in one line; oQue is "Arquivo", "Pasta", "Zip" or "Caminho" (the words agree).
std::string motivoDoErro(const std::error_code& erro, std::string_view oQue);

bool utf8Valido(std::string_view texto);
void acrescentaUtf8(std::string& texto, char32_t c);

// texto with each invalid UTF-8 byte and each control character as U+FFFD: a name fit for a one-line report.
std::string textoUtf8Seguro(std::string_view texto);

} // namespace nfe
