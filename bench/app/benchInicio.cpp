// Start-up of the whole program, from the process's start to its main window mapped on the screen, beside its floor:
// the same form with the same widgets, fonts and pictures and nothing of the program (janelaFormulario), measured the
// same way; then the ratios of the median times and of the median peak memory. Two barer windows (an empty one, one
// with a line of text) show what any Qt window pays; the detailed calculator is measured beside the program too.
// The runs are interleaved at random, so that the load of a shared machine falls on all of them alike.
//
// The program has no way of its own to quit once shown: this harness starts a private X server, watches the root
// window for the map of a window with the expected title, stops the clock there, and closes the window as a window
// manager would (WM_DELETE_WINDOW). The peak resident memory of the whole process comes from wait4().
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
using relogio = std::chrono::steady_clock;

struct TPrograma {
  std::string nome;
  std::string caminho;
  std::string titulo;
};

struct TMedida {
  double segundos;
  long picoKiB;
};

// The Windows build is timed the same way under Wine: APURADOR_BENCH_LANCADOR names the program that runs the others
// (scripts/wine-executa.sh) and APURADOR_BENCH_PASTA the folder of the .exe files (scripts/bench-windows.sh).
std::string caminhoPrograma(const char* nome, const char* caminhoLinux) {
  const char* pasta = std::getenv("APURADOR_BENCH_PASTA");
  return pasta && *pasta ? std::string(pasta) + "/" + nome + ".exe" : std::string(caminhoLinux);
}

const TPrograma apurador{
    "apuradorDifal", caminhoPrograma("apuradorDifal", CAMINHO_APURADOR),
    "Cálculo de ICMS e outras informações em operações interestaduais para consumidor final não contribuinte"};
const TPrograma calculadora{"calculadoraDifal", caminhoPrograma("calculadoraDifal", CAMINHO_CALCULADORA),
                            "Calculadora DIFAL — cálculo detalhado"};
const TPrograma janelaVazia{"janelaVazia", caminhoPrograma("janelaVazia", CAMINHO_JANELA_VAZIA), "Janela vazia"};
const TPrograma janelaComTexto{"janelaComTexto", caminhoPrograma("janelaComTexto", CAMINHO_JANELA_COM_TEXTO),
                               "Janela com texto"};
const TPrograma janelaFormulario{"janelaFormulario", caminhoPrograma("janelaFormulario", CAMINHO_JANELA_FORMULARIO),
                                 "Janela do formulário"};

std::map<std::string, std::vector<TMedida>> amostras;

std::vector<std::string> ambienteAtual() {
  std::vector<std::string> variaveis;
  for (char** e = environ; *e; ++e)
    variaveis.emplace_back(*e);
  return variaveis;
}

[[noreturn]] void aborta(const std::string& motivo) {
  std::fprintf(stderr, "benchInicio: %s\n", motivo.c_str());
  std::exit(1);
}

pid_t inicia(const std::vector<std::string>& argumentos, const std::vector<std::string>& ambiente,
             posix_spawn_file_actions_t* acoes = nullptr) {
  std::vector<char*> argv;
  for (const auto& a : argumentos)
    argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const auto& e : ambiente)
    envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], acoes, nullptr, argv.data(), envp.data()) != 0)
    aborta("não foi possível iniciar " + argumentos[0]);
  return pid;
}

// A private X server, the private folders the program writes to, and the watch on the root window.
class TAmbiente {
public:
  TAmbiente() {
    char modelo[] = "/tmp/benchInicio.XXXXXX";
    if (!mkdtemp(modelo))
      aborta("pasta temporária");
    pasta_ = modelo;
    for (const char* sub : {"dados", "runtime", "casa"})
      std::filesystem::create_directory(pasta_ / sub);
    std::filesystem::permissions(pasta_ / "runtime", std::filesystem::perms::owner_all);
    iniciaServidor();
    for (const std::string& variavel : ambienteAtual()) {
      const std::string nome = variavel.substr(0, variavel.find('='));
      if (nome != "DISPLAY" && nome != "XDG_DATA_HOME" && nome != "XDG_RUNTIME_DIR" && nome != "HOME" &&
          nome != "QT_QPA_PLATFORM" && nome != "WAYLAND_DISPLAY")
        ambiente_.push_back(variavel);
    }
    ambiente_.push_back("DISPLAY=" + tela_);
    ambiente_.push_back("XDG_DATA_HOME=" + (pasta_ / "dados").string());
    ambiente_.push_back("XDG_RUNTIME_DIR=" + (pasta_ / "runtime").string());
    ambiente_.push_back("HOME=" + (pasta_ / "casa").string());
    ambiente_.push_back("QT_QPA_PLATFORM=xcb");
  }

  ~TAmbiente() {
    if (conexao_)
      xcb_disconnect(conexao_);
    kill(servidor_, SIGTERM);
    waitpid(servidor_, nullptr, 0);
    std::filesystem::remove_all(pasta_);
  }

  TMedida executa(const TPrograma& programa) {
    descartaEventos();
    const auto inicio = relogio::now();
    const char* lancador = std::getenv("APURADOR_BENCH_LANCADOR");
    const pid_t pid =
        lancador && *lancador ? inicia({lancador, programa.caminho}, ambiente_) : inicia({programa.caminho}, ambiente_);
    const xcb_window_t janela = esperaMapa(programa.titulo, pid);
    const double segundos = std::chrono::duration<double>(relogio::now() - inicio).count();
    fecha(janela);
    return {segundos, esperaFim(pid)};
  }

private:
  void iniciaServidor() {
    int tubo[2];
    if (pipe(tubo) != 0)
      aborta("pipe");
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
    servidor_ = inicia(
        {"Xvfb", "-displayfd", std::to_string(tubo[1]), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
        ambienteAtual(), &acoes);
    posix_spawn_file_actions_destroy(&acoes);
    close(tubo[1]);
    std::string numero;
    char c = 0;
    while (read(tubo[0], &c, 1) == 1 && c != '\n')
      numero += c;
    close(tubo[0]);
    if (numero.empty())
      aborta("o Xvfb não informou o display");
    tela_ = ":" + numero;
    conexao_ = xcb_connect(tela_.c_str(), nullptr);
    if (xcb_connection_has_error(conexao_))
      aborta("sem conexão com " + tela_);
    raiz_ = xcb_setup_roots_iterator(xcb_get_setup(conexao_)).data->root;
    const uint32_t mascara = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(conexao_, raiz_, XCB_CW_EVENT_MASK, &mascara);
    nomeUtf8_ = atomo("_NET_WM_NAME");
    protocolos_ = atomo("WM_PROTOCOLS");
    apagaJanela_ = atomo("WM_DELETE_WINDOW");
    xcb_flush(conexao_);
  }

  xcb_atom_t atomo(const char* nome) {
    auto* resposta = xcb_intern_atom_reply(
        conexao_, xcb_intern_atom(conexao_, 0, static_cast<uint16_t>(std::strlen(nome)), nome), nullptr);
    const xcb_atom_t a = resposta ? resposta->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(resposta);
    return a;
  }

  std::string titulo(xcb_window_t janela) {
    for (xcb_atom_t propriedade : {nomeUtf8_, xcb_atom_t(XCB_ATOM_WM_NAME)}) {
      auto* resposta = xcb_get_property_reply(
          conexao_, xcb_get_property(conexao_, 0, janela, propriedade, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
      if (!resposta)
        continue;
      std::string texto(static_cast<const char*>(xcb_get_property_value(resposta)),
                        static_cast<size_t>(xcb_get_property_value_length(resposta)));
      std::free(resposta);
      if (!texto.empty())
        return texto;
    }
    return {};
  }

  void descartaEventos() {
    while (auto* evento = xcb_poll_for_event(conexao_))
      std::free(evento);
  }

  xcb_window_t esperaMapa(const std::string& tituloEsperado, pid_t pid) {
    const auto limite = relogio::now() + std::chrono::seconds(30);
    pollfd fd{xcb_get_file_descriptor(conexao_), POLLIN, 0};
    while (relogio::now() < limite) {
      while (auto* evento = xcb_poll_for_event(conexao_)) {
        const bool mapa = (evento->response_type & 0x7f) == XCB_MAP_NOTIFY;
        const xcb_window_t janela = reinterpret_cast<xcb_map_notify_event_t*>(evento)->window;
        std::free(evento);
        if (mapa && titulo(janela) == tituloEsperado)
          return janela;
      }
      if (xcb_connection_has_error(conexao_))
        aborta("conexão com o X perdida");
      poll(&fd, 1, 50);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    aborta("nenhuma janela \"" + tituloEsperado + "\" apareceu em 30 s");
  }

  // What a window manager's close button sends.
  void fecha(xcb_window_t janela) {
    xcb_client_message_event_t mensagem{};
    mensagem.response_type = XCB_CLIENT_MESSAGE;
    mensagem.format = 32;
    mensagem.window = janela;
    mensagem.type = protocolos_;
    mensagem.data.data32[0] = apagaJanela_;
    mensagem.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(conexao_, 0, janela, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&mensagem));
    xcb_flush(conexao_);
  }

  long esperaFim(pid_t pid) {
    const auto limite = relogio::now() + std::chrono::seconds(20);
    int estado = 0;
    rusage uso{};
    while (true) {
      const pid_t r = wait4(pid, &estado, WNOHANG, &uso);
      if (r == pid)
        break;
      if (r < 0 && errno != EINTR)
        aborta("wait4");
      if (relogio::now() > limite) {
        kill(pid, SIGKILL);
        wait4(pid, &estado, 0, &uso);
        aborta("o programa não terminou depois de fechada a janela");
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
      aborta("o programa terminou com erro");
    return uso.ru_maxrss; // KiB
  }

  std::filesystem::path pasta_;
  std::string tela_;
  pid_t servidor_ = 0;
  xcb_connection_t* conexao_ = nullptr;
  xcb_window_t raiz_ = 0;
  xcb_atom_t nomeUtf8_ = 0, protocolos_ = 0, apagaJanela_ = 0;
  std::vector<std::string> ambiente_;
};

TAmbiente* ambiente = nullptr;

template <typename Campo> double mediana(const std::vector<TMedida>& medidas, Campo campo) {
  std::vector<double> valores;
  for (const auto& m : medidas)
    valores.push_back(static_cast<double>(m.*campo));
  std::sort(valores.begin(), valores.end());
  const size_t n = valores.size();
  return n == 0 ? 0 : (n % 2 ? valores[n / 2] : (valores[n / 2 - 1] + valores[n / 2]) / 2);
}

void BM_inicio(benchmark::State& estado, const TPrograma* programa) {
  auto& medidas = amostras[programa->nome];
  for (auto _ : estado) {
    const TMedida m = ambiente->executa(*programa);
    estado.SetIterationTime(m.segundos);
    medidas.push_back(m);
  }
  estado.counters["picoMemoriaKiB"] = mediana(medidas, &TMedida::picoKiB);
}

void registra(const TPrograma& programa) {
  benchmark::RegisterBenchmark(("BM_inicio/" + programa.nome).c_str(), BM_inicio, &programa)
      ->UseManualTime()
      ->Iterations(4)
      ->Repetitions(6)
      ->Unit(benchmark::kMillisecond);
}
} // namespace

void imprimeRazao(const TPrograma& a, const TPrograma& b) {
  const auto& ma = amostras[a.nome];
  const auto& mb = amostras[b.nome];
  if (ma.empty() || mb.empty())
    return;
  std::printf("%s / %s: tempo até a janela %.3fx, pico de memória %.3fx\n", a.nome.c_str(), b.nome.c_str(),
              mediana(ma, &TMedida::segundos) / mediana(mb, &TMedida::segundos),
              mediana(ma, &TMedida::picoKiB) / mediana(mb, &TMedida::picoKiB));
}

int main(int argc, char** argv) {
  // Interleaved repetitions unless the command line says otherwise.
  std::vector<char*> argumentos(argv, argv + argc);
  char intercala[] = "--benchmark_enable_random_interleaving=true";
  argumentos.insert(argumentos.begin() + 1, intercala);
  argc = static_cast<int>(argumentos.size());
  argv = argumentos.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  TAmbiente ambienteReal;
  ambiente = &ambienteReal;
  // One untimed run each: the first start makes the application folders and fills the file cache.
  for (const TPrograma* programa : {&janelaVazia, &janelaComTexto, &janelaFormulario, &apurador, &calculadora}) {
    ambiente->executa(*programa);
    registra(*programa);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::printf("\nmedianas de %zu execuções cada:\n", amostras[apurador.nome].size());
  for (const TPrograma* programa : {&apurador, &calculadora, &janelaFormulario, &janelaVazia, &janelaComTexto})
    std::printf("  %-16s %7.1f ms  %7.0f KiB\n", programa->nome.c_str(),
                mediana(amostras[programa->nome], &TMedida::segundos) * 1e3,
                mediana(amostras[programa->nome], &TMedida::picoKiB));
  imprimeRazao(apurador, janelaFormulario);
  imprimeRazao(apurador, janelaVazia);
  imprimeRazao(apurador, janelaComTexto);
  imprimeRazao(calculadora, apurador);
  ambiente = nullptr;
  return 0;
}
