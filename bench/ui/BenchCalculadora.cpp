// What one keystroke in the detailed calculator costs until every result is written and painted (each key reads all
// the fields, runs the core twice when por dentro is chosen and rewrites the sixteen results), beside one bare
// QLineEdit::setText painted the same way: the floor any field that follows the keyboard pays.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "AmbienteJanela.h"
#include "AmbienteTeste.h"
#include "TSession.h"
#include "UFrmCalculadora.h"

namespace {

// Real encrypted tables beside the "executable", and every seam of the tests.
struct TAmbiente {
  TAmbienteTeste seams;
  TAmbiente() {
    gravaTabelas(seams.programa, tabelasPadrao());
    seams.defineAgora(QDateTime(QDate(2024, 6, 15), QTime(10, 0)));
  }
};

TAmbiente& ambiente() {
  static TAmbiente a;
  return a;
}

// One key and its undoing: the products field goes 1000 -> 10007 -> 1000, each step a full recalculation.
void teclaNaCalculadora(benchmark::State& estado) {
  Session.Close();
  auto janela = std::make_unique<TfrmCalculadora>();
  janela->show();
  auto* rem = janela->findChild<QComboBox*>(QStringLiteral("cbxUFRem"));
  auto* dest = janela->findChild<QComboBox*>(QStringLiteral("cbxUFDest"));
  rem->setCurrentIndex(rem->findText(QStringLiteral("SP")));
  dest->setCurrentIndex(dest->findText(QStringLiteral("BA"))); // rates from the tables
  if (estado.range(0) == 1)
    janela->findChild<QRadioButton*>(QStringLiteral("rdbPorDentro"))->setChecked(true);
  auto* produtos = janela->findChild<QLineEdit*>(QStringLiteral("edtProdutos"));
  produtos->setFocus();
  QTest::keyClicks(produtos, QStringLiteral("1000"));
  QCoreApplication::processEvents();
  for (auto _ : estado) {
    QTest::keyClick(produtos, Qt::Key_7);
    QCoreApplication::processEvents();
    QTest::keyClick(produtos, Qt::Key_Backspace);
    QCoreApplication::processEvents();
  }
  estado.SetItemsProcessed(2 * estado.iterations());
  const QString difal = janela->findChild<QLineEdit*>(QStringLiteral("edtDifal"))->text();
  if (difal != (estado.range(0) == 1 ? QStringLiteral("137,50") : QStringLiteral("110,00")))
    estado.SkipWithError(("DIFAL errado: " + difal.toStdString()).c_str());
}

void setTextNu(benchmark::State& estado) {
  QLineEdit campo;
  campo.show();
  for (auto _ : estado) {
    campo.setText(QStringLiteral("10007"));
    QCoreApplication::processEvents();
    campo.setText(QStringLiteral("1000"));
    QCoreApplication::processEvents();
  }
  estado.SetItemsProcessed(2 * estado.iterations());
}

BENCHMARK(teclaNaCalculadora)->Arg(0)->Arg(1)->ArgName("porDentro")->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(setTextNu)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Keeps each benchmark's real time per iteration, to print the ratios after the table.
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
        tempos[nome] = r.GetAdjustedRealTime();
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
  // Both loops do two edits per iteration, so the ratio is per keystroke too.
  const auto nu = relator.tempos.find("setTextNu");
  for (const char* tecla : {"teclaNaCalculadora/porDentro:0", "teclaNaCalculadora/porDentro:1"}) {
    const auto t = relator.tempos.find(tecla);
    if (t != relator.tempos.end() && nu != relator.tempos.end() && nu->second > 0)
      std::printf("%s / setTextNu = %.1f (%.1f µs por tecla)\n", tecla, t->second / nu->second, t->second / 2);
  }
  return 0;
}
