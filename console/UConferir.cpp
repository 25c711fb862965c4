#include "UConferir.h"

#include <QCoreApplication>
#include <exception>

#include "Arquivos.h"
#include "ConfiguracaoBuild.h"
#include "EDBEngineError.h"
#include "Terminal.h"
#include "UBufferSaida.h"
#include "UConsultaVigencias.h"
#include "UExecucaoConferir.h"
#include "UOpcoesConferir.h"

#ifndef APURADOR_VERSAO
#error "APURADOR_VERSAO comes from the build"
#endif

nfe::TTabelaVigencias vigenciasDaPastaDoPrograma(std::string& aviso) {
  std::string motivo;
  try {
    return leTabelaVigencias(pastaExecutavel(), QString::fromLatin1(configuracaoBuild::senhaTabelas));
  } catch (const EDBEngineError& e) {
    motivo = e.mensagem().split(QLatin1Char('\n'), Qt::SkipEmptyParts).join(QStringLiteral(" ")).toStdString();
  } catch (const std::exception& e) {
    motivo = e.what();
  }
  aviso = "a tabela das alíquotas por data não pôde ser lida (" + motivo + "); as alíquotas não serão conferidas.";
  return {};
}

int conferirDifal(int argc, char* argv[]) {
  // Qt sees the program's name only (the folder of the executable comes through it); the arguments are read below.
  int argcQt = argc > 0 ? 1 : 0;
  QCoreApplication aplicacao(argcQt, argv);

  TBufferSaida bufferSaida([](std::string_view texto) { return escreveFluxo(TFluxoPadrao::saida, texto); },
                           fluxoEhTerminal(TFluxoPadrao::saida));
  TBufferSaida bufferErros([](std::string_view texto) { return escreveFluxo(TFluxoPadrao::erro, texto); }, true);
  std::ostream saida(&bufferSaida);
  std::ostream erros(&bufferErros);

  static std::atomic<bool> interromper{false};
  interrupcaoPedeParada(interromper);

  TAmbienteConferir ambiente;
  ambiente.saida = &saida;
  ambiente.erros = &erros;
  ambiente.erroEhTerminal = fluxoEhTerminal(TFluxoPadrao::erro);
  ambiente.saidaEhTerminal = fluxoEhTerminal(TFluxoPadrao::saida);
  ambiente.caminho = caminhoDeArgumento;
  ambiente.vigencias = vigenciasDaPastaDoPrograma;
  ambiente.interromper = &interromper;
  ambiente.versao = APURADOR_VERSAO;
  int status = saidaErro;
  try {
    status = executaConferir(argumentosPrograma(argc, argv), ambiente);
  } catch (const std::exception& e) {
    erros << "conferirDifal: erro inesperado: " << e.what() << '\n';
  }
  saida.flush();
  erros.flush();
  return status;
}
