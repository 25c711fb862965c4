/*
 * Registers the built-in pictures once and assembles the program's icon from four PNG sizes.
 */
#include "URecursos.h"

#include <QImageReader>
#include <QPixmap>
#include <QString>

// Outside any namespace, as Qt requires.
static void registraRecursosUmaVez() {
  Q_INIT_RESOURCE(recursos);
}

void registraRecursos() {
  // A static's initialiser runs once, even when threads race; the comma gives it a value.
  static const bool registrados = (registraRecursosUmaVez(), true);
  (void)registrados;
}

QIcon iconeDoPrograma() {
  QIcon icone;
  for (int tamanho : {16, 32, 48, 64}) {
    QImageReader leitor(QStringLiteral(":/imagens/icone%1.png").arg(tamanho), "png");
    leitor.setAutoDetectImageFormat(false);
    icone.addPixmap(QPixmap::fromImage(leitor.read()));
  }
  return icone;
}
