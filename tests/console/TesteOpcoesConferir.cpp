// The command line: each option in its forms, and each usage error refused with its reason before anything is read.
#include <gtest/gtest.h>

#include "UOpcoesConferir.h"

namespace {

TEST(OpcoesConferir, OpcoesECaminhos) {
  struct TCaso {
    const char* nome;
    std::vector<std::string> argumentos;
    TOpcoesConferir esperadas;
  };
  const auto opcoes = [](std::vector<std::string> caminhos, auto ajusta) {
    TOpcoesConferir o;
    o.caminhos = std::move(caminhos);
    ajusta(o);
    return o;
  };
  const auto nada = [](TOpcoesConferir&) {};
  const TCaso casos[] = {
      {"soCaminhos", {"notas", "b.zip"}, opcoes({"notas", "b.zip"}, nada)},
      {"relatorioSeparado",
       {"--relatorio", "r.csv", "notas"},
       opcoes({"notas"}, [](TOpcoesConferir& o) { o.relatorio = "r.csv"; })},
      {"relatorioComIgual",
       {"notas", "--relatorio=r.csv"},
       opcoes({"notas"}, [](TOpcoesConferir& o) { o.relatorio = "r.csv"; })},
      {"apuracao",
       {"--apuracao", "a.csv", "notas"},
       opcoes({"notas"}, [](TOpcoesConferir& o) { o.apuracao = "a.csv"; })},
      {"jsonETarefas",
       {"--json", "-j", "3", "notas"},
       opcoes({"notas"},
              [](TOpcoesConferir& o) {
                o.json = true;
                o.tarefas = 3;
              })},
      {"tarefasJuntas", {"-j8", "notas"}, opcoes({"notas"}, [](TOpcoesConferir& o) { o.tarefas = 8; })},
      {"tarefasLongas", {"--tarefas=2", "notas"}, opcoes({"notas"}, [](TOpcoesConferir& o) { o.tarefas = 2; })},
      {"campos", {"--campos", "notas"}, opcoes({"notas"}, [](TOpcoesConferir& o) { o.campos = true; })},
      {"depoisDeDoisTracos", {"--", "--json", "-j"}, opcoes({"--json", "-j"}, nada)},
      {"ajudaSemCaminho", {"-h"}, opcoes({}, [](TOpcoesConferir& o) { o.ajuda = true; })},
      {"ajudaLonga", {"--help", "x"}, opcoes({"x"}, [](TOpcoesConferir& o) { o.ajuda = true; })},
      {"versao", {"--versao"}, opcoes({}, [](TOpcoesConferir& o) { o.versao = true; })},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const TLeituraOpcoes leitura = leOpcoesConferir(caso.argumentos);
    EXPECT_EQ(leitura.erro, "");
    const TOpcoesConferir& o = leitura.opcoes;
    const TOpcoesConferir& e = caso.esperadas;
    EXPECT_EQ(o.caminhos, e.caminhos);
    EXPECT_EQ(o.relatorio, e.relatorio);
    EXPECT_EQ(o.apuracao, e.apuracao);
    EXPECT_EQ(o.json, e.json);
    EXPECT_EQ(o.campos, e.campos);
    EXPECT_EQ(o.tarefas, e.tarefas);
    EXPECT_EQ(o.ajuda, e.ajuda);
    EXPECT_EQ(o.versao, e.versao);
  }
}

TEST(OpcoesConferir, ErrosDeUso) {
  struct TCaso {
    const char* nome;
    std::vector<std::string> argumentos;
    std::string erro;
  };
  const TCaso casos[] = {
      {"semCaminho", {}, "nenhum arquivo, pasta ou .zip a conferir"},
      {"soOpcoes", {"--json"}, "nenhum arquivo, pasta ou .zip a conferir"},
      {"opcaoDesconhecida", {"--xml", "notas"}, "opção desconhecida: --xml"},
      {"tracoSozinho", {"-", "notas"}, "opção desconhecida: -"},
      {"caminhoVazio", {"", "notas"}, "um caminho vazio foi dado"},
      {"relatorioSemArquivo", {"notas", "--relatorio"}, "a opção --relatorio pede o nome do arquivo"},
      {"relatorioVazio", {"--relatorio=", "notas"}, "a opção --relatorio pede o nome do arquivo"},
      {"relatorioDuasVezes",
       {"--relatorio", "a.csv", "--relatorio", "b.csv", "notas"},
       "a opção --relatorio foi dada duas vezes"},
      {"mesmoArquivo",
       {"--relatorio", "a.csv", "--apuracao", "a.csv", "notas"},
       "--relatorio e --apuracao pedem o mesmo arquivo"},
      {"relatorioComoNota",
       {"--relatorio", "notas/a.xml", "notas"},
       "o arquivo de --relatorio não pode ser .xml nem .zip, como as notas: \"notas/a.xml\""},
      {"apuracaoComoZip",
       {"--apuracao=m.ZIP", "notas"},
       "o arquivo de --apuracao não pode ser .xml nem .zip, como as notas: \"m.ZIP\""},
      {"tarefasSemNumero", {"notas", "-j"}, "a opção -j pede o número de tarefas"},
      {"tarefasZero", {"-j", "0", "notas"}, "número de tarefas inválido: \"0\" (de 1 a 1024)"},
      {"tarefasDemais", {"-j", "1025", "notas"}, "número de tarefas inválido: \"1025\" (de 1 a 1024)"},
      {"tarefasTexto", {"-jx", "notas"}, "número de tarefas inválido: \"x\" (de 1 a 1024)"},
      {"tarefasNegativas", {"--tarefas=-2", "notas"}, "número de tarefas inválido: \"-2\" (de 1 a 1024)"},
      {"camposComJson",
       {"--campos", "--json", "notas"},
       "--campos não combina com --json (os campos vão na listagem de texto)"},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    EXPECT_EQ(leOpcoesConferir(caso.argumentos).erro, caso.erro);
  }
}

TEST(OpcoesConferir, AjudaDocumentaOpcoesESaida) {
  const std::string ajuda = textoAjuda();
  EXPECT_EQ(ajuda.rfind("Uso: conferirDifal [opções] CAMINHO...\n", 0), 0u);
  for (const char* trecho :
       {"--relatorio ARQUIVO.csv", "--apuracao ARQUIVO.csv", "--json", "--campos", "-j N, --tarefas N", "-h, --help",
        "--versao", "Status de saída:", "\n  0 ", "\n  1 ", "\n  2 ", "\n  130 "})
    EXPECT_NE(ajuda.find(trecho), std::string::npos) << trecho;
  // A terminal of 80 columns shows it without wrapping.
  std::size_t inicio = 0;
  while (inicio < ajuda.size()) {
    const std::size_t fim = ajuda.find('\n', inicio);
    const std::string linha = ajuda.substr(inicio, fim - inicio);
    std::size_t pontos = 0;
    for (const char c : linha)
      pontos += (c & 0xC0) != 0x80;
    EXPECT_LE(pontos, 80u) << linha;
    inicio = fim + 1;
  }
}

} // namespace
