#include "UExecucaoConferir.h"

#include <memory>
#include <optional>

#include "ArquivoAtomico.h"
#include "UBufferSaida.h"
#include "UConferencia.h"
#include "UOpcoesConferir.h"
#include "UProgressoConferir.h"
#include "URelatorios.h"

namespace {

// A report under construction: its temporary file and the stream that writes into it. The first write error is kept
// and stops the run.
class TRelatorio {
public:
  TRelatorio(const std::filesystem::path& destino, std::atomic<bool>& parar)
      : arquivo_(destino), buffer_(
                               [this, &parar](std::string_view bytes) {
                                 try {
                                   arquivo_.escreve(bytes);
                                   return true;
                                 } catch (const EErroArquivo& e) {
                                   erro_ = e.what();
                                   parar.store(true);
                                   return false;
                                 }
                               },
                               false),
        fluxo_(&buffer_) {}
  std::ostream& fluxo() { return fluxo_; }
  // Whole on disk under its name, or the reason it is not.
  std::optional<std::string> confirma() {
    fluxo_.flush();
    if (!erro_.empty())
      return erro_;
    try {
      arquivo_.confirma();
    } catch (const EErroArquivo& e) {
      return std::string(e.what());
    }
    return std::nullopt;
  }
  bool falhou() const { return !erro_.empty(); }

private:
  TArquivoAtomico arquivo_;
  std::string erro_;
  TBufferSaida buffer_;
  std::ostream fluxo_;
};

} // namespace

int executaConferir(const std::vector<std::string>& argumentos, const TAmbienteConferir& ambiente) {
  std::ostream& saida = *ambiente.saida;
  std::ostream& erros = *ambiente.erros;
  const TLeituraOpcoes leitura = leOpcoesConferir(argumentos);
  if (!leitura.erro.empty()) {
    erros << "conferirDifal: " << leitura.erro << "\nUse \"conferirDifal --help\" para ver as opções.\n";
    return saidaErro;
  }
  const TOpcoesConferir& opcoes = leitura.opcoes;
  if (opcoes.ajuda) {
    saida << textoAjuda();
    return saidaSemAchados;
  }
  if (opcoes.versao) {
    saida << "conferirDifal " << ambiente.versao << '\n';
    return saidaSemAchados;
  }

  std::atomic<bool> pararLocal{false};
  std::atomic<bool>& parar = ambiente.interromper ? *ambiente.interromper : pararLocal;
  // The reports' temporary files first: a folder that cannot take them fails before anything is read.
  std::unique_ptr<TRelatorio> relatorio, apuracao;
  try {
    if (opcoes.relatorio)
      relatorio = std::make_unique<TRelatorio>(ambiente.caminho(*opcoes.relatorio), parar);
    if (opcoes.apuracao)
      apuracao = std::make_unique<TRelatorio>(ambiente.caminho(*opcoes.apuracao), parar);
  } catch (const EErroArquivo& e) {
    erros << "conferirDifal: " << e.what() << '\n';
    return saidaErro;
  }

  std::string aviso;
  const nfe::TTabelaVigencias vigencias = ambiente.vigencias ? ambiente.vigencias(aviso) : nfe::TTabelaVigencias();
  if (!aviso.empty())
    erros << "conferirDifal: " << aviso << '\n' << std::flush;

  std::vector<std::filesystem::path> caminhos;
  for (const std::string& caminho : opcoes.caminhos)
    caminhos.push_back(ambiente.caminho(caminho));

  std::optional<nfe::TRelatorioAchadosCsv> csv;
  if (relatorio)
    csv.emplace(relatorio->fluxo());
  nfe::TResumoConferencia resumo;
  bool listou = false;
  TIndicadorProgresso progresso([&](std::string_view texto) { erros << texto << std::flush; });
  nfe::TOpcoesConferencia opcoesConferencia;
  opcoesConferencia.tarefas = opcoes.tarefas;
  opcoesConferencia.cancelar = &parar;
  if (ambiente.erroEhTerminal)
    opcoesConferencia.progresso = [&](const nfe::TProgresso& p) { progresso.atualiza(p); };

  nfe::confereEntradas(caminhos, vigencias, opcoesConferencia, [&](nfe::TResultadoEntrada&& resultado) {
    if (parar.load())
      return; // what comes after a stop is not reported: the run ends as interrupted
    resumo.acrescenta(resultado);
    if (csv)
      csv->acrescenta(resultado);
    if (opcoes.json) {
      nfe::escreveAchadosJson(saida, resultado);
    } else if (resultado.situacao != nfe::TSituacaoEntrada::nota || !resultado.conferencia.achados.empty()) {
      if (ambiente.saidaEhTerminal)
        progresso.limpa();
      nfe::escreveListagem(saida, resultado, opcoes.campos);
      listou = true;
    }
  });
  progresso.limpa();
  saida << std::flush;

  // A report that could not be written stopped the run: what was read is not summed up as if it were all.
  std::vector<std::string> falhas;
  for (TRelatorio* arquivo : {relatorio.get(), apuracao.get()})
    if (arquivo && arquivo->falhou())
      falhas.push_back(*arquivo->confirma());
  if (falhas.empty() && parar.load()) {
    erros << "conferirDifal: interrompida; nenhum relatório foi gravado.\n";
    return saidaInterrompida;
  }
  if (falhas.empty()) {
    if (apuracao)
      nfe::escreveApuracaoCsv(apuracao->fluxo(), resumo.apuracao());
    for (TRelatorio* arquivo : {relatorio.get(), apuracao.get()})
      if (arquivo)
        if (const auto falha = arquivo->confirma())
          falhas.push_back(*falha);
  }
  if (!falhas.empty() && parar.load()) {
    for (const std::string& falha : falhas)
      erros << "conferirDifal: " << falha << '\n';
    erros << "conferirDifal: a conferência parou; nenhum relatório foi gravado.\n";
    return saidaErro;
  }

  std::ostream& destinoResumo = opcoes.json ? erros : saida;
  if (listou)
    saida << '\n';
  nfe::escreveResumo(destinoResumo, resumo);
  destinoResumo << std::flush;

  for (const std::string& falha : falhas)
    erros << "conferirDifal: " << falha << '\n';
  if (!falhas.empty())
    return saidaErro;
  if (!resumo.algoLido()) {
    erros << "conferirDifal: nenhuma entrada pôde ser lida.\n";
    return saidaErro;
  }
  return resumo.temRejeicaoOuDivergencia() ? saidaComAchados : saidaSemAchados;
}
