#include "UProgressoConferir.h"

#include <algorithm>

#include "URelatorios.h"

namespace {
using namespace std::chrono_literals;

constexpr auto atraso = 1s;       // a shorter run shows nothing
constexpr auto intervalo = 250ms; // between two drawings

std::string duracao(long long segundos) {
  if (segundos < 60)
    return std::to_string(segundos) + " s";
  const auto doisDigitos = [](long long n) { return (n < 10 ? "0" : "") + std::to_string(n); };
  if (segundos < 3600)
    return std::to_string(segundos / 60) + " min " + doisDigitos(segundos % 60) + " s";
  return std::to_string(segundos / 3600) + " h " + doisDigitos(segundos / 60 % 60) + " min";
}

std::size_t pontosDeCodigo(std::string_view texto) {
  return std::size_t(std::count_if(texto.begin(), texto.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}
} // namespace

std::string textoProgresso(const nfe::TProgresso& progresso) {
  std::string texto = nfe::textoContagem(progresso.feitos) + " de " + nfe::textoContagem(progresso.total) + " notas";
  const auto milissegundos = std::chrono::duration_cast<std::chrono::milliseconds>(progresso.decorrido).count();
  if (progresso.feitos == 0 || milissegundos <= 0)
    return texto;
  const double porSegundo = double(progresso.feitos) * 1000.0 / double(milissegundos);
  texto += " · " + nfe::textoContagem(std::size_t(porSegundo + 0.5)) + " notas/s";
  if (progresso.total > progresso.feitos)
    texto += " · faltam " + duracao((long long)(double(progresso.total - progresso.feitos) / porSegundo + 0.5));
  return texto;
}

TIndicadorProgresso::TIndicadorProgresso(std::function<void(std::string_view)> escreve)
    : escreve_(std::move(escreve)) {}

void TIndicadorProgresso::atualiza(const nfe::TProgresso& progresso) {
  if (progresso.decorrido < atraso || (desenhado_ && progresso.decorrido - ultimo_ < intervalo))
    return;
  ultimo_ = progresso.decorrido;
  desenhado_ = true;
  const std::string texto = textoProgresso(progresso);
  const std::size_t largura = pontosDeCodigo(texto);
  // Spaces over what is left of a longer line before.
  escreve_("\r" + texto + std::string(largura_ > largura ? largura_ - largura : 0, ' '));
  largura_ = largura;
}

void TIndicadorProgresso::limpa() {
  if (largura_ == 0)
    return;
  escreve_("\r" + std::string(largura_, ' ') + "\r");
  largura_ = 0;
  desenhado_ = false;
}
