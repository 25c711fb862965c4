// The guard against two starts, the program's end, and the window search on a bare X server.
#include "Instancia.h"
#include "Processo.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {
// Runs corpo in a child process and gives its exit status (-1 when it did not exit normally).
int emFilho(const std::function<int()>& corpo) {
  const pid_t pid = fork();
  if (pid == 0)
    _exit(corpo());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Another process asking for the lock: this same program started again in its helper mode.
int travaEmOutroProcesso(const QString& titulo, const QByteArray& display = ":987") {
  QProcess outro;
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("TESTE_TRAVA_TITULO", titulo);
  ambiente.insert("DISPLAY", QString::fromLatin1(display));
  outro.setProcessEnvironment(ambiente);
  outro.start(QCoreApplication::applicationFilePath(), {});
  if (!outro.waitForFinished(10000))
    return -1;
  return outro.exitCode();
}

void defineTitulo(xcb_connection_t* c, xcb_window_t j, const QByteArray& titulo, bool utf8) {
  if (utf8) {
    auto netName = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 12, "_NET_WM_NAME"), nullptr);
    auto tipo = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 11, "UTF8_STRING"), nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, j, netName->atom, tipo->atom, 8, uint32_t(titulo.size()),
                        titulo.constData());
    free(netName);
    free(tipo);
  } else {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, j, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, uint32_t(titulo.size()),
                        titulo.constData());
  }
}
} // namespace

class TesteInstancia : public QObject {
  Q_OBJECT

private slots:
  void init() {
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime_.path()));
    qputenv("DISPLAY", ":987");
  }

  void travaExclusivaPorTituloEDisplay() {
    const QString titulo = QStringLiteral("Cálculo de ICMS");
    QCOMPARE(travaEmOutroProcesso(titulo), 1); // free: the other process took it, and let it go on ending
    QVERIFY(obtemTravaInstancia(titulo));
    QVERIFY(obtemTravaInstancia(titulo)); // this process holds it already
    QCOMPARE(travaEmOutroProcesso(titulo), 0);
    QCOMPARE(travaEmOutroProcesso(titulo, ":988"), 1); // another display is another desktop
    QCOMPARE(travaEmOutroProcesso(QStringLiteral("Outro título")), 1);
    QVERIFY(!QDir(runtime_.path()).entryList(QDir::Files).isEmpty()); // the lock lives in XDG_RUNTIME_DIR
  }

  void encerraComCodigoZero() {
    QCOMPARE(emFilho([] {
               encerraPrograma();
               return 7;
             }),
             0);
  }

  void ganchoDeEncerramento() {
    bool chamado = false;
    defineEncerramento([&] {
      chamado = true;
      throw std::runtime_error("fim");
    });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, encerraPrograma());
    QVERIFY(chamado);
    defineEncerramento({});
  }

  void semDisplayNadaEAchado() {
    qunsetenv("DISPLAY");
    QVERIFY(!trazJanelaParaFrente(QStringLiteral("qualquer")));
    qputenv("DISPLAY", ":986"); // no server there
    QVERIFY(!trazJanelaParaFrente(QStringLiteral("qualquer")));
  }

  // Without a window manager the search looks at the mapped children of the root and focuses the one found.
  void achaJanelaPeloTituloSemGerenciador() {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
      QSKIP("Xvfb não instalado");
    QProcess xvfb;
    // -displayfd: the server picks a free display and writes its number once it accepts connections.
    xvfb.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "320x240x24"});
    QVERIFY(xvfb.waitForStarted());
    QByteArray numero;
    for (int i = 0; i < 100 && !numero.contains('\n'); ++i) {
      xvfb.waitForReadyRead(100);
      numero += xvfb.readAllStandardOutput();
    }
    QVERIFY2(numero.contains('\n'), "Xvfb não respondeu");
    const QByteArray display = ":" + numero.trimmed();
    qputenv("DISPLAY", display);
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    QVERIFY(!xcb_connection_has_error(c));
    xcb_screen_t* tela = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const auto criaJanela = [&](const QByteArray& titulo, bool utf8, bool mapeia) {
      const xcb_window_t j = xcb_generate_id(c);
      xcb_create_window(c, XCB_COPY_FROM_PARENT, j, tela->root, 0, 0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                        tela->root_visual, 0, nullptr);
      defineTitulo(c, j, titulo, utf8);
      if (mapeia)
        xcb_map_window(c, j);
      return j;
    };
    const QString titulo = QStringLiteral("Cálculo de ICMS e outras informações");
    const xcb_window_t alvo = criaJanela(titulo.toUtf8(), true, true);
    criaJanela("Outra janela", false, true);
    criaJanela(QByteArray("Oculta"), false, false);
    criaJanela(QByteArray("Latin \xE9"), false, true);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    QVERIFY(trazJanelaParaFrente(titulo));
    auto foco = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    QCOMPARE(foco->focus, alvo);
    free(foco);
    QVERIFY(trazJanelaParaFrente(QString::fromUtf8("Latin é"))); // WM_NAME in Latin-1
    QVERIFY(!trazJanelaParaFrente(titulo + u' '));               // exact equality only
    QVERIFY(!trazJanelaParaFrente(QStringLiteral("Cálculo de ICMS")));
    QVERIFY(!trazJanelaParaFrente(QStringLiteral("Oculta"))); // not mapped
    xcb_disconnect(c);
    xvfb.terminate();
    xvfb.waitForFinished();
  }

private:
  QTemporaryDir runtime_;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (qEnvironmentVariableIsSet("TESTE_TRAVA_TITULO"))
    return obtemTravaInstancia(qEnvironmentVariable("TESTE_TRAVA_TITULO")) ? 1 : 0;
  TesteInstancia teste;
  return QTest::qExec(&teste, argc, argv);
}
#include "TesteInstancia.moc"
