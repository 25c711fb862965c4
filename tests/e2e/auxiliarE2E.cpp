// Helper of the end-to-end scripts, for what xdotool cannot do:
//   auxiliarE2E janela <título>      a plain window of another program, titled as asked, until it is closed
//   auxiliarE2E mesma-mensagem <png> <título> <texto>
//                                     whether a capture of a message box's client area shows that text: the real
//                                     message box is shown here with them and compared pixel by pixel (run under the
//                                     same X display, after the program under test has ended; the title counts, since
//                                     the box is made wide enough for it)
//   auxiliarE2E uf-do-lembrete <png> the state abbreviation shown in a capture of the reminder's client area,
//                                     found by drawing the real dialog with each of the 27 and taking the nearest
//   auxiliarE2E mesmos-desabilitados <png> <controle>=<texto>...
//                                     whether a capture of the main window's client area shows each named control
//                                     disabled with that text (a list: its row with that text), for what cannot be
//                                     copied: the real main window is shown here (so run from a copy beside the
//                                     tables), each control given its text, and its rectangle compared pixel by pixel
//   auxiliarE2E centros-calculadora <largura>x<altura> <controle>...
//                                     where each named control of the detailed calculator's window lies (its centre,
//                                     in the client area), for a window of that client size: the real window is laid
//                                     out here with the same fonts (run under the same X display); a cell of the
//                                     items table is named celula:<linha>:<título da coluna>, its row added here when
//                                     missing and the grid scrolled from its start to it, as the keyboard scrolls it;
//                                     <lista>=<texto> first chooses that line of a list, as the user did (a
//                                     destination's hint takes room in the layout)
//   auxiliarE2E conferir-notas <tarefas>
//                                     the calculator's real "Conferir notas…" window on its own, checking with that
//                                     many threads, until it is closed (run from a copy beside the tables: it reads
//                                     the dated rates from its own folder); its dialogs are the real ones
#include "Caixas.h"
#include "Fontes.h"
#include "Processo.h"
#include "TTabelaItens.h"
#include "UEstados.h"
#include "UFrmCalculadora.h"
#include "UFrmConferirNotas.h"
#include "UFrmMain.h"
#include "UInformacaoUFDestinatario.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {
int mostraJanela(const QString& titulo) {
  QWidget janela;
  janela.setWindowTitle(titulo);
  janela.resize(320, 120);
  janela.show();
  return QApplication::exec();
}

int mostraConferirNotas(const QString& tarefas) {
  bool lido = false;
  const int quantas = tarefas.toInt(&lido);
  if (!lido || quantas < 0)
    return 2;
  TfrmConferirNotas janela;
  janela.defineTarefas(quantas);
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

struct TJanelaNaoAbriu : std::runtime_error {
  using std::runtime_error::runtime_error;
};

int mesmosDesabilitados(const QString& arquivo, const QStringList& esperados) {
  const QImage captura = QImage(arquivo).convertToFormat(QImage::Format_RGB32);
  if (captura.isNull()) {
    std::fprintf(stderr, "captura ilegível: %s\n", qPrintable(arquivo));
    return 2;
  }
  carregaFontes();
  // A box or the end of the program while the window is made (a table missing here) is no answer.
  caixasDeTeste::ativa();
  defineEncerramento([] { throw TJanelaNaoAbriu("a janela principal não abriu"); });
  std::unique_ptr<TfrmMain> janela;
  try {
    janela = std::make_unique<TfrmMain>();
  } catch (const TJanelaNaoAbriu& erro) {
    std::fprintf(stderr, "%s (as tabelas estão ao lado do auxiliar?)\n", erro.what());
    return 2;
  }
  QList<QWidget*> controles;
  for (const QString& esperado : esperados) {
    const qsizetype igual = esperado.indexOf(u'=');
    QWidget* controle = igual > 0 ? janela->findChild<QWidget*>(esperado.left(igual)) : nullptr;
    const QString texto = esperado.mid(igual + 1);
    auto* campo = qobject_cast<QLineEdit*>(controle);
    auto* lista = qobject_cast<QComboBox*>(controle);
    if (campo) {
      campo->setText(texto);
    } else if (lista && lista->findText(texto) >= 0) {
      lista->setCurrentIndex(lista->findText(texto));
    } else {
      std::fprintf(stderr, "sem campo, ou lista com essa linha: %s\n", qPrintable(esperado));
      return 2;
    }
    controle->setEnabled(false);
    controle->setVisible(true);
    controles.append(controle);
  }
  // Taken from the screen once shown and active, as the capture was: drawn into a picture instead, the style gives
  // a field's frame other pixels.
  janela->show();
  QElapsedTimer relogio;
  relogio.start();
  while (relogio.elapsed() < 10000 && !janela->isActiveWindow())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  if (!janela->isActiveWindow()) {
    std::fputs("a janela desenhada aqui não ficou ativa\n", stderr);
    return 1;
  }
  QCoreApplication::processEvents();
  const QImage desenho = janela->screen()->grabWindow(janela->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  if (desenho.size() != captura.size()) {
    std::fprintf(stderr, "tamanhos diferentes: captura %dx%d, janela %dx%d\n", captura.width(), captura.height(),
                 desenho.width(), desenho.height());
    return 1;
  }
  int resultado = 0;
  for (QWidget* controle : controles) {
    const QRect area = controle->geometry();
    int diferentes = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        diferentes += captura.pixel(x, y) != desenho.pixel(x, y);
    if (diferentes > 0) {
      std::fprintf(stderr, "%s: %d pixels diferentes\n", qPrintable(controle->objectName()), diferentes);
      resultado = 1;
    }
  }
  return resultado;
}
int centrosCalculadora(const QString& tamanho, const QStringList& nomes) {
  const QStringList partes = tamanho.split(u'x');
  if (partes.size() != 2) {
    std::fprintf(stderr, "tamanho ilegível: %s\n", qPrintable(tamanho));
    return 2;
  }
  caixasDeTeste::ativa(); // a table this copy cannot open must not stop it
  TfrmCalculadora janela;
  for (const QString& nome : nomes) {
    const qsizetype igual = nome.indexOf(u'=');
    auto* lista = igual > 0 ? janela.findChild<QComboBox*>(nome.left(igual)) : nullptr;
    if (lista && lista->findText(nome.mid(igual + 1)) >= 0)
      lista->setCurrentIndex(lista->findText(nome.mid(igual + 1)));
    else if (igual > 0)
      std::fprintf(stderr, "sem lista, ou lista sem essa linha: %s\n", qPrintable(nome));
  }
  // The program under test has its tables: no note about them takes a line of the layout here either.
  if (auto* aviso = janela.findChild<QLabel*>(QStringLiteral("lblAvisoTabelas"))) {
    aviso->clear();
    aviso->hide();
  }
  // Laid out as shown (a hidden window's group boxes are not), but never mapped: the window under test keeps the
  // focus.
  janela.setAttribute(Qt::WA_DontShowOnScreen);
  janela.show();
  // The size given, whatever the window chose for itself when shown here (the lists chosen above may have changed
  // what it asks for): its least size is where the program under test had set it, at most this one.
  const QSize cliente(partes.at(0).toInt(), partes.at(1).toInt());
  janela.setMinimumSize(janela.minimumSize().boundedTo(cliente));
  janela.resize(cliente);
  QCoreApplication::processEvents();
  int resultado = 0;
  for (const QString& nome : nomes) {
    if (nome.contains(u'='))
      continue;
    if (nome.startsWith(u"celula:")) {
      const QStringList partes = nome.split(u':');
      TTabelaItens* tabela = janela.tabelaItens();
      int coluna = -1;
      for (int c = 0; c < quantidadeColunasItens; ++c)
        if (TModeloItens::tituloColuna(c) == partes.value(2))
          coluna = c;
      bool numero = false;
      const int linha = partes.value(1).toInt(&numero);
      if (partes.size() != 3 || coluna < 0 || !numero || linha < 0 || linha >= maximoItens) {
        std::fprintf(stderr, "célula ilegível: %s\n", qPrintable(nome));
        resultado = 2;
        continue;
      }
      while (tabela->quantidadeItens() <= linha)
        tabela->modelo()->insereLinha(tabela->quantidadeItens());
      QTableView* grade = tabela->tabela();
      const QModelIndex indice = tabela->modelo()->index(linha, coluna);
      grade->scrollToTop();
      grade->horizontalScrollBar()->setValue(0);
      grade->scrollTo(indice);
      QCoreApplication::processEvents();
      const QPoint centro = grade->viewport()->mapTo(&janela, grade->visualRect(indice).center());
      std::printf("%s %d %d\n", qPrintable(nome), centro.x(), centro.y());
      continue;
    }
    const QWidget* controle = janela.findChild<QWidget*>(nome);
    if (!controle) {
      std::fprintf(stderr, "sem controle: %s\n", qPrintable(nome));
      resultado = 2;
      continue;
    }
    const QPoint centro = controle->mapTo(&janela, controle->rect().center());
    std::printf("%s %d %d\n", qPrintable(nome), centro.x(), centro.y());
  }
  return resultado;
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
  if (modo == u"mesmos-desabilitados" && argumentos.size() >= 4)
    return mesmosDesabilitados(argumentos.at(2), argumentos.mid(3));
  if (modo == u"centros-calculadora" && argumentos.size() >= 4)
    return centrosCalculadora(argumentos.at(2), argumentos.mid(3));
  if (modo == u"conferir-notas" && argumentos.size() == 3)
    return mostraConferirNotas(argumentos.at(2));
  std::fputs("uso: auxiliarE2E janela <título> | mesma-mensagem <png> <título> <texto> | uf-do-lembrete <png> | "
             "mesmos-desabilitados <png> <controle>=<texto>... | centros-calculadora <largura>x<altura> <controle>... "
             "| conferir-notas <tarefas>\n",
             stderr);
  return 2;
}
