// The detailed calculator's entry: its window and event loop. Several may run at once; it keeps no settings.
#include "AvisoRegional.h"
#include "Caixas.h"
#include "ConfiguracoesRegionais.h"
#include "UFrmCalculadora.h"
#include "UManipulador.h"
#include "UTraducoes.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  // No command-line argument is read, not even the toolkit's own options: Qt sees the program's name only.
  int argcQt = argc > 0 ? 1 : 0;
  QApplication aplicacao(argcQt, argv);
  instalaAvisoMudancaRegional();
  carregaTraducoesQt();
  executaManipulador([&] {
    leConfiguracoesRegionais();
    defineTituloAplicacao(QStringLiteral("Calculadora DIFAL — cálculo detalhado")); // caption of the boxes
    TfrmCalculadora janela;
    janela.show();
    aplicacao.exec();
  });
  return 0;
}
