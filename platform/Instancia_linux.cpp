// Linux: the window search on the X11 display through xcb; the start guard is a selection of that display, or
// without one a lock file in a private folder.
#include "Arquivos.h"
#include "Instancia.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

namespace {
template <typename T> using TResposta = std::unique_ptr<T, decltype(&std::free)>;

template <typename T> TResposta<T> resposta(T* r) {
  return TResposta<T>(r, &std::free);
}

struct TConexaoX {
  xcb_connection_t* conexao = nullptr;
  int tela = 0;
  xcb_ewmh_connection_t ewmh{};
  bool ewmhPronto = false;

  TConexaoX() {
    conexao = xcb_connect(nullptr, &tela);
    if (xcb_connection_has_error(conexao))
      return;
    xcb_intern_atom_cookie_t* cookies = xcb_ewmh_init_atoms(conexao, &ewmh);
    ewmhPronto = cookies && xcb_ewmh_init_atoms_replies(&ewmh, cookies, nullptr);
  }
  ~TConexaoX() {
    if (ewmhPronto)
      xcb_ewmh_connection_wipe(&ewmh);
    xcb_disconnect(conexao);
  }
  TConexaoX(const TConexaoX&) = delete;
  TConexaoX& operator=(const TConexaoX&) = delete;

  bool ok() const { return !xcb_connection_has_error(conexao) && ewmhPronto; }
  xcb_window_t raiz() const { return ewmh.screens[tela]->root; }
};

// Only a display of the X server counts: under Wayland or offscreen no window of ours lives on one.
bool temDisplayX() {
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) && QGuiApplication::platformName() != u"xcb")
    return false;
  return !qEnvironmentVariableIsEmpty("DISPLAY");
}

// A window manager runs when the root names a check window that names itself.
bool temGerenciadorJanelas(TConexaoX& x) {
  xcb_window_t verificacao = XCB_NONE;
  if (!xcb_ewmh_get_supporting_wm_check_reply(&x.ewmh, xcb_ewmh_get_supporting_wm_check(&x.ewmh, x.raiz()),
                                              &verificacao, nullptr))
    return false;
  xcb_window_t propria = XCB_NONE;
  return xcb_ewmh_get_supporting_wm_check_reply(&x.ewmh, xcb_ewmh_get_supporting_wm_check(&x.ewmh, verificacao),
                                                &propria, nullptr) &&
         propria == verificacao;
}

std::vector<xcb_window_t> janelasDoGerenciador(TConexaoX& x) {
  xcb_ewmh_get_windows_reply_t lista{};
  if (!xcb_ewmh_get_client_list_reply(&x.ewmh, xcb_ewmh_get_client_list(&x.ewmh, x.tela), &lista, nullptr))
    return {};
  std::vector<xcb_window_t> janelas(lista.windows, lista.windows + lista.windows_len);
  xcb_ewmh_get_windows_reply_wipe(&lista);
  return janelas;
}

std::vector<xcb_window_t> janelasMapeadasDaRaiz(TConexaoX& x) {
  auto arvore = resposta(xcb_query_tree_reply(x.conexao, xcb_query_tree(x.conexao, x.raiz()), nullptr));
  if (!arvore)
    return {};
  const xcb_window_t* filhos = xcb_query_tree_children(arvore.get());
  const int n = xcb_query_tree_children_length(arvore.get());
  std::vector<xcb_get_window_attributes_cookie_t> cookies;
  for (int i = 0; i < n; ++i)
    cookies.push_back(xcb_get_window_attributes(x.conexao, filhos[i]));
  std::vector<xcb_window_t> janelas;
  for (int i = 0; i < n; ++i) {
    auto atributos = resposta(xcb_get_window_attributes_reply(x.conexao, cookies[size_t(i)], nullptr));
    if (atributos && atributos->map_state == XCB_MAP_STATE_VIEWABLE)
      janelas.push_back(filhos[i]);
  }
  return janelas;
}

QString textoPropriedade(TConexaoX& x, xcb_get_property_reply_t* r) {
  if (!r || r->format != 8)
    return {};
  const char* dados = static_cast<const char*>(xcb_get_property_value(r));
  QByteArray bytes(dados, xcb_get_property_value_length(r));
  if (const qsizetype nulo = bytes.indexOf('\0'); nulo >= 0)
    bytes.truncate(nulo);
  return r->type == x.ewmh.UTF8_STRING ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

// The title of each window: _NET_WM_NAME (UTF-8) when set, else WM_NAME. Requests go out together.
std::vector<QString> titulos(TConexaoX& x, const std::vector<xcb_window_t>& janelas) {
  std::vector<xcb_get_property_cookie_t> nomesNet, nomes;
  for (xcb_window_t j : janelas) {
    nomesNet.push_back(xcb_get_property(x.conexao, 0, j, x.ewmh._NET_WM_NAME, x.ewmh.UTF8_STRING, 0, 4096));
    nomes.push_back(xcb_get_property(x.conexao, 0, j, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096));
  }
  std::vector<QString> resultado;
  for (size_t i = 0; i < janelas.size(); ++i) {
    auto net = resposta(xcb_get_property_reply(x.conexao, nomesNet[i], nullptr));
    auto antigo = resposta(xcb_get_property_reply(x.conexao, nomes[i], nullptr));
    if (net && net->type == x.ewmh.UTF8_STRING && xcb_get_property_value_length(net.get()) > 0)
      resultado.push_back(textoPropriedade(x, net.get()));
    else
      resultado.push_back(textoPropriedade(x, antigo.get()));
  }
  return resultado;
}

bool estaMinimizada(TConexaoX& x, xcb_window_t janela) {
  xcb_ewmh_get_atoms_reply_t estado{};
  if (!xcb_ewmh_get_wm_state_reply(&x.ewmh, xcb_ewmh_get_wm_state(&x.ewmh, janela), &estado, nullptr))
    return false;
  bool oculta = false;
  for (uint32_t i = 0; i < estado.atoms_len; ++i)
    oculta = oculta || estado.atoms[i] == x.ewmh._NET_WM_STATE_HIDDEN;
  xcb_ewmh_get_atoms_reply_wipe(&estado);
  return oculta;
}

void trazParaFrente(TConexaoX& x, xcb_window_t janela, bool comGerenciador) {
  if (comGerenciador) {
    // Like the foreground request it stands for, a minimised window is left minimised.
    if (!estaMinimizada(x, janela))
      xcb_ewmh_request_change_active_window(&x.ewmh, x.tela, janela, XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                            XCB_CURRENT_TIME, XCB_NONE);
  } else {
    const uint32_t acima = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(x.conexao, janela, XCB_CONFIG_WINDOW_STACK_MODE, &acima);
    xcb_set_input_focus(x.conexao, XCB_INPUT_FOCUS_POINTER_ROOT, janela, XCB_CURRENT_TIME);
  }
  // A round trip makes sure the server has the requests before the process ends.
  std::free(xcb_get_input_focus_reply(x.conexao, xcb_get_input_focus(x.conexao), nullptr));
}

// The guard of this process, held until it ends: the X connection that owns the selection, or the lock file.
struct TGuarda {
  xcb_connection_t* conexao = nullptr;
  int descritor = -1;
  bool tida() const { return conexao || descritor >= 0; }
};

TGuarda& guarda() {
  static TGuarda g;
  return g;
}

QByteArray resumoTitulo(const QString& titulo) {
  return QCryptographicHash::hash(titulo.toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
}

enum class EResultadoGuarda { tomada, ocupada, semServidor };

// A selection of the display named after the title: the X server gives it to one client at a time, on that display
// only, and takes it back when that client's connection closes, however the process ends. The server is grabbed
// while the owner is read and set, so two starts cannot both see it free.
EResultadoGuarda tomaSelecao(const QString& titulo) {
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return EResultadoGuarda::semServidor;
  }
  const QByteArray nome = "_APURADORDIFAL_INSTANCIA_" + resumoTitulo(titulo);
  auto atomo =
      resposta(xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(nome.size()), nome.constData()), nullptr));
  const xcb_screen_t* tela = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!atomo || !tela) {
    xcb_disconnect(c);
    return EResultadoGuarda::ocupada;
  }
  const xcb_window_t janela = xcb_generate_id(c);
  xcb_create_window(c, 0, janela, tela->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0,
                    nullptr);
  xcb_grab_server(c);
  auto dono = resposta(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atomo->atom), nullptr));
  if (dono && dono->owner == XCB_NONE)
    xcb_set_selection_owner(c, janela, atomo->atom, XCB_CURRENT_TIME);
  xcb_ungrab_server(c);
  auto agora = resposta(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atomo->atom), nullptr));
  if (!agora || agora->owner != janela || xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    return EResultadoGuarda::ocupada;
  }
  guarda().conexao = c;
  return EResultadoGuarda::tomada;
}

// The folder of the lock file: a folder of this program inside the user's runtime folder (or, without one, the
// user's data folder), made with mode 0700 and refused unless it is a real folder of this user that nobody else may
// enter. Only another process of the same user could then open the lock.
int abrePastaPrivada() {
  QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
    const std::optional<QString> dados = pastaDadosAplicacoesSistema(true);
    if (!dados)
      return -1;
    base = *dados;
  }
  const QByteArray pasta = QFile::encodeName(QDir(base).filePath(QStringLiteral("apuradorDifal")));
  if (::mkdir(pasta.constData(), 0700) != 0 && errno != EEXIST)
    return -1;
  const int fd = ::open(pasta.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_uid != ::getuid() || (info.st_mode & 0077) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// Without an X display: a lock file per title and display in the private folder, held with flock.
bool tomaArquivoTrava(const QString& titulo) {
  const int pasta = abrePastaPrivada();
  if (pasta < 0)
    return false;
  const QByteArray chave = titulo.toUtf8() + '\0' + qgetenv("DISPLAY");
  const QByteArray nome =
      "instancia-" + QCryptographicHash::hash(chave, QCryptographicHash::Sha256).toHex().left(32) + ".lock";
  const int fd = ::openat(pasta, nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  ::close(pasta);
  if (fd < 0)
    return false;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid() ||
      ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  guarda().descritor = fd;
  return true;
}
} // namespace

bool trazJanelaParaFrente(const QString& titulo) {
  if (!temDisplayX())
    return false;
  TConexaoX x;
  if (!x.ok())
    return false;
  const bool comGerenciador = temGerenciadorJanelas(x);
  const std::vector<xcb_window_t> janelas = comGerenciador ? janelasDoGerenciador(x) : janelasMapeadasDaRaiz(x);
  const std::vector<QString> nomes = titulos(x, janelas);
  for (size_t i = 0; i < janelas.size(); ++i) {
    if (nomes[i] == titulo) {
      trazParaFrente(x, janelas[i], comGerenciador);
      return true;
    }
  }
  return false;
}

bool obtemTravaInstancia(const QString& titulo) {
  if (guarda().tida())
    return true; // this process holds it already
  if (temDisplayX()) {
    const EResultadoGuarda resultado = tomaSelecao(titulo);
    if (resultado != EResultadoGuarda::semServidor)
      return resultado == EResultadoGuarda::tomada;
  }
  // A guard that cannot be had stops the start: two windows of the tool on one desktop are what it prevents.
  return tomaArquivoTrava(titulo);
}
