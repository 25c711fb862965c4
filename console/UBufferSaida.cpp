#include "UBufferSaida.h"

namespace {
constexpr std::size_t tamanhoBloco = 1 << 16;
}

TBufferSaida::TBufferSaida(TDestino destino, bool porLinha) : destino_(std::move(destino)), porLinha_(porLinha) {
  acumulado_.reserve(tamanhoBloco);
}

TBufferSaida::~TBufferSaida() {
  entrega(acumulado_.size());
}

bool TBufferSaida::entrega(std::size_t fim) {
  if (fim == 0)
    return !falhou_;
  if (!falhou_ && !destino_(std::string_view(acumulado_).substr(0, fim)))
    falhou_ = true;
  acumulado_.erase(0, fim);
  return !falhou_;
}

bool TBufferSaida::acumula(std::string_view bytes) {
  acumulado_.append(bytes);
  if (porLinha_) {
    const std::size_t quebra = acumulado_.rfind('\n');
    if (quebra != std::string::npos && !entrega(quebra + 1))
      return false;
  }
  if (acumulado_.size() >= tamanhoBloco) {
    // Back to the start of the last character, so that a console never gets half of one.
    std::size_t fim = acumulado_.size();
    while (fim > 0 && (static_cast<unsigned char>(acumulado_[fim - 1]) & 0xC0) == 0x80)
      --fim;
    if (fim > 0 && static_cast<unsigned char>(acumulado_[fim - 1]) >= 0xC0)
      --fim;
    if (fim == 0)
      fim = acumulado_.size();
    return entrega(fim);
  }
  return !falhou_;
}

TBufferSaida::int_type TBufferSaida::overflow(int_type c) {
  if (traits_type::eq_int_type(c, traits_type::eof()))
    return traits_type::not_eof(c);
  const char caractere = traits_type::to_char_type(c);
  return acumula(std::string_view(&caractere, 1)) ? c : traits_type::eof();
}

std::streamsize TBufferSaida::xsputn(const char* s, std::streamsize n) {
  return acumula(std::string_view(s, std::size_t(n))) ? n : 0;
}

int TBufferSaida::sync() {
  return entrega(acumulado_.size()) ? 0 : -1;
}
