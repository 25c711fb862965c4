// Preparing the database session: the six stale files in their order, failures passed over, pastaTemp made
// or the program ended, then the session started with its two folders.
#include "AmbienteUtil.h"
#include "Arquivos.h"
#include "ConfiguracaoBuild.h"
#include "Processo.h"
#include "TSession.h"

#include <QDirIterator>
#include <QScopeGuard>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Records, in the order they happen, the files deleted in the folders it watches.
class TObservadorRemocoes {
public:
  explicit TObservadorRemocoes(const QStringList& pastas) : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const QString& pasta : pastas)
      pastas_[inotify_add_watch(fd_, QFile::encodeName(pasta).constData(), IN_DELETE)] = pasta;
  }
  ~TObservadorRemocoes() { close(fd_); }

  QStringList removidos() const {
    QStringList lista;
    alignas(inotify_event) char buffer[8192];
    ssize_t n;
    while ((n = read(fd_, buffer, sizeof buffer)) > 0) {
      for (char* p = buffer; p < buffer + n;) {
        const auto* evento = reinterpret_cast<const inotify_event*>(p);
        if (evento->len)
          lista << pastas_.value(evento->wd) + "/" + QString::fromLocal8Bit(evento->name);
        p += sizeof(inotify_event) + evento->len;
      }
    }
    return lista;
  }

private:
  int fd_;
  QHash<int, QString> pastas_;
};

// A file that even root cannot delete: the immutable attribute of the file system.
bool defineImutavel(const QString& caminho, bool imutavel) {
  const int fd = open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0)
    return false;
  int flags = 0;
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = imutavel ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return ok;
}
} // namespace

class TestePreparaSessaoBD : public QObject {
  Q_OBJECT

private slots:
  void init() {
    ambiente_ = std::make_unique<TAmbienteUtil>();
    exe_ = ambiente_->programa;
    raiz_ = ambiente_->raiz;
  }
  void cleanup() {
    Session.Close();
    ambiente_.reset();
  }

  void seisArquivosNaOrdem_data() {
    QTest::addColumn<QList<int>>("presentes"); // indices into the six, in their order
    QTest::newRow("todos") << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("nenhum") << QList<int>{};
    QTest::newRow("só o fixo") << QList<int>{5};
    QTest::newRow("alguns") << QList<int>{1, 4};
  }
  void seisArquivosNaOrdem() {
    QFETCH(QList<int>, presentes);
    criaPastasDeTrabalho();
    const QString temp = pastaTemp();
    const QStringList seis{temp + "/PDOXUSRS.LCK", temp + "/PARADOX.LCK",  exe_ + "/PDOXUSRS.LCK",
                           exe_ + "/PARADOX.LCK",  exe_ + "/PDOXUSRS.NET", raiz_ + "/PDOXUSRS.NET"};
    QStringList esperado;
    for (int i : presentes) {
      QVERIFY(gravaBytes(seis[i], "velho"));
      esperado << seis[i];
    }
    QVERIFY(gravaBytes(exe_ + "/TabFCPUFDest.db", "fica")); // only the six go
    TObservadorRemocoes observador({temp, exe_, raiz_});

    QVERIFY(!preparaSessaoBD());

    QCOMPARE(observador.removidos(), esperado);
    QVERIFY(QFileInfo::exists(exe_ + "/TabFCPUFDest.db"));
    QVERIFY(Session.Active());
    QCOMPARE(Session.NetFileDir(), exe_);
    QCOMPARE(Session.PrivateDir(), temp);
    QVERIFY(caixasDeTeste::vistas().isEmpty());
  }

  void pastaComONomeNaoEApagada() {
    criaPastasDeTrabalho();
    QVERIFY(QDir().mkpath(exe_ + "/PARADOX.LCK"));
    QVERIFY(!preparaSessaoBD());
    QVERIFY(QFileInfo(exe_ + "/PARADOX.LCK").isDir());
    QVERIFY(Session.Active());
  }

  void arquivoQueNaoSaiEIgnorado() {
    criaPastasDeTrabalho();
    const QString preso = exe_ + "/PARADOX.LCK";
    QVERIFY(gravaBytes(preso, "preso"));
    QVERIFY(gravaBytes(exe_ + "/PDOXUSRS.NET", "velho"));
    QVERIFY(gravaBytes(raiz_ + "/PDOXUSRS.NET", "velho"));
    // Root deletes files whatever the folder's permissions; the immutable attribute stops it. Others get a
    // read-only folder, which keeps the three files of the executable's folder.
    const bool root = geteuid() == 0;
    if (root && !defineImutavel(preso, true))
      QSKIP("como root só o atributo imutável impede a remoção, e este sistema de arquivos não o aceita");
    if (!root)
      QVERIFY(QFile::setPermissions(exe_, QFile::ReadOwner | QFile::ExeOwner));
    const auto solta = qScopeGuard([&] {
      root ? (void)defineImutavel(preso, false)
           : (void)QFile::setPermissions(exe_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    });

    QVERIFY(!preparaSessaoBD());

    QVERIFY(QFileInfo::exists(preso));
    QVERIFY(!QFileInfo::exists(raiz_ + "/PDOXUSRS.NET")); // the ones after it still went
    QCOMPARE(QFileInfo::exists(exe_ + "/PDOXUSRS.NET"), !root);
    QVERIFY(Session.Active());
    QVERIFY(caixasDeTeste::vistas().isEmpty());
  }

  void pastaTempFeitaComOsPais() {
    QVERIFY(!QFileInfo::exists(ambiente_->dados + "/VORDAN"));
    QVERIFY(!preparaSessaoBD());
    QVERIFY(QFileInfo(pastaTemp()).isDir());
    QCOMPARE(Session.PrivateDir(), pastaTemp());
    QVERIFY(Session.Active());
  }

  void pastaTempImpossivelMostraOCaminhoEEncerra() {
    QVERIFY(QDir().mkpath(ambiente_->dados + "/VORDAN"));
    QVERIFY(gravaBytes(pastaApp(), "um arquivo no lugar da pasta"));
    QVERIFY(gravaBytes(exe_ + "/PDOXUSRS.LCK", "velho"));
    // reported to the caller, which tells the user and ends the program
    QCOMPARE(preparaSessaoBD().value_or(QString()), pastaTemp());
    QVERIFY(caixasDeTeste::vistas().isEmpty());
    QVERIFY(!QFileInfo::exists(exe_ + "/PDOXUSRS.LCK")); // step 3 had run
    QVERIFY(!Session.Active());
    QCOMPARE(Session.NetFileDir(), exe_);
    QVERIFY(Session.PrivateDir().isEmpty());
  }

  void pastaDeDadosIndisponivelNaoTocaEmNada() {
    QVERIFY(gravaBytes(exe_ + "/PDOXUSRS.LCK", "velho"));
    QVERIFY(gravaBytes(ambiente_->tmp.filePath("arquivo"), "x"));
    ambiente_->defineDados(ambiente_->tmp.filePath("arquivo/dados"));
    QVERIFY_THROWS_EXCEPTION(EErroPasta, (void)preparaSessaoBD());
    QVERIFY(QFileInfo::exists(exe_ + "/PDOXUSRS.LCK"));
    QVERIFY(Session.NetFileDir().isEmpty());
    QVERIFY(!Session.Active());
  }

  // The password goes to the engine only: no box shows it and no file under the test's folders holds it.
  void senhaNuncaGravadaNemMostrada() {
    QVERIFY(!preparaSessaoBD());
    QVERIFY(gravaLog(QStringLiteral("depois da sessão")));
    const QByteArray senha(configuracaoBuild::senhaTabelas);
    for (const auto& caixa : caixasDeTeste::vistas())
      QVERIFY(!caixa.texto.toUtf8().contains(senha));
    QDirIterator it(ambiente_->tmp.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString arquivo = it.next();
      QVERIFY2(!leBytes(arquivo).contains(senha), qPrintable(arquivo));
    }
  }

private:
  std::unique_ptr<TAmbienteUtil> ambiente_;
  QString exe_;
  QString raiz_;
};

QTEST_GUILESS_MAIN(TestePreparaSessaoBD)
#include "TestePreparaSessaoBD.moc"
