// Reproducible pseudo-random numbers for the corpora: SplitMix64, whose output is fixed by its definition, so that a
// seed gives the same notes with any compiler and library (the standard distributions are not portable).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gerador {

class TSorteio {
public:
  explicit TSorteio(std::uint64_t semente) : estado_(semente) {}

  std::uint64_t proximo() {
    std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // A number from minimo to maximo, both included (the modulo's bias is far below what a fixture cares about).
  std::int64_t entre(std::int64_t minimo, std::int64_t maximo) {
    const auto faixa = static_cast<std::uint64_t>(maximo - minimo) + 1;
    return minimo + static_cast<std::int64_t>(proximo() % faixa);
  }

  // True about once in `vezes` draws.
  bool umaEm(std::int64_t vezes) { return vezes > 0 && entre(1, vezes) == 1; }

private:
  std::uint64_t estado_;
};

// FNV-1a of a text: a fixed seed from a case's name.
inline std::uint64_t sementeDoTexto(std::string_view texto) {
  std::uint64_t h = 0xCBF29CE484222325ull;
  for (const char c : texto) {
    h = (h ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  }
  return h;
}

// `bytes` random bytes in base64: the filler of a signature's fields, which the checker never verifies.
inline std::string base64Sorteado(TSorteio& sorteio, int bytes) {
  static constexpr char alfabeto[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string texto;
  for (int i = 0; i < bytes; i += 3) {
    const std::uint64_t bloco = sorteio.proximo();
    const int resta = bytes - i;
    const int caracteres = resta >= 3 ? 4 : resta + 1;
    for (int c = 0; c < caracteres; ++c) {
      texto += alfabeto[(bloco >> (6 * c)) & 63];
    }
    texto.append(static_cast<std::size_t>(4 - caracteres), '=');
  }
  return texto;
}

} // namespace gerador
