// What a click on "&Calcular" costs until the last result is written, over real encrypted tables: the first request
// of a run (which opens the tables and so pays their key derivation) and a request repeated in the locked state
// after a rate was not found, each beside the bare lookup doing the same table work in the same run.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "AmbienteJanela.h"
#include "AmbienteTeste.h"
#include "Caixas.h"
#include "ConfiguracaoBuild.h"
#include "ConfiguracoesRegionais.h"
#include "Fontes.h"
#include "Relogio.h"
#include "TSession.h"
#include "UConsultaAliquotas.h"
#include "UFrmMain.h"
#include "UJUtils.h"

namespace {

const QString senha = QString::fromLatin1(configuracaoBuild::senhaTabelas);

// The tables (BA found, AL without an internal rate) in the executable's folder, and every seam of the tests.
struct TAmbiente {
  TAmbienteTeste seams;
  QDir pasta{seams.programa};
  TAmbiente() {
    TTabelasTeste tabelas;
    tabelas.fcp = {{QStringLiteral("AL"), 1.0}, {QStringLiteral("BA"), 2.0}, {QStringLiteral("SP"), 2.0}};
    tabelas.icms = {{QStringLiteral("BA"), 18.0}, {QStringLiteral("SP"), 18.0}};
    gravaTabelas(seams.programa, tabelas);
    seams.defineAgora(QDateTime(QDate(2016, 6, 15), QTime(10, 0)));
    carregaFontes();
  }
};

TAmbiente& ambiente() {
  static TAmbiente a;
  return a;
}

// A fresh session and window, filled in as a user would leave it just before the click.
std::unique_ptr<TfrmMain> janelaPreenchida(const QString& ufDest) {
  Session.Close();
  auto janela = std::make_unique<TfrmMain>(); // FormCreate prepares the session again
  janela->show();
  auto* rem = janela->findChild<QComboBox*>(QStringLiteral("cbxUFRem"));
  auto* dest = janela->findChild<QComboBox*>(QStringLiteral("cbxUFDest"));
  rem->setCurrentIndex(rem->findText(QStringLiteral("SP")));
  dest->setCurrentIndex(dest->findText(ufDest));
  janela->findChild<QLineEdit*>(QStringLiteral("edtvlFrete"))->setText(QStringLiteral("50"));
  janela->findChild<QLineEdit*>(QStringLiteral("edtValorProdutos"))->setText(QStringLiteral("1000"));
  return janela;
}

QPushButton* calcular(TfrmMain& janela) {
  return janela.findChild<QPushButton*>(QStringLiteral("btnCalcular"));
}

void iniciaSessaoNua() {
  Session.Close();
  Session.setNetFileDir(ambiente().pasta.path());
  Session.setPrivateDir(ambiente().seams.dados);
  Session.AddPassword(senha);
}

void calculoPrimeiro(benchmark::State& estado) {
  QString resultado;
  for (auto _ : estado) {
    estado.PauseTiming();
    std::unique_ptr<TfrmMain> janela = janelaPreenchida(QStringLiteral("BA"));
    QPushButton* botao = calcular(*janela);
    estado.ResumeTiming();
    botao->click();
    estado.PauseTiming();
    resultado = janela->findChild<QLineEdit*>(QStringLiteral("edtValorICMSPartilhaUFRemetente"))->text();
    janela.reset();
    estado.ResumeTiming();
  }
  if (resultado != QStringLiteral("R$ 66,00"))
    estado.SkipWithError("resultado errado");
}

void pedidoRepetidoTravado(benchmark::State& estado) {
  std::unique_ptr<TfrmMain> janela = janelaPreenchida(QStringLiteral("AL"));
  QPushButton* botao = calcular(*janela);
  botao->click(); // locked-unfinished from here on
  for (auto _ : estado) {
    botao->click();
    caixasDeTeste::limpa();
  }
  if (!botao->isEnabled())
    estado.SkipWithError("não ficou travado sem terminar");
}

void consultaPrimeira(benchmark::State& estado) {
  QObject dono;
  for (auto _ : estado) {
    estado.PauseTiming();
    iniciaSessaoNua();
    estado.ResumeTiming();
    const TAliquotasUFDest r = consultaAliquotasUFDest(&dono, ambiente().pasta.path(), QStringLiteral("BA"));
    benchmark::DoNotOptimize(r);
    if (r.aliquotaInterna != 18)
      estado.SkipWithError("valor errado");
  }
}

void consultaRepetida(benchmark::State& estado) {
  iniciaSessaoNua();
  QObject dono;
  consultaAliquotasUFDest(&dono, ambiente().pasta.path(), QStringLiteral("AL"));
  for (auto _ : estado) {
    const TAliquotasUFDest r = consultaAliquotasUFDest(&dono, ambiente().pasta.path(), QStringLiteral("AL"));
    benchmark::DoNotOptimize(r);
    caixasDeTeste::limpa();
  }
}

BENCHMARK(calculoPrimeiro)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(consultaPrimeira)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(pedidoRepetidoTravado)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(consultaRepetida)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Keeps each benchmark's real time per iteration, to print the ratios after the table.
class TRelatorComRazoes : public benchmark::ConsoleReporter {
public:
  TRelatorComRazoes() : ConsoleReporter(OO_Tabular) {}
  std::map<std::string, double> tempos;
  void ReportRuns(const std::vector<Run>& execucoes) override {
    ConsoleReporter::ReportRuns(execucoes);
    for (const Run& r : execucoes) {
      const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      const std::string nome = r.benchmark_name();
      if (r.run_type == Run::RT_Iteration || mediana)
        tempos[nome.substr(0, nome.find('/'))] = r.GetAdjustedRealTime();
    }
  }
};

// Each pair is reported in one unit (ms for the first request, µs for the repeated one).
void imprimeRazao(const TRelatorComRazoes& relator, const char* pedido, const char* consulta) {
  const auto p = relator.tempos.find(pedido);
  const auto c = relator.tempos.find(consulta);
  if (p == relator.tempos.end() || c == relator.tempos.end() || c->second <= 0)
    return;
  std::printf("%s / %s = %.2f\n", pedido, consulta, p->second / c->second);
}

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
  imprimeRazao(relator, "calculoPrimeiro", "consultaPrimeira");
  imprimeRazao(relator, "pedidoRepetidoTravado", "consultaRepetida");
  return 0;
}
