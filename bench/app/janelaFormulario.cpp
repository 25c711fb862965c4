// The floor of the main window: the same form, widgets, fonts and pictures, and nothing of the program (no tables,
// no folders, no instance check, no translation, no calculation). What the program takes beyond this is its own.
#include <QApplication>

#include "Fontes.h"
#include "UFonteFormulario.h"
#include "URecursos.h"
#include "ui_UFrmMain.h"

int main(int argc, char* argv[]) {
  QApplication aplicacao(argc, argv);
  registraRecursos();
  carregaFontes();
  QWidget janela(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  janela.setFont(fonteFormulario());
  Ui::TfrmMain formulario;
  formulario.setupUi(&janela);
  janela.setWindowTitle(QStringLiteral("Janela do formulário"));
  janela.setFixedSize(625, 548);
  janela.show();
  return QApplication::exec();
}
