// The value texts and one whole request, each beside the obvious library routine, with the ratios.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "UPedidoCalculo.h"

namespace {

constexpr std::size_t quantidade = 1024;

// Amounts as users type them: up to eight digits, mostly with cents.
const std::vector<double>& valores() {
  static const std::vector<double> v = [] {
    std::mt19937_64 gerador(2016);
    std::vector<double> lista;
    for (std::size_t i = 0; i < quantidade; ++i) {
      lista.push_back(static_cast<double>(gerador() % 100000000) / 100.0);
    }
    return lista;
  }();
  return v;
}

std::vector<std::string> textos(char separador) {
  std::vector<std::string> lista;
  for (const double v : valores()) {
    char texto[64];
    std::snprintf(texto, sizeof texto, "%.2f", v); // the benchmark keeps the C locale: a point
    std::string t = texto;
    if (separador != '.') {
      t[t.find('.')] = separador;
    }
    lista.push_back(t);
  }
  return lista;
}

void formataValor_(benchmark::State& estado) {
  std::size_t i = 0;
  for (auto _ : estado) {
    benchmark::DoNotOptimize(formataValor(valores()[i++ % quantidade], ','));
  }
}
BENCHMARK(formataValor_)->Name("formataValor");

void snprintf2f(benchmark::State& estado) {
  std::size_t i = 0;
  char texto[64];
  for (auto _ : estado) {
    std::snprintf(texto, sizeof texto, "%.2f", valores()[i++ % quantidade]);
    benchmark::DoNotOptimize(texto);
  }
}
BENCHMARK(snprintf2f)->Name("snprintf");

void converteValor_(benchmark::State& estado) {
  const std::vector<std::string> lista = textos(',');
  std::size_t i = 0;
  for (auto _ : estado) {
    benchmark::DoNotOptimize(converteValor(lista[i++ % quantidade], ','));
  }
}
BENCHMARK(converteValor_)->Name("converteValor");

void strtod_(benchmark::State& estado) {
  const std::vector<std::string> lista = textos('.');
  std::size_t i = 0;
  for (auto _ : estado) {
    benchmark::DoNotOptimize(std::strtod(lista[i++ % quantidade].c_str(), nullptr));
  }
}
BENCHMARK(strtod_)->Name("strtod");

void calculaPedido_(benchmark::State& estado) {
  const TPedidoCalculo pedido{"SP", "BA", "50", "1234,56", "2017", 2, 18, ','};
  for (auto _ : estado) {
    benchmark::DoNotOptimize(calculaPedido(pedido));
  }
}
BENCHMARK(calculaPedido_)->Name("calculaPedido");

// The same request done the plain way: strtod, double arithmetic, snprintf for the seven texts.
void pedidoIngenuo(benchmark::State& estado) {
  const std::string frete = "50", produtos = "1234.56";
  for (auto _ : estado) {
    const double vFrete = std::strtod(frete.c_str(), nullptr);
    const double vProdutos = std::strtod(produtos.c_str(), nullptr);
    const double difal = 0.18 * vProdutos - 0.07 * vProdutos;
    const double valores[] = {vFrete + vProdutos, vProdutos, 2, 18, 0.02 * vProdutos, 0.6 * difal, 0.4 * difal};
    std::string textos[7];
    for (int k = 0; k < 7; ++k) {
      char texto[64];
      std::snprintf(texto, sizeof texto, k == 2 || k == 3 ? "%.2f%%" : "R$ %.2f", valores[k]);
      textos[k] = texto;
    }
    benchmark::DoNotOptimize(textos);
  }
}
BENCHMARK(pedidoIngenuo)->Name("pedidoComStrtodESnprintf");

// Keeps each benchmark's CPU time per iteration, to print the ratios after the table.
class TRelatorio : public benchmark::ConsoleReporter {
public:
  TRelatorio() : ConsoleReporter(OO_Tabular) {} // plain text: the output usually goes to a log
  void ReportRuns(const std::vector<Run>& execucoes) override {
    for (const Run& e : execucoes) {
      if (e.run_type == Run::RT_Iteration && !e.error_occurred) {
        tempos[e.benchmark_name()] = e.GetAdjustedCPUTime(); // CPU time: the machine may be shared
      }
    }
    ConsoleReporter::ReportRuns(execucoes);
  }
  std::map<std::string, double> tempos;
};

} // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  TRelatorio relatorio;
  benchmark::RunSpecifiedBenchmarks(&relatorio);
  benchmark::Shutdown();
  const std::pair<const char*, const char*> pares[] = {
      {"formataValor", "snprintf"}, {"converteValor", "strtod"}, {"calculaPedido", "pedidoComStrtodESnprintf"}};
  for (const auto& [nosso, base] : pares) {
    const auto a = relatorio.tempos.find(nosso);
    const auto b = relatorio.tempos.find(base);
    if (a != relatorio.tempos.end() && b != relatorio.tempos.end() && b->second > 0) {
      std::printf("ratio %s/%s: %.2f\n", nosso, base, a->second / b->second);
    }
  }
  return 0;
}
