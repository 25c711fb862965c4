// Helper of the end-to-end scripts, for what xdotool cannot do:
//   auxiliarE2E janela <título>      a plain window of another program, titled as asked, until it is closed
//   auxiliarE2E mesma-mensagem <png> <título> <texto>
//                                     whether a capture of a message box's client area shows that text: the real
//                                     message box is shown here with them and compared pixel by pixel (run under the
//                                     same X display, after the program under test has ended; the title counts, since
//                                     the box is made wide enough for it)
//   auxiliarE2E uf-do-lembrete <png> the state abbreviation shown in a capture of the reminder's client area,
//                                     found by drawing the real dialog with each of the 27 and taking the nearest
#include "Caixas.h"
#include "Fontes.h"
#include "UEstados.h"
#include "UInformacaoUFDestinatario.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <limits>

namespace {
int mostraJanela(const QString& titulo) {
  QWidget janela;
  janela.setWindowTitle(titulo);
  janela.resize(320, 120);
  janela.show();
  return QApplication::exec();
}

int mesmaMensagem(const QString& arquivo, const QString& titulo, const QString& texto) {
  const QImage captura = QImage(arquivo).convertToFormat(QImage::Format_RGB32);
  if (captura.isNull()) {
    std::fprintf(stderr, "captura ilegível: %s\n", qPrintable(arquivo));
    return 2;
  }
  carregaFontes();
  defineTituloAplicacao(titulo);
  QImage desenho;
  QTimer::singleShot(0, [&desenho] {
    // Drawn once active, as the captured box was (the focused OK button looks different otherwise).
    QElapsedTimer relogio;
    relogio.start();
    QWidget* caixa = QApplication::activeModalWidget();
    while (relogio.elapsed() < 10000 && !(caixa && caixa->isActiveWindow())) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      caixa = QApplication::activeModalWidget();
    }
    if (caixa) {
      desenho = caixa->grab().toImage().convertToFormat(QImage::Format_RGB32);
      caixa->close();
    }
  });
  mostraMensagem(texto);
  if (desenho.size() != captura.size()) {
    std::fprintf(stderr, "tamanhos diferentes: captura %dx%d, caixa %dx%d\n", captura.width(), captura.height(),
                 desenho.width(), desenho.height());
    return 1;
  }
  int diferentes = 0;
  for (int y = 0; y < captura.height(); ++y)
    for (int x = 0; x < captura.width(); ++x)
      diferentes += captura.pixel(x, y) != desenho.pixel(x, y);
  if (diferentes > 0) {
    std::fprintf(stderr, "%d pixels diferentes\n", diferentes);
    return 1;
  }
  return 0;
}

// Sum of the channel differences inside the abbreviation's label.
qint64 distancia(const QImage& a, const QImage& b, const QRect& area) {
  qint64 soma = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      soma += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
    }
  return soma;
}

int reconheceUF(const QString& arquivo) {
  const QImage captura = QImage(arquivo).convertToFormat(QImage::Format_RGB32);
  if (captura.isNull()) {
    std::fprintf(stderr, "captura ilegível: %s\n", qPrintable(arquivo));
    return 2;
  }
  carregaFontes();
  QString melhor;
  qint64 menor = std::numeric_limits<qint64>::max();
  for (std::string_view uf : UFs) {
    auto* dialogo = new TfrmUFDest(nullptr);
    dialogo->xUFDestinatario = QString::fromLatin1(uf.data(), qsizetype(uf.size()));
    dialogo->show();
    const QImage desenho = dialogo->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area = dialogo->findChild<QLabel*>(QStringLiteral("lblUFDestinatario"))->geometry();
    dialogo->close();
    if (!captura.rect().contains(area) || !desenho.rect().contains(area)) {
      std::fprintf(stderr, "captura de %dx%d não contém o rótulo\n", captura.width(), captura.height());
      return 2;
    }
    const qint64 d = distancia(captura, desenho, area);
    if (d < menor) {
      menor = d;
      melhor = dialogo->xUFDestinatario;
    }
  }
  std::printf("%s\n", qPrintable(melhor));
  return 0;
}
} // namespace

int main(int argc, char* argv[]) {
  QApplication aplicacao(argc, argv);
  const QStringList argumentos = QApplication::arguments();
  const QString modo = argumentos.value(1);
  if (modo == u"janela" && argumentos.size() == 3)
    return mostraJanela(argumentos.at(2));
  if (modo == u"mesma-mensagem" && argumentos.size() == 5)
    return mesmaMensagem(argumentos.at(2), argumentos.at(3), argumentos.at(4));
  if (modo == u"uf-do-lembrete" && argumentos.size() == 3)
    return reconheceUF(argumentos.at(2));
  std::fputs("uso: auxiliarE2E janela <título> | mesma-mensagem <png> <título> <texto> | uf-do-lembrete <png>\n",
             stderr);
  return 2;
}
