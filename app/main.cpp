// The program's entry: one instance per desktop, the application's title, the main window and its event loop.
#include "AvisoRegional.h"
#include "Caixas.h"
#include "ConfiguracoesRegionais.h"
#include "Fontes.h"
#include "UFrmMain.h"
#include "UJUtils.h"
#include "UManipulador.h"
#include "UTraducoes.h"

#include <QApplication>

namespace {
// Caption of the main window and of every box, and the text by which a running instance is found.
const QString tituloApp = QStringLiteral(
    "Cálculo de ICMS e outras informações em operações interestaduais para consumidor final não contribuinte");
} // namespace

int main(int argc, char* argv[]) {
  // No command-line argument is read, not even the toolkit's own options: Qt sees the program's name only.
  int argcQt = argc > 0 ? 1 : 0;
  QApplication aplicacao(argcQt, argv);
  instalaAvisoMudancaRegional();
  carregaTraducoesQt(); // without them the toolkit's texts stay in English, nothing more
  // An error that escapes start-up goes to the error box; the exit code stays 0 on every path.
  executaManipulador([&] {
    leConfiguracoesRegionais();
    // The main window carries the taskbar button and the application object has no window of its own: nothing of
    // this process bears the title before the main window exists, so the search cannot find this process itself.
    verificaInstancia(tituloApp);
    defineTituloAplicacao(tituloApp);
    carregaFontes();
    // The stored layout is loaded first, then FormCreate runs (it ends the program itself when a table is missing).
    TfrmMain frmPrincipal;
    frmPrincipal.show(); // FormShow
    aplicacao.exec();
  });
  return 0;
}
