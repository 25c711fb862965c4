// Whole runs of conferirDifal below its entry, over notes the project's generator writes into a temporary folder:
// the exit status, the listing and summary, the reports written whole or not at all, and the same output whatever
// the number of threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "UCasosNomeados.h"
#include "UCsvVigencias.h"
#include "UExecucaoConferir.h"
#include "UGeradorNFe.h"
#include "UOpcoesConferir.h"

namespace {

namespace fs = std::filesystem;

// A folder of the test's own, gone with it.
class TPasta {
public:
  TPasta() {
    std::mt19937_64 sorteio{std::random_device{}()};
    caminho_ = fs::temp_directory_path() / ("testeConsole-" + std::to_string(sorteio()));
    fs::create_directories(caminho_);
  }
  ~TPasta() {
    std::error_code erro;
    fs::remove_all(caminho_, erro);
  }
  std::string operator/(const std::string& nome) const { return (caminho_ / nome).string(); }
  void grava(const std::string& nome, const std::string& conteudo) const {
    fs::create_directories((caminho_ / nome).parent_path());
    std::ofstream arquivo(caminho_ / nome, std::ios::binary);
    arquivo << conteudo;
  }
  std::string le(const std::string& nome) const {
    std::ifstream arquivo(caminho_ / nome, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(arquivo), {});
  }
  // The names in the folder itself, sorted: what a run left there.
  std::vector<std::string> nomes() const {
    std::vector<std::string> nomes;
    for (const auto& entrada : fs::directory_iterator(caminho_))
      nomes.push_back(entrada.path().filename().string());
    std::sort(nomes.begin(), nomes.end());
    return nomes;
  }

private:
  fs::path caminho_;
};

const gerador::TCaso& caso(const std::string& nome) {
  const auto& casos = gerador::casosNomeados();
  const auto achado = std::find_if(casos.begin(), casos.end(), [&](const auto& c) { return c.nome == nome; });
  if (achado == casos.end())
    throw std::runtime_error("caso desconhecido: " + nome);
  return *achado;
}

std::string nota(const std::string& nome) {
  return gerador::geraCaso(caso(nome)).xml;
}

// The project's dated rates, the ones the build puts in the table: the generator's notes are written with them.
const nfe::TTabelaVigencias& vigenciasDoProjeto() {
  static const nfe::TTabelaVigencias tabela = [] {
    std::vector<nfe::TVigencia> linhas;
    for (const TVigenciaCsv& linha : leCsvVigencias(QStringLiteral(CSV_VIGENCIAS)))
      linhas.push_back(linha.dados.vigencia);
    return nfe::TTabelaVigencias(std::move(linhas));
  }();
  return tabela;
}

struct TExecucao {
  int status = -1;
  std::string saida;
  std::string erros;
};

struct TParametros {
  std::atomic<bool>* interromper = nullptr;
  std::function<nfe::TTabelaVigencias(std::string&)> vigencias = [](std::string&) { return vigenciasDoProjeto(); };
  std::streambuf* bufferSaida = nullptr; // the test's own, to act when the run writes
};

TExecucao executa(const std::vector<std::string>& argumentos, const TParametros& parametros = {}) {
  std::ostringstream saida, erros;
  std::ostream saidaPropria(parametros.bufferSaida);
  TAmbienteConferir ambiente;
  ambiente.saida = parametros.bufferSaida ? &saidaPropria : &saida;
  ambiente.erros = &erros;
  ambiente.vigencias = parametros.vigencias;
  ambiente.interromper = parametros.interromper;
  ambiente.versao = "9.9.9";
  TExecucao execucao;
  execucao.status = executaConferir(argumentos, ambiente);
  execucao.saida = saida.str();
  execucao.erros = erros.str();
  return execucao;
}

TEST(ExecucaoConferir, StatusDeSaida) {
  struct TCaso {
    const char* nome;
    std::vector<std::pair<std::string, std::string>> arquivos; // name, contents
    std::vector<std::string> argumentos;                       // "PASTA" stands for the folder
    int status;
    std::string naSaida;
    std::string nosErros;
  };
  const TCaso casos[] = {
      {"semAchados",
       {{"a.xml", nota("porFora1Item")}},
       {"PASTA"},
       saidaSemAchados,
       "sem achados                     1",
       ""},
      {"comRejeicao",
       {{"a.xml", nota("porFora1Item")}, {"b.xml", nota("falhaFcpDoItem")}},
       {"PASTA"},
       saidaComAchados,
       "rejeição 793",
       ""},
      {"soDivergencia", {{"a.xml", nota("falhaDifalDestino")}}, {"PASTA"}, saidaComAchados, "divergência 815", ""},
      {"soAviso", {{"a.xml", nota("falhaBaseSemMetodo")}}, {"PASTA"}, saidaSemAchados, "aviso base", ""},
      {"ilegivelEBoa",
       {{"a.xml", ""}, {"b.xml", nota("porFora1Item")}},
       {"PASTA"},
       saidaSemAchados,
       "a.xml: ilegível: ",
       ""},
      {"soIlegiveis",
       {{"a.xml", ""}, {"b.xml", "<nfeProc"}},
       {"PASTA"},
       saidaErro,
       "Entradas ilegíveis                2",
       "conferirDifal: nenhuma entrada pôde ser lida.\n"},
      {"pastaVazia", {}, {"PASTA"}, saidaErro, "Notas lidas                       0", "nenhuma entrada pôde ser lida"},
      {"caminhoInexistente",
       {},
       {"PASTA/nada.xml"},
       saidaErro,
       "nada.xml: ilegível: ",
       "nenhuma entrada pôde ser lida"},
      {"soCanceladaEEvento",
       {{"a.xml", nota("cancelada")}, {"a-cancelamento.xml", gerador::geraCaso(caso("cancelada")).xmlCancelamento}},
       {"PASTA"},
       saidaSemAchados,
       "canceladas (fora da apuração)   1",
       ""},
      {"erroDeUso",
       {{"a.xml", nota("falhaFcpDoItem")}},
       {"--xml", "PASTA"},
       saidaErro,
       "",
       "opção desconhecida: --xml"},
      {"ajuda", {}, {"--help"}, saidaSemAchados, "Uso: conferirDifal [opções] CAMINHO...", ""},
      {"versao", {}, {"--versao"}, saidaSemAchados, "conferirDifal 9.9.9\n", ""},
  };
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    TPasta pasta;
    for (const auto& [nome, conteudo] : c.arquivos)
      pasta.grava(nome, conteudo);
    std::vector<std::string> argumentos;
    for (std::string argumento : c.argumentos) {
      if (argumento.rfind("PASTA", 0) == 0)
        argumento = pasta / argumento.substr(std::min<std::size_t>(argumento.size(), 6));
      argumentos.push_back(argumento);
    }
    const TExecucao execucao = executa(argumentos);
    EXPECT_EQ(execucao.status, c.status) << execucao.saida << execucao.erros;
    EXPECT_NE(execucao.saida.find(c.naSaida), std::string::npos) << execucao.saida;
    if (c.nosErros.empty())
      EXPECT_EQ(execucao.erros, "");
    else
      EXPECT_NE(execucao.erros.find(c.nosErros), std::string::npos) << execucao.erros;
  }
}

TEST(ExecucaoConferir, RelatoriosGravadosInteirosSubstituindoOsAntigos) {
  TPasta pasta;
  pasta.grava("notas/a.xml", nota("falhaFcpDoItem"));
  pasta.grava("notas/b.xml", nota("porFora1Item"));
  pasta.grava("notas/c.xml", "");
  pasta.grava("achados.csv", "antigo");
  const TExecucao execucao =
      executa({"--relatorio", pasta / "achados.csv", "--apuracao", pasta / "apuracao.csv", pasta / "notas"});
  EXPECT_EQ(execucao.status, saidaComAchados) << execucao.erros;
  // Nothing but the two reports beside the notes: no temporary file left.
  EXPECT_EQ(pasta.nomes(), (std::vector<std::string>{"achados.csv", "apuracao.csv", "notas"}));
  const std::string achados = pasta.le("achados.csv");
  EXPECT_EQ(achados.rfind("\xEF\xBB\xBF"
                          "Arquivo;Entrada do zip;Chave de acesso;",
                          0),
            0u);
  EXPECT_EQ(std::count(achados.begin(), achados.end(), '\n'), 3); // header, the finding, the unreadable file
  EXPECT_NE(achados.find(";793;vFCPUFDest;66,08;65,98;0,10;"), std::string::npos) << achados;
  EXPECT_NE(achados.find("c.xml;;;;;;;;;Arquivo vazio.;ilegível\r\n"), std::string::npos) << achados;
  const std::string apuracao = pasta.le("apuracao.csv");
  EXPECT_EQ(apuracao.rfind("\xEF\xBB\xBFUF;Mês;Notas;", 0), 0u);
  EXPECT_EQ(std::count(apuracao.begin(), apuracao.end(), '\n'), 3); // header, MG and RJ
}

TEST(ExecucaoConferir, RelatorioQueNaoPodeSerCriadoFalhaAntesDeLer) {
  TPasta pasta;
  pasta.grava("notas/a.xml", nota("falhaFcpDoItem"));
  fs::create_directory(pasta / "pasta.csv");
  for (const std::string& destino : {pasta / "sem/pasta/achados.csv", pasta / "pasta.csv"}) {
    SCOPED_TRACE(destino);
    for (const char* opcao : {"--relatorio", "--apuracao"}) {
      const TExecucao execucao = executa({opcao, destino, pasta / "notas"});
      EXPECT_EQ(execucao.status, saidaErro);
      EXPECT_EQ(execucao.saida, ""); // nothing read
      EXPECT_NE(execucao.erros.find("Não foi possível criar o arquivo"), std::string::npos) << execucao.erros;
    }
  }
  EXPECT_EQ(pasta.nomes(), (std::vector<std::string>{"notas", "pasta.csv"}));
}

// A buffer that asks the run to stop as soon as the run writes its first line: an interruption halfway.
class TBufferQueInterrompe : public std::stringbuf {
public:
  explicit TBufferQueInterrompe(std::atomic<bool>& interromper) : interromper_(interromper) {}

protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    interromper_.store(true);
    return std::stringbuf::xsputn(s, n);
  }
  int_type overflow(int_type c) override {
    interromper_.store(true);
    return std::stringbuf::overflow(c);
  }

private:
  std::atomic<bool>& interromper_;
};

TEST(ExecucaoConferir, InterrompidaNaoGravaNemDeixaTemporarios) {
  TPasta pasta;
  pasta.grava("notas/a.xml", nota("falhaFcpDoItem"));
  for (int i = 0; i < 50; ++i)
    pasta.grava("notas/b" + std::to_string(i) + ".xml", nota("porFora1Item"));
  pasta.grava("achados.csv", "antigo");
  std::atomic<bool> interromper{false};
  TBufferQueInterrompe buffer(interromper);
  TParametros parametros;
  parametros.interromper = &interromper;
  parametros.bufferSaida = &buffer;
  const TExecucao execucao = executa(
      {"--relatorio", pasta / "achados.csv", "--apuracao", pasta / "apuracao.csv", pasta / "notas"}, parametros);
  EXPECT_EQ(execucao.status, saidaInterrompida);
  EXPECT_EQ(execucao.erros, "conferirDifal: interrompida; nenhum relatório foi gravado.\n");
  EXPECT_EQ(buffer.str().find("Resumo"), std::string::npos); // no summary of half a run
  EXPECT_EQ(pasta.le("achados.csv"), "antigo");
  EXPECT_EQ(pasta.nomes(), (std::vector<std::string>{"achados.csv", "notas"}));
}

TEST(ExecucaoConferir, JsonNaSaidaEResumoNosErros) {
  TPasta pasta;
  pasta.grava("a.xml", nota("falhaFcpDoItem"));
  pasta.grava("b.xml", "");
  pasta.grava("c.xml", nota("porFora1Item"));
  const TExecucao execucao = executa({"--json", pasta / ""});
  EXPECT_EQ(execucao.status, saidaComAchados);
  std::istringstream linhas(execucao.saida);
  std::vector<std::string> tipos;
  for (std::string linha; std::getline(linhas, linha);) {
    ASSERT_EQ(linha.rfind("{\"tipo\":\"", 0), 0u) << linha;
    ASSERT_EQ(linha.back(), '}') << linha;
    tipos.push_back(linha.substr(9, linha.find('"', 9) - 9));
  }
  EXPECT_EQ(tipos, (std::vector<std::string>{"achado", "ilegivel"}));
  EXPECT_NE(execucao.erros.find("Resumo da conferência"), std::string::npos);
}

TEST(ExecucaoConferir, TabelaDeVigenciasAusenteAvisaUmaVez) {
  TPasta pasta;
  pasta.grava("a.xml", nota("porFora1Item"));
  pasta.grava("b.xml", nota("fcpRJ"));
  TParametros parametros;
  int chamadas = 0;
  parametros.vigencias = [&](std::string& aviso) {
    ++chamadas;
    aviso = "sem a tabela";
    return nfe::TTabelaVigencias();
  };
  const TExecucao execucao = executa({pasta / ""}, parametros);
  EXPECT_EQ(chamadas, 1);
  EXPECT_EQ(execucao.erros, "conferirDifal: sem a tabela\n");
  EXPECT_EQ(execucao.status, saidaSemAchados);
}

TEST(ExecucaoConferir, MesmaSaidaComQualquerNumeroDeTarefas) {
  TPasta pasta;
  for (const gerador::TDocumentoGerado& documento : gerador::documentosDosCasos())
    if (documento.zip.empty())
      pasta.grava("notas/" + documento.caminho, documento.conteudo);
  pasta.grava("notas/vazio.xml", "");
  std::vector<std::string> saidas, relatorios;
  for (const char* tarefas : {"1", "2", "4"}) {
    const TExecucao execucao = executa({"-j", tarefas, "--relatorio", pasta / "r.csv", pasta / "notas"});
    EXPECT_EQ(execucao.status, saidaComAchados);
    saidas.push_back(execucao.saida);
    relatorios.push_back(pasta.le("r.csv"));
  }
  EXPECT_EQ(saidas[0], saidas[1]);
  EXPECT_EQ(saidas[0], saidas[2]);
  EXPECT_EQ(relatorios[0], relatorios[1]);
  EXPECT_EQ(relatorios[0], relatorios[2]);
}

} // namespace
