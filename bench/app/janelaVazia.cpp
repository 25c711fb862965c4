// The yardstick of the start-up benchmark: the least a Qt Widgets program does to show a window of the same size.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication aplicacao(argc, argv);
  QWidget janela;
  janela.setWindowTitle(QStringLiteral("Janela vazia"));
  janela.resize(625, 548);
  janela.show();
  return QApplication::exec();
}
