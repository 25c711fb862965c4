// A second yardstick: the bare window with one line of text, so that what any window showing text pays (the font
// configuration, the font engine, text shaping) is told apart from what the program itself adds.
#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[]) {
  QApplication aplicacao(argc, argv);
  QLabel janela(QStringLiteral("Uma linha de texto"));
  janela.setWindowTitle(QStringLiteral("Janela com texto"));
  janela.resize(625, 548);
  janela.show();
  return QApplication::exec();
}
