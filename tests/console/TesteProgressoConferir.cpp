// The progress line: its text, and when it is drawn and cleared.
#include <gtest/gtest.h>

#include "UProgressoConferir.h"

namespace {

using namespace std::chrono_literals;

nfe::TProgresso progresso(std::size_t feitos, std::size_t total, std::chrono::milliseconds decorrido) {
  nfe::TProgresso p;
  p.feitos = feitos;
  p.total = total;
  p.decorrido = decorrido;
  return p;
}

TEST(ProgressoConferir, Texto) {
  struct TCaso {
    nfe::TProgresso progresso;
    std::string texto;
  };
  const TCaso casos[] = {
      {progresso(0, 100, 0ms), "0 de 100 notas"},
      {progresso(0, 100, 1500ms), "0 de 100 notas"},
      {progresso(1234, 20000, 1452ms), "1.234 de 20.000 notas · 850 notas/s · faltam 22 s"},
      {progresso(100, 100000, 1000ms), "100 de 100.000 notas · 100 notas/s · faltam 16 min 39 s"},
      {progresso(1, 100000, 1000ms), "1 de 100.000 notas · 1 notas/s · faltam 27 h 46 min"},
      {progresso(20000, 20000, 10000ms), "20.000 de 20.000 notas · 2.000 notas/s"},
  };
  for (const TCaso& caso : casos)
    EXPECT_EQ(textoProgresso(caso.progresso), caso.texto);
}

TEST(ProgressoConferir, SoDepoisDeUmSegundoQuatroVezesPorSegundoNumaLinha) {
  std::vector<std::string> escritos;
  TIndicadorProgresso indicador([&](std::string_view texto) { escritos.emplace_back(texto); });
  indicador.limpa();
  indicador.atualiza(progresso(10, 100, 999ms));
  EXPECT_TRUE(escritos.empty());
  indicador.atualiza(progresso(10, 100, 1000ms));
  ASSERT_EQ(escritos.size(), 1u);
  EXPECT_EQ(escritos[0], "\r10 de 100 notas · 10 notas/s · faltam 9 s");
  indicador.atualiza(progresso(11, 100, 1200ms));
  EXPECT_EQ(escritos.size(), 1u);
  // A shorter line covers what is left of the longer one.
  indicador.atualiza(progresso(100, 100, 1250ms));
  ASSERT_EQ(escritos.size(), 2u);
  EXPECT_EQ(escritos[1], "\r100 de 100 notas · 80 notas/s" + std::string(41 - 29, ' '));
  indicador.limpa();
  ASSERT_EQ(escritos.size(), 3u);
  EXPECT_EQ(escritos[2], "\r" + std::string(29, ' ') + "\r");
  indicador.limpa();
  EXPECT_EQ(escritos.size(), 3u);
}

} // namespace
