// What one change in the detailed calculator costs until every result is written and painted, for a note of one item
// and of the NF-e's 990: an item's cell typed (the whole note read back and calculated, twice when por dentro is
// chosen, then only what changed shown), and a keystroke in the note-level freight (its parts spread over every item
// and the column shown again); beside one bare QLineEdit::setText painted the same way, the floor any field that
// follows the keyboard pays.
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
#include "TTabelaItens.h"
#include "UFrmCalculadora.h"
#include "UValorDecimal.h"

using namespace nota;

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

// SP to BA (rates from the tables), the items pasted as from a spreadsheet: products 1000,00 each.
std::unique_ptr<TfrmCalculadora> janelaComItens(int itens, bool porDentro) {
  Session.Close();
  auto janela = std::make_unique<TfrmCalculadora>();
  janela->show();
  auto* rem = janela->findChild<QComboBox*>(QStringLiteral("cbxUFRem"));
  auto* dest = janela->findChild<QComboBox*>(QStringLiteral("cbxUFDest"));
  rem->setCurrentIndex(rem->findText(QStringLiteral("SP")));
  dest->setCurrentIndex(dest->findText(QStringLiteral("BA")));
  if (porDentro)
    janela->findChild<QRadioButton*>(QStringLiteral("rdbPorDentro"))->setChecked(true);
  QStringList bloco;
  for (int i = 0; i < itens; ++i)
    bloco << QStringLiteral("item %1\t0\t1000").arg(i + 1);
  TTabelaItens* tabela = janela->tabelaItens();
  tabela->modelo()->cola(0, 0, bloco.join(u'\n'));
  tabela->selecionaCelula(itens / 2, colIPI);
  QCoreApplication::processEvents();
  return janela;
}

// One item's IPI typed and typed back (0 -> 7,00 -> 0), each a full recalculation of the note.
void celulaNaCalculadora(benchmark::State& estado) {
  const int itens = static_cast<int>(estado.range(0));
  const bool porDentro = estado.range(1) == 1;
  const auto janela = janelaComItens(itens, porDentro);
  TTabelaItens* tabela = janela->tabelaItens();
  const QModelIndex celula = tabela->modelo()->index(itens / 2, colIPI);
  for (auto _ : estado) {
    tabela->modelo()->setData(celula, QStringLiteral("7"));
    QCoreApplication::processEvents();
    tabela->modelo()->setData(celula, QStringLiteral("0"));
    QCoreApplication::processEvents();
  }
  estado.SetItemsProcessed(2 * estado.iterations());
  const QString total = janela->findChild<QLineEdit*>(QStringLiteral("edtTotalVNF"))->text();
  const QString esperado = QString::fromStdString(formataValorAgrupado(itens * TCentavos{100000}, ','));
  if (total != esperado)
    estado.SkipWithError(("vNF da nota errado: " + total.toStdString()).c_str());
}

// A keystroke in the note-level freight and its undoing: 100 -> 1007 -> 100, spread over every item each time.
void freteDaNota(benchmark::State& estado) {
  const int itens = static_cast<int>(estado.range(0));
  const auto janela = janelaComItens(itens, false);
  auto* frete = janela->findChild<QLineEdit*>(QStringLiteral("edtFrete"));
  frete->setFocus();
  QTest::keyClicks(frete, QStringLiteral("100"));
  QCoreApplication::processEvents();
  for (auto _ : estado) {
    QTest::keyClick(frete, Qt::Key_7);
    QCoreApplication::processEvents();
    QTest::keyClick(frete, Qt::Key_Backspace);
    QCoreApplication::processEvents();
  }
  estado.SetItemsProcessed(2 * estado.iterations());
  const QString total = janela->findChild<QLineEdit*>(QStringLiteral("edtTotalVNF"))->text();
  const QString esperado = QString::fromStdString(formataValorAgrupado(itens * TCentavos{100000} + 10000, ','));
  if (total != esperado)
    estado.SkipWithError(("vNF da nota errado: " + total.toStdString()).c_str());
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

BENCHMARK(celulaNaCalculadora)
    ->ArgsProduct({{1, 990}, {0, 1}})
    ->ArgNames({"itens", "porDentro"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(freteDaNota)->Arg(1)->Arg(990)->ArgName("itens")->Unit(benchmark::kMicrosecond)->UseRealTime();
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
  // Every loop does two edits per iteration, so the ratio is per change too.
  const auto nu = relator.tempos.find("setTextNu");
  for (const char* tecla :
       {"celulaNaCalculadora/itens:1/porDentro:0", "celulaNaCalculadora/itens:990/porDentro:0",
        "celulaNaCalculadora/itens:990/porDentro:1", "freteDaNota/itens:1", "freteDaNota/itens:990"}) {
    const auto t = relator.tempos.find(tecla);
    if (t != relator.tempos.end() && nu != relator.tempos.end() && nu->second > 0)
      std::printf("%s / setTextNu = %.1f (%.1f µs por alteração)\n", tecla, t->second / nu->second, t->second / 2);
  }
  return 0;
}
