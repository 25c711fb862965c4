// The buffer of an ostream that hands its bytes to a function: the platform's writers of the standard streams and of
// the report files take them this way. A failed write is kept, and the stream goes bad.
#pragma once

#include <functional>
#include <streambuf>
#include <string>
#include <string_view>

class TBufferSaida : public std::streambuf {
public:
  // destino returns false when it could not write. porLinha: hand each whole line at once (a terminal); otherwise
  // blocks of 64 KB.
  using TDestino = std::function<bool(std::string_view)>;
  TBufferSaida(TDestino destino, bool porLinha);
  ~TBufferSaida() override;
  bool falhou() const { return falhou_; }

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

private:
  // Hands the buffer up to fim (whole characters: a block never ends inside one).
  bool entrega(std::size_t fim);
  bool acumula(std::string_view bytes);

  TDestino destino_;
  bool porLinha_;
  bool falhou_ = false;
  std::string acumulado_;
};
