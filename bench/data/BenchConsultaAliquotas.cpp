// The cost of the rate lookup beside bare SQLCipher doing the same reads: both tables opened with the key and one
// row selected from each. The first lookup of a run pays the key derivation; a repeated one reuses the connections.
#include <sqlcipher/sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

#include "TSession.h"
#include "UConsultaAliquotas.h"
#include "UCsvAliquotas.h"

namespace {

const QString senha = QStringLiteral("benchsen");

struct TPastaTabelas {
  QTemporaryDir pasta;
  TPastaTabelas() {
    QDir(pasta.path()).mkpath(QStringLiteral("temp"));
    geraTabelasAliquotas(QStringLiteral(CSV_ALIQUOTAS), pasta.path(), senha);
  }
};

TPastaTabelas& tabelas() {
  static TPastaTabelas t;
  return t;
}

void iniciaSessao() {
  Session.Close();
  Session.setNetFileDir(tabelas().pasta.path());
  Session.setPrivateDir(tabelas().pasta.filePath(QStringLiteral("temp")));
  Session.AddPassword(senha);
}

// Bare SQLCipher: one table file opened read-only with the key.
sqlite3* abreComChave(const QString& arquivo) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(tabelas().pasta.filePath(arquivo).toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
  const QByteArray chave = senha.toUtf8();
  sqlite3_key(db, chave.constData(), int(chave.size()));
  return db;
}

// Bare SQLCipher: the value of one row, the parameter bound (1-based) and the column read (0-based).
double selecionaUmaLinha(sqlite3* db, const char* sql, const char* uf) {
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  sqlite3_bind_text(st, 1, uf, -1, SQLITE_STATIC);
  double valor = -1;
  if (sqlite3_step(st) == SQLITE_ROW)
    valor = sqlite3_column_double(st, 0);
  sqlite3_finalize(st);
  return valor;
}

const char* const sqlFCP = "SELECT aliquotaFCP FROM TabFCPUFDest WHERE UF = ?";
const char* const sqlICMS = "SELECT aliquotaInterna FROM TabICMSUFDest WHERE UF = ?";

void consultaPrimeira(benchmark::State& estado) {
  QObject dono;
  for (auto _ : estado) {
    estado.PauseTiming();
    iniciaSessao();
    estado.ResumeTiming();
    const TAliquotasUFDest r = consultaAliquotasUFDest(&dono, tabelas().pasta.path(), QStringLiteral("RJ"));
    benchmark::DoNotOptimize(r);
    if (r.aliquotaInterna != 20)
      estado.SkipWithError("valor errado");
  }
}

void sqlCipherPrimeira(benchmark::State& estado) {
  for (auto _ : estado) {
    sqlite3* fcp = abreComChave(QStringLiteral("TabFCPUFDest.db"));
    sqlite3* icms = abreComChave(QStringLiteral("TabICMSUFDest.db"));
    const double valorFCP = selecionaUmaLinha(fcp, sqlFCP, "RJ");
    const double valorInterna = selecionaUmaLinha(icms, sqlICMS, "RJ");
    benchmark::DoNotOptimize(valorFCP);
    if (valorInterna != 20)
      estado.SkipWithError("valor errado");
    sqlite3_close(fcp);
    sqlite3_close(icms);
  }
}

void consultaRepetida(benchmark::State& estado) {
  iniciaSessao();
  QObject dono;
  consultaAliquotasUFDest(&dono, tabelas().pasta.path(), QStringLiteral("RJ"));
  for (auto _ : estado) {
    const TAliquotasUFDest r = consultaAliquotasUFDest(&dono, tabelas().pasta.path(), QStringLiteral("RJ"));
    benchmark::DoNotOptimize(r);
  }
}

void sqlCipherRepetida(benchmark::State& estado) {
  sqlite3* fcp = abreComChave(QStringLiteral("TabFCPUFDest.db"));
  sqlite3* icms = abreComChave(QStringLiteral("TabICMSUFDest.db"));
  selecionaUmaLinha(fcp, sqlFCP, "RJ");
  selecionaUmaLinha(icms, sqlICMS, "RJ");
  for (auto _ : estado) {
    benchmark::DoNotOptimize(selecionaUmaLinha(fcp, sqlFCP, "RJ"));
    benchmark::DoNotOptimize(selecionaUmaLinha(icms, sqlICMS, "RJ"));
  }
  sqlite3_close(fcp);
  sqlite3_close(icms);
}

BENCHMARK(consultaPrimeira)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(sqlCipherPrimeira)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(consultaRepetida)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(sqlCipherRepetida)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Keeps each benchmark's times per iteration, to print the ratios after the table.
class TRelatorComRazoes : public benchmark::ConsoleReporter {
public:
  TRelatorComRazoes() : ConsoleReporter(OO_Tabular) {}
  struct TTempos {
    double real = 0;
    double cpu = 0;
  };
  std::map<std::string, TTempos> tempos;
  void ReportRuns(const std::vector<Run>& execucoes) override {
    ConsoleReporter::ReportRuns(execucoes);
    for (const Run& r : execucoes) {
      // With repetitions, the median stands for the benchmark.
      const bool mediana = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
      const std::string nome = r.benchmark_name();
      const std::string base = nome.substr(0, nome.find('/'));
      if (r.run_type == Run::RT_Iteration || mediana)
        tempos[base] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
    }
  }
};

} // namespace

int main(int argc, char** argv) {
  QCoreApplication aplicacao(argc, argv);
  benchmark::Initialize(&argc, argv);
  TRelatorComRazoes relator;
  benchmark::RunSpecifiedBenchmarks(&relator);
  const auto razao = [&](const char* consulta, const char* puro) {
    const auto a = relator.tempos.find(consulta);
    const auto b = relator.tempos.find(puro);
    if (a != relator.tempos.end() && b != relator.tempos.end() && b->second.real > 0 && b->second.cpu > 0)
      std::printf("%-17s / %-18s = %.2fx real time, %.2fx CPU time\n", consulta, puro, a->second.real / b->second.real,
                  a->second.cpu / b->second.cpu);
  };
  std::printf("\nLookup / bare SQLCipher (same reads: both tables, one row each):\n");
  razao("consultaPrimeira", "sqlCipherPrimeira");
  razao("consultaRepetida", "sqlCipherRepetida");
  Session.Close();
  benchmark::Shutdown();
  return 0;
}
