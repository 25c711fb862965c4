// What one cell typed in the calculator's items table costs with all 990 items until the window has read every item
// back (the model told of that one cell, the view painted), beside the same in a table of one item: the cost should
// not grow with the rows but for the reading, which only collects the values cached when each cell changed.
#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "AmbienteTeste.h"
#include "TTabelaItens.h"

namespace {

void celulaDigitada(benchmark::State& estado) {
  TAmbienteTeste ambiente;
  auto tabela = std::make_unique<TTabelaItens>();
  tabela->resize(1000, 600);
  tabela->show();
  tabela->defineAliquotasTabela(18 * umPorCento, 2 * umPorCento);
  const int linhas = static_cast<int>(estado.range(0));
  QStringList bloco;
  for (int i = 0; i < linhas; ++i)
    bloco << QStringLiteral("item\t0\t%1,00\t1,00").arg(i + 1);
  tabela->modelo()->cola(0, 0, bloco.join(u'\n'));
  const int alvo = linhas / 2;
  tabela->selecionaCelula(alvo, colIPI);
  QCoreApplication::processEvents();
  const QModelIndex celula = tabela->modelo()->index(alvo, colIPI);
  std::size_t lidos = 0;
  for (auto _ : estado) {
    tabela->modelo()->setData(celula, QStringLiteral("7"));
    lidos += tabela->itens().size();
    QCoreApplication::processEvents();
    tabela->modelo()->setData(celula, QStringLiteral("1"));
    lidos += tabela->itens().size();
    QCoreApplication::processEvents();
  }
  estado.SetItemsProcessed(2 * estado.iterations());
  if (lidos != 2 * estado.iterations() * static_cast<std::size_t>(linhas) || !tabela->itens()[alvo].item)
    estado.SkipWithError("itens lidos errados");
}

BENCHMARK(celulaDigitada)->Arg(1)->Arg(990)->ArgName("itens")->Unit(benchmark::kMicrosecond)->UseRealTime();

class TRelatorComRazoes : public benchmark::ConsoleReporter {
public:
  TRelatorComRazoes() : ConsoleReporter(OO_Tabular) {}
  std::map<std::string, double> tempos;
  void ReportRuns(const std::vector<Run>& execucoes) override {
    ConsoleReporter::ReportRuns(execucoes);
    for (const Run& r : execucoes) {
      std::string nome = r.run_name.str();
      if (const auto fim = nome.find("/real_time"); fim != std::string::npos)
        nome.erase(fim);
      if (r.run_type == Run::RT_Iteration)
        tempos[nome] = r.GetAdjustedRealTime();
    }
  }
};

} // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication aplicacao(argc, argv);
  benchmark::Initialize(&argc, argv);
  TRelatorComRazoes relator;
  benchmark::RunSpecifiedBenchmarks(&relator);
  benchmark::Shutdown();
  const auto um = relator.tempos.find("celulaDigitada/itens:1");
  const auto cheia = relator.tempos.find("celulaDigitada/itens:990");
  if (um != relator.tempos.end() && cheia != relator.tempos.end() && um->second > 0)
    std::printf("990 itens / 1 item = %.1f (%.1f µs por célula)\n", cheia->second / um->second, cheia->second / 2);
  return 0;
}
