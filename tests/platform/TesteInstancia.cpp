// The guard against two starts, the program's end, and the window search on a bare X server.
#include "Instancia.h"
#include "Processo.h"

#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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

// Another process that takes the guard, prints 1 or 0, and holds the guard until its standard input closes.
std::unique_ptr<QProcess> iniciaTravaSegura(const QString& titulo, const QByteArray& display) {
  auto outro = std::make_unique<QProcess>();
  QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
  ambiente.insert("TESTE_TRAVA_TITULO", titulo);
  ambiente.insert("TESTE_TRAVA_SEGURA", "1");
  ambiente.insert("DISPLAY", QString::fromLatin1(display));
  outro->setProcessEnvironment(ambiente);
  outro->start(QCoreApplication::applicationFilePath(), {});
  return outro;
}

// A private X server on a free display (DISPLAY is pointed at it), and plain windows made on it.
class TServidorX {
public:
  ~TServidorX() {
    if (c_)
      xcb_disconnect(c_);
    xvfb_.terminate();
    xvfb_.waitForFinished();
  }

  // A display number is tried until a server of ours answers on it: one that another server holds makes ours
  // quit, and the odd screen size tells our server from any other.
  bool inicia() {
    const int base = 300 + int(QCoreApplication::applicationPid() % 400);
    for (int n = base; n < base + 20; ++n) {
      const QByteArray display = ":" + QByteArray::number(n);
      xvfb_.start("Xvfb", {QString::fromLatin1(display), "-nolisten", "tcp", "-screen", "0", "643x487x24"});
      if (!xvfb_.waitForStarted())
        return false;
      for (int i = 0; i < 50 && xvfb_.state() == QProcess::Running; ++i) {
        c_ = xcb_connect(display.constData(), nullptr);
        if (!xcb_connection_has_error(c_)) {
          const xcb_screen_t* tela = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
          if (tela->width_in_pixels == 643 && tela->height_in_pixels == 487) {
            qputenv("DISPLAY", display);
            return true;
          }
        }
        xcb_disconnect(c_);
        c_ = nullptr;
        xvfb_.waitForFinished(100);
      }
      xvfb_.kill();
      xvfb_.waitForFinished();
    }
    return false;
  }

  xcb_window_t raiz() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

  xcb_window_t criaJanela(const QByteArray& titulo, bool utf8, bool mapeia = true) {
    const xcb_screen_t* tela = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    const xcb_window_t j = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, j, tela->root, 0, 0, 50, 50, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      tela->root_visual, 0, nullptr);
    defineTitulo(c_, j, titulo, utf8);
    if (mapeia)
      xcb_map_window(c_, j);
    xcb_flush(c_);
    return j;
  }

  void sincroniza() { free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  xcb_window_t foco() {
    auto r = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    const xcb_window_t j = r ? r->focus : XCB_NONE;
    free(r);
    return j;
  }

  QList<xcb_window_t> gerenciadas() {
    auto atomo = atom("_NET_CLIENT_LIST");
    auto r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, raiz(), atomo, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    QList<xcb_window_t> lista;
    if (r) {
      const auto* j = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
      lista = QList<xcb_window_t>(j, j + xcb_get_property_value_length(r) / 4);
    }
    free(r);
    return lista;
  }

  void mapeiaDeNovo(xcb_window_t janela) {
    xcb_unmap_window(c_, janela);
    xcb_map_window(c_, janela);
    xcb_flush(c_);
  }

  // The request a pager makes to activate a window.
  void ativa(xcb_window_t janela) {
    xcb_client_message_event_t evento{};
    evento.response_type = XCB_CLIENT_MESSAGE;
    evento.format = 32;
    evento.window = janela;
    evento.type = atom("_NET_ACTIVE_WINDOW");
    evento.data.data32[0] = 2;
    xcb_send_event(c_, 0, raiz(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&evento));
    xcb_flush(c_);
  }

  xcb_atom_t atom(const char* nome) {
    auto r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(nome)), nome), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_NONE;
    free(r);
    return a;
  }

  // A property of type WINDOW (first value), or none.
  xcb_window_t propriedadeJanela(xcb_window_t janela, const char* nome) {
    auto atomo = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(nome)), nome), nullptr);
    auto r = xcb_get_property_reply(c_, xcb_get_property(c_, 0, janela, atomo->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    free(atomo);
    xcb_window_t j = XCB_NONE;
    if (r && xcb_get_property_value_length(r) >= 4)
      j = *static_cast<xcb_window_t*>(xcb_get_property_value(r));
    free(r);
    return j;
  }

private:
  static void defineTitulo(xcb_connection_t* c, xcb_window_t j, const QByteArray& titulo, bool utf8);

  QProcess xvfb_;
  xcb_connection_t* c_ = nullptr;
};

void TServidorX::defineTitulo(xcb_connection_t* c, xcb_window_t j, const QByteArray& titulo, bool utf8) {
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
    // the lock lives in a folder of the program inside XDG_RUNTIME_DIR that only this user may enter
    const QFileInfo pasta(QDir(runtime_.path()).filePath("apuradorDifal"));
    QVERIFY(pasta.isDir() && !pasta.isSymLink());
    QCOMPARE(int(pasta.permissions() & 0x0077), 0); // no group or other rights
    QVERIFY(!QDir(pasta.filePath()).entryList(QDir::Files).isEmpty());
  }

  // A lock that cannot be had safely stops the start instead of letting it run unguarded.
  void travaInutilizavelFechaAPartida_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("pasta é um link") << "pastaLink";
    QTest::newRow("pasta aberta a outros") << "pastaAberta";
    QTest::newRow("trava é um link") << "travaLink";
    QTest::newRow("trava é uma pasta") << "travaPasta";
    QTest::newRow("pasta de execução é um arquivo") << "runtimeArquivo";
  }
  void travaInutilizavelFechaAPartida() {
    QFETCH(QString, caso);
    QTemporaryDir raiz;
    const QDir runtime(raiz.filePath("runtime"));
    QVERIFY(QDir().mkpath(runtime.path()));
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString titulo = QStringLiteral("Título ") + caso;
    // The lock's own name, learnt from a start that takes it and ends.
    QCOMPARE(travaEmOutroProcesso(titulo), 1);
    const QDir pasta(runtime.filePath("apuradorDifal"));
    const QStringList travas = pasta.entryList(QDir::Files);
    QCOMPARE(travas.size(), 1);
    const QString trava = pasta.filePath(travas.front());
    const QString alheia = raiz.filePath("alheia");
    QVERIFY(QDir().mkpath(alheia));
    if (caso == "pastaLink") {
      QVERIFY(QDir(pasta).removeRecursively());
      QVERIFY(QFile::link(alheia, pasta.path()));
    } else if (caso == "pastaAberta") {
      QVERIFY(QFile::setPermissions(pasta.path(), QFile::permissions(pasta.path()) | QFileDevice::ReadOther |
                                                      QFileDevice::ExeOther | QFileDevice::WriteOther));
    } else if (caso == "travaLink") {
      QVERIFY(QFile::remove(trava));
      QVERIFY(QFile::link(QDir(alheia).filePath("x.lock"), trava));
    } else if (caso == "travaPasta") {
      QVERIFY(QFile::remove(trava));
      QVERIFY(QDir().mkdir(trava));
    } else {
      QVERIFY(QDir(runtime).removeRecursively());
      QFile arquivo(runtime.path());
      QVERIFY(arquivo.open(QIODevice::WriteOnly));
    }
    QCOMPARE(travaEmOutroProcesso(titulo), 0);
    QVERIFY(QDir(alheia).isEmpty()); // nothing made through the link
  }

  // On an X display the guard is a selection of the display: one holder at a time, whatever the runtime folder,
  // given back when the holder ends.
  void selecaoDoDisplay() {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty())
      QSKIP("Xvfb não instalado");
    TServidorX x;
    QVERIFY2(x.inicia(), "Xvfb não respondeu");
    qputenv("XDG_RUNTIME_DIR", "/proc/nao-ha-pasta-aqui"); // no file guard could be had
    const QString titulo = QStringLiteral("Cálculo de ICMS na seleção");
    const QByteArray display = qgetenv("DISPLAY");
    // 30 starts at once: exactly one holds it.
    std::vector<std::unique_ptr<QProcess>> partidas;
    for (int i = 0; i < 30; ++i)
      partidas.push_back(iniciaTravaSegura(titulo, display));
    int comGuarda = 0;
    QProcess* dono = nullptr;
    for (auto& p : partidas) {
      QVERIFY(p->waitForReadyRead(20000));
      if (p->readAll().trimmed() == "1") {
        ++comGuarda;
        dono = p.get();
      }
    }
    QCOMPARE(comGuarda, 1);
    QCOMPARE(travaEmOutroProcesso(titulo, display), 0);
    QCOMPARE(travaEmOutroProcesso(QStringLiteral("Outro título"), display), 1);
    dono->closeWriteChannel(); // the holder ends
    QVERIFY(dono->waitForFinished(10000));
    QCOMPARE(travaEmOutroProcesso(titulo, display), 1);
    for (auto& p : partidas) {
      p->closeWriteChannel();
      QVERIFY(p->state() == QProcess::NotRunning || p->waitForFinished(10000));
    }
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
    TServidorX x;
    QVERIFY2(x.inicia(), "Xvfb não respondeu");
    const QString titulo = QStringLiteral("Cálculo de ICMS e outras informações");
    const xcb_window_t alvo = x.criaJanela(titulo.toUtf8(), true);
    x.criaJanela("Outra janela", false);
    x.criaJanela("Oculta", false, false);
    x.criaJanela("Latin \xE9", false);
    x.sincroniza();

    QVERIFY(trazJanelaParaFrente(titulo));
    QCOMPARE(x.foco(), alvo);
    QVERIFY(trazJanelaParaFrente(QString::fromUtf8("Latin é"))); // WM_NAME in Latin-1
    QVERIFY(!trazJanelaParaFrente(titulo + u' '));               // exact equality only
    QVERIFY(!trazJanelaParaFrente(QStringLiteral("Cálculo de ICMS")));
    QVERIFY(!trazJanelaParaFrente(QStringLiteral("Oculta"))); // not mapped
  }

  // With a window manager the search reads its client list and asks it to activate the window.
  void achaJanelaPeloTituloComGerenciador() {
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("openbox").isEmpty())
      QSKIP("Xvfb ou openbox não instalado");
    TServidorX x;
    QVERIFY2(x.inicia(), "Xvfb não respondeu");
    QProcess gerenciador;
    gerenciador.start("openbox", {"--sm-disable"});
    QVERIFY(gerenciador.waitForStarted());
    const auto encerra = qScopeGuard([&] {
      gerenciador.kill();
      gerenciador.waitForFinished();
    });
    QTRY_VERIFY_WITH_TIMEOUT(x.propriedadeJanela(x.raiz(), "_NET_SUPPORTING_WM_CHECK") != XCB_NONE, 10000);

    const QString titulo = QStringLiteral("Cálculo de ICMS e outras informações");
    const xcb_window_t alvo = x.criaJanela(titulo.toUtf8(), true);
    const xcb_window_t outra = x.criaJanela("Outra janela", true);
    // The manager announces itself before it takes over mapping; a window mapped in between is mapped again.
    for (int i = 0; i < 50 && !(x.gerenciadas().contains(alvo) && x.gerenciadas().contains(outra)); ++i) {
      for (xcb_window_t j : {alvo, outra})
        if (!x.gerenciadas().contains(j))
          x.mapeiaDeNovo(j);
      QTest::qWait(200);
    }
    QVERIFY(x.gerenciadas().contains(alvo) && x.gerenciadas().contains(outra));
    x.ativa(outra);
    QTRY_COMPARE_WITH_TIMEOUT(x.propriedadeJanela(x.raiz(), "_NET_ACTIVE_WINDOW"), outra, 10000);

    QVERIFY(trazJanelaParaFrente(titulo));
    QTRY_COMPARE_WITH_TIMEOUT(x.propriedadeJanela(x.raiz(), "_NET_ACTIVE_WINDOW"), alvo, 10000);
    QVERIFY(!trazJanelaParaFrente(QStringLiteral("Cálculo de ICMS")));
  }

private:
  QTemporaryDir runtime_;
};

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (qEnvironmentVariableIsSet("TESTE_TRAVA_TITULO")) {
    const bool tomou = obtemTravaInstancia(qEnvironmentVariable("TESTE_TRAVA_TITULO"));
    if (qEnvironmentVariableIsSet("TESTE_TRAVA_SEGURA")) {
      QFile saida;
      saida.open(stdout, QIODevice::WriteOnly);
      saida.write(tomou ? "1\n" : "0\n");
      saida.flush();
      QFile entrada;
      entrada.open(stdin, QIODevice::ReadOnly);
      entrada.readAll();
    }
    return tomou ? 1 : 0;
  }
  TesteInstancia teste;
  return QTest::qExec(&teste, argc, argv);
}
#include "TesteInstancia.moc"
