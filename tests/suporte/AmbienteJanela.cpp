#include "AmbienteJanela.h"

#include <QApplication>
#include <QDir>
#include <QTest>

#include "Caixas.h"
#include "ConfiguracaoBuild.h"
#include "ConfiguracoesRegionais.h"
#include "UFrmMain.h"
#include "UTabelasAliquotas.h"

TTabelasTeste tabelasPadrao() {
  TTabelasTeste t;
  t.fcp = {{QStringLiteral("AL"), 1.0},
           {QStringLiteral("BA"), 2.0},
           {QStringLiteral("MG"), 2.0},
           {QStringLiteral("RJ"), 2.0},
           {QStringLiteral("SP"), std::nullopt}};
  t.icms = {{QStringLiteral("AC"), 17.0},
            {QStringLiteral("BA"), 18.0},
            {QStringLiteral("MG"), 18.0},
            {QStringLiteral("RJ"), 20.0},
            {QStringLiteral("SP"), 18.0}};
  return t;
}

void gravaTabelas(const QString& pasta, const TTabelasTeste& tabelas) {
  const QString senha = QString::fromLatin1(configuracaoBuild::senhaTabelas);
  using namespace tabelasAliquotas;
  gravaTabelaAliquotas(QDir(pasta).filePath(arquivoFCP), campoFCP, tabelas.fcp, senha);
  gravaTabelaAliquotas(QDir(pasta).filePath(arquivoICMS), campoInterna, tabelas.icms, senha);
}

QStringList caixasVistas() {
  QStringList textos;
  for (const caixasDeTeste::TCaixaVista& caixa : caixasDeTeste::vistas()) {
    switch (caixa.tipo) {
    case caixasDeTeste::TTipoCaixa::mensagem:
      textos << caixaMensagem(caixa.texto);
      break;
    case caixasDeTeste::TTipoCaixa::erro:
      textos << caixaErro(caixa.texto);
      break;
    case caixasDeTeste::TTipoCaixa::senha:
      textos << QStringLiteral("senha: ") + caixa.texto;
      break;
    case caixasDeTeste::TTipoCaixa::pergunta:
      textos << QStringLiteral("pergunta: ") + caixa.texto;
      break;
    }
  }
  caixasDeTeste::limpa();
  return textos;
}

QString caixaMensagem(const QString& texto) {
  return QStringLiteral("mensagem: ") + texto;
}

QString caixaErro(const QString& texto) {
  return QStringLiteral("erro: ") + texto;
}

void defineSeparador(char separador) {
  TConfiguracoesRegionais configuracoes = configuracoesRegionais();
  configuracoes.separadorDecimal = separador;
  defineConfiguracoesRegionais(configuracoes);
}

bool ativaJanela(TfrmMain& janela) {
  janela.show();
  QApplication::setActiveWindow(&janela);
  janela.activateWindow();
  return QTest::qWaitForWindowExposed(&janela) && QApplication::activeWindow() == &janela;
}
