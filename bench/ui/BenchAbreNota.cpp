// What opening an issued NF-e of the layout's 990 items costs in the detailed calculator, from the call until the
// items table and the panels are laid out and painted; beside the checker's core reading and checking the same file
// (what any opening pays before the window shows anything), and the bare read of its bytes.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "AmbienteJanela.h"
#include "AmbienteTeste.h"
#include "Arquivos.h"
#include "ConfiguracaoBuild.h"
#include "TSession.h"
#include "TTabelaItens.h"
#include "UCasosNomeados.h"
#include "UCsvVigencias.h"
#include "UFrmCalculadora.h"
#include "UGeradorNFe.h"
#include "UNotaAberta.h"
#include "UTabelaCifrada.h"
#include "UTabelasAliquotas.h"
#include "UTabelasCalculadora.h"

namespace {

constexpr int itensDaNota = 990;

// The generator's note of six varied items (freight, insurance, other costs, discount, IPI, an imported origin),
// its items repeated up to the layout's limit: a clean note, so the window shows it without a finding.
std::string notaGrande() {
  for (gerador::TCaso caso : gerador::casosNomeados()) {
    if (caso.nome != "porForaVariosItens")
      continue;
    const std::vector<gerador::TItemCaso> modelo = caso.itens;
    caso.itens.clear();
    for (int i = 0; i < itensDaNota; ++i)
      caso.itens.push_back(modelo[static_cast<std::size_t>(i) % modelo.size()]);
    return gerador::geraCaso(caso).xml;
  }
  throw std::invalid_argument("caso porForaVariosItens ausente");
}

// Real encrypted tables (today's and the dated ones) beside the "executable", every seam of the tests, and the note
// written to a temporary folder.
struct TAmbiente {
  TAmbienteTeste seams;
  QString arquivo;
  TAmbiente() {
    gravaTabelas(seams.programa, tabelasPadrao());
    QList<TLinhaVigenciaTabela> linhas;
    for (const TVigenciaCsv& linha : leCsvVigencias(QStringLiteral(CSV_VIGENCIAS)))
      linhas.append(linha.dados);
    gravaTabelaVigencias(QDir(seams.programa).filePath(tabelasAliquotas::arquivoVigencia), linhas,
                         QString::fromLatin1(configuracaoBuild::senhaTabelas));
    seams.defineAgora(QDateTime(QDate(2025, 6, 15), QTime(10, 0)));
    arquivo = seams.tmp.filePath(QStringLiteral("nota de 990 itens.xml"));
    const std::string xml = notaGrande();
    std::ofstream saida(caminhoPadrao(arquivo), std::ios::binary);
    saida.write(xml.data(), static_cast<std::streamsize>(xml.size()));
    if (!saida.good())
      throw std::runtime_error("nota não gravada");
  }
};

TAmbiente& ambiente() {
  static TAmbiente a;
  return a;
}

// Whether the window shows the whole note as read, with nothing it could not open.
std::string problemaDaJanela(const TfrmCalculadora& janela) {
  if (!janela.notaAberta())
    return "nota não aberta: " + janela.findChild<QLabel*>(QStringLiteral("lblAviso"))->text().toStdString();
  if (janela.tabelaItens()->quantidadeItens() != itensDaNota)
    return "itens na tabela: " + std::to_string(janela.tabelaItens()->quantidadeItens());
  if (janela.notaAberta()->temRejeicao || janela.notaAberta()->temDivergencia)
    return "a nota deveria passar em todas as regras";
  return {};
}

// The same file opened again and again in a live window: the calls return, then the events run so that the table
// and the panels lay out and paint.
void abreNaJanela(benchmark::State& estado) {
  Session.Close();
  auto janela = std::make_unique<TfrmCalculadora>();
  janela->show();
  QCoreApplication::processEvents();
  const QString& arquivo = ambiente().arquivo;
  for (auto _ : estado) {
    janela->abreArquivoNota(arquivo);
    QCoreApplication::processEvents();
  }
  if (const std::string problema = problemaDaJanela(*janela); !problema.empty())
    estado.SkipWithError(problema.c_str());
}

// The checker's core alone on the same file, with the dated table the window checks against.
void abreNoConferidor(benchmark::State& estado) {
  QObject dono;
  TTabelasCalculadora tabelas(&dono, ambiente().seams.programa);
  const nfe::TTabelaVigencias* vigencias = tabelas.vigencias();
  if (!vigencias) {
    estado.SkipWithError(("tabela datada ilegível: " + tabelas.avisoVigencias().toStdString()).c_str());
    return;
  }
  const std::filesystem::path caminho = caminhoPadrao(ambiente().arquivo);
  std::size_t itens = 0;
  for (auto _ : estado) {
    const nfe::TNotaAberta nota = nfe::abreArquivoNota(caminho, {}, *vigencias);
    itens = nota.itens.size();
    benchmark::DoNotOptimize(itens);
  }
  if (itens != itensDaNota)
    estado.SkipWithError(("itens lidos: " + std::to_string(itens)).c_str());
}

// The file's bytes read whole, nothing else.
void leituraNua(benchmark::State& estado) {
  const std::filesystem::path caminho = caminhoPadrao(ambiente().arquivo);
  std::size_t tamanho = 0;
  for (auto _ : estado) {
    std::ifstream entrada(caminho, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(entrada.tellg()), '\0');
    entrada.seekg(0);
    entrada.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    tamanho = static_cast<std::size_t>(entrada.gcount());
    benchmark::DoNotOptimize(tamanho);
  }
  estado.SetBytesProcessed(static_cast<std::int64_t>(tamanho) * estado.iterations());
}

BENCHMARK(abreNaJanela)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(abreNoConferidor)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(leituraNua)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Keeps each benchmark's real time per iteration (in nanoseconds), to print the ratios after the table.
class TRelatorComRazoes : public benchmark::ConsoleReporter {
public:
  TRelatorComRazoes() : ConsoleReporter(OO_Tabular) {}
  std::map<std::string, double> tempos;
  void ReportRuns(const std::vector<Run>& execucoes) override {
    ConsoleReporter::ReportRuns(execucoes);
    for (const Run& r : execucoes) {
      const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      std::string nome = r.run_name.str();
      if (const auto fim = nome.find("/real_time"); fim != std::string::npos)
        nome.erase(fim);
      if (r.run_type == Run::RT_Iteration || mediana)
        tempos[nome] = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
    }
  }
};

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacao(argc, argv);
  ambiente();
  benchmark::Initialize(&argc, argv);
  TRelatorComRazoes relator;
  benchmark::RunSpecifiedBenchmarks(&relator);
  benchmark::Shutdown();
  const auto janela = relator.tempos.find("abreNaJanela");
  const auto conferidor = relator.tempos.find("abreNoConferidor");
  const auto leitura = relator.tempos.find("leituraNua");
  if (janela != relator.tempos.end() && conferidor != relator.tempos.end() && conferidor->second > 0)
    std::printf("abreNaJanela / abreNoConferidor = %.1f (%.1f ms na janela, %.1f ms no conferidor, por abertura)\n",
                janela->second / conferidor->second, janela->second / 1e6, conferidor->second / 1e6);
  if (conferidor != relator.tempos.end() && leitura != relator.tempos.end() && leitura->second > 0)
    std::printf("abreNoConferidor / leituraNua = %.1f\n", conferidor->second / leitura->second);
  return 0;
}
