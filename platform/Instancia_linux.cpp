// Linux: the window search on the X11 display through xcb, and a lock file per title and display.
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

int& descritorTrava() {
  static int fd = -1;
  return fd;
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
  if (descritorTrava() >= 0)
    return true; // this process holds it already
  QString pasta = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (pasta.isEmpty() || !QDir::isAbsolutePath(pasta) || !QFileInfo(pasta).isDir())
    pasta = QDir::tempPath();
  // One lock per user, title and display; the user's id keeps a shared temp folder from mixing users.
  const QByteArray chave = titulo.toUtf8() + '\0' + qgetenv("DISPLAY");
  const QString nome =
      QStringLiteral("apuradorDifal-%1-%2.lock")
          .arg(getuid())
          .arg(QString::fromLatin1(QCryptographicHash::hash(chave, QCryptographicHash::Sha256).toHex().left(32)));
  const QByteArray caminho = QFile::encodeName(QDir(pasta).filePath(nome));
  const int fd = ::open(caminho.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return true; // no guard to be had: the window search still stands
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool ocupada = errno == EWOULDBLOCK;
    ::close(fd);
    return !ocupada;
  }
  // Held until the process ends; the system lets it go then, whatever the way out.
  descritorTrava() = fd;
  return true;
}
