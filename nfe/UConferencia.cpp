#include "UConferencia.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <unordered_set>
#include <utility>

#include "UMemoriaXml.h"
#include "UPercursoEntradas.h"

namespace nfe {

std::string TResultadoEntrada::motivoIlegivel() const {
  if (!leitura.lida)
    return leitura.motivo;
  std::string motivo = documento.motivo;
  if (documento.linha <= 0)
    return motivo;
  // Before the closing full stop, when the reason has one.
  const bool ponto = motivo.ends_with('.');
  if (ponto)
    motivo.pop_back();
  motivo += " (linha " + std::to_string(documento.linha) + ", coluna " + std::to_string(documento.coluna) + ")";
  if (ponto)
    motivo += '.';
  return motivo;
}

namespace {

using TRelogio = std::chrono::steady_clock;

constexpr std::size_t bytesEspiados = 1024;
constexpr auto intervaloProgresso = std::chrono::milliseconds(200);
constexpr auto intervaloCancelamento = std::chrono::milliseconds(100);
constexpr int maximoTarefas = 64; // each may hold a 10 MB document and its tree
constexpr std::size_t bytesNaFila = 32u * 1024u * 1024u;
// The calling thread is woken for a run of this many results in order (or sooner, when the workers run dry): one
// wake per result would cost more than handing the result over.
constexpr std::size_t loteEntrega = 8;

using TChaves = std::unordered_set<std::string>;

// The local name of the first element, past a BOM, the XML declaration, comments and processing instructions; ""
// when the start does not show it.
std::string_view nomeRaiz(std::string_view texto) {
  if (texto.starts_with("\xEF\xBB\xBF"))
    texto.remove_prefix(3);
  for (;;) {
    texto.remove_prefix(std::min(texto.find_first_not_of(" \t\r\n"), texto.size()));
    std::string_view fecho;
    if (texto.starts_with("<?"))
      fecho = "?>";
    else if (texto.starts_with("<!--"))
      fecho = "-->";
    if (fecho.empty())
      break;
    const auto fim = texto.find(fecho, 2);
    if (fim == std::string_view::npos)
      return {};
    texto.remove_prefix(fim + fecho.size());
  }
  if (!texto.starts_with('<'))
    return {};
  texto.remove_prefix(1);
  const auto fim = texto.find_first_of(" \t\r\n/>");
  if (fim == std::string_view::npos)
    return {};
  auto nome = texto.substr(0, fim);
  if (const auto doisPontos = nome.find(':'); doisPontos != std::string_view::npos)
    nome.remove_prefix(doisPontos + 1);
  return nome;
}

// Whether the document may be a cancellation event: its root is an event's (procEventoNFe, evento...) or does not show
// in the start. Notes, batches, a DOCTYPE (refused anyway) and other documents are not read twice in full.
bool podeSerEvento(std::string_view inicio) {
  const auto raiz = nomeRaiz(inicio);
  return raiz.empty() || raiz.find("vento") != std::string_view::npos;
}

bool cancelado(const TOpcoesConferencia& opcoes) {
  return opcoes.cancelar && opcoes.cancelar->load(std::memory_order_relaxed);
}

// The first pass: counts the documents and reads in full only those that may be events, to find the cancellations.
// False when cancelled.
bool primeiraPassada(const std::vector<std::filesystem::path>& caminhos, const TOpcoesConferencia& opcoes,
                     TChaves& canceladas, std::size_t& total) {
  bool interrompida = false;
  percorreDocumentos(
      caminhos,
      [&](TEntrada&&, TLeitorEntrada& leitor) {
        if (cancelado(opcoes)) {
          interrompida = true;
          return false;
        }
        ++total;
        auto leitura = leitor.leInicio(bytesEspiados);
        if (!leitura.lida || !podeSerEvento(leitura.bytes))
          return true;
        if (leitura.bytes.size() >= bytesEspiados)
          leitura = leitor.leTudo();
        if (!leitura.lida)
          return true;
        try {
          const auto documento = leDocumentoNFe(leitura.bytes);
          if (documento.tipo == TTipoDocumento::cancelamento)
            canceladas.insert(documento.chaveCancelada);
        } catch (const std::exception&) {
          // the second pass reads it again and says why
        }
        return true;
      },
      [&] { return cancelado(opcoes); });
  return !interrompida && !cancelado(opcoes);
}

TResultadoEntrada confere(TEntrada&& entrada, TLeituraEntrada&& leitura, const TTabelaVigencias& vigencias,
                          const TChaves& canceladas) {
  TResultadoEntrada resultado;
  resultado.entrada = std::move(entrada);
  resultado.leitura = std::move(leitura);
  if (!resultado.leitura.lida)
    return resultado;
  try {
    resultado.documento = leDocumentoNFe(resultado.leitura.bytes);
    std::string().swap(resultado.leitura.bytes);
    switch (resultado.documento.tipo) {
    case TTipoDocumento::nota:
      if (canceladas.contains(resultado.documento.nota.chave)) {
        resultado.situacao = TSituacaoEntrada::cancelada;
      } else {
        resultado.conferencia = confereNota(resultado.documento.nota, resultado.documento.achadosLeitura, vigencias);
        resultado.situacao = TSituacaoEntrada::nota;
      }
      break;
    case TTipoDocumento::cancelamento:
      resultado.situacao = TSituacaoEntrada::cancelamento;
      break;
    case TTipoDocumento::outroEvento:
      resultado.situacao = TSituacaoEntrada::outroEvento;
      break;
    case TTipoDocumento::ilegivel:
      resultado.situacao = TSituacaoEntrada::ilegivel;
      break;
    }
  } catch (const std::exception& erro) {
    // A fault of ours (or memory run out) on one document: that document gets its line and the run goes on.
    std::string().swap(resultado.leitura.bytes);
    resultado.situacao = TSituacaoEntrada::ilegivel;
    resultado.conferencia = {};
    resultado.documento.motivo = std::string("Erro interno ao conferir este documento: ") + erro.what();
    resultado.documento.linha = 0;
    resultado.documento.coluna = 0;
  }
  return resultado;
}

struct TTrabalho {
  std::size_t indice = 0;
  TEntrada entrada;
  TLeituraEntrada leitura;
};

// The second pass. One thread walks the inputs and reads them into a bounded queue; the workers take them in order
// and check them; the calling thread hands the results back in order from a window of slots. A worker takes the
// document of index i only when i is within the window of the next to hand back, so nothing waits there unbounded.
// The walker is woken when the queue is half empty, the calling thread when a run of results is ready: a thread put
// to sleep and woken for every document costs more than the document.
class TMotor {
public:
  TMotor(const std::vector<std::filesystem::path>& caminhos, const TTabelaVigencias& vigencias,
         const TChaves& canceladas, const TOpcoesConferencia& opcoes, std::size_t total, TRelogio::time_point inicio)
      : caminhos_(caminhos), vigencias_(vigencias), canceladas_(canceladas), opcoes_(opcoes), total_(total),
        inicio_(inicio) {
    int tarefas = opcoes.tarefas > 0 ? opcoes.tarefas : static_cast<int>(std::thread::hardware_concurrency());
    tarefas_ = static_cast<std::size_t>(std::clamp(tarefas, 1, maximoTarefas));
    capacidadeFila_ = 4 * tarefas_ + 8;
    prontos_.resize(2 * tarefas_ + 2 * loteEntrega);
  }

  ~TMotor() { para(); }

  void executa(const std::function<void(TResultadoEntrada&&)>& resultado) {
    percorredor_ = std::thread([this] {
      percorre();
      leitura::devolveMemoriaXml();
    });
    for (std::size_t i = 0; i < tarefas_; ++i)
      trabalhadores_.emplace_back([this] {
        trabalha();
        leitura::devolveMemoriaXml();
      });
    entrega(resultado);
    para();
    if (erroPercurso_)
      std::rethrow_exception(erroPercurso_);
  }

private:
  void percorre() {
    try {
      std::size_t indice = 0;
      percorreDocumentos(
          caminhos_,
          [&](TEntrada&& entrada, TLeitorEntrada& leitor) {
            return !pararAgora() && poeNaFila({indice++, std::move(entrada), leitor.leTudo()});
          },
          [this] { return pararAgora(); });
    } catch (...) {
      std::lock_guard trava(mutex_);
      erroPercurso_ = std::current_exception();
      parar_ = true;
    }
    {
      std::lock_guard trava(mutex_);
      fimPercurso_ = true;
    }
    temTrabalho_.notify_all();
    temResultado_.notify_all();
  }

  bool pararAgora() const { return parar_.load(std::memory_order_relaxed); }

  // On the walker's thread: waits for room in the queue. False when the run stops.
  bool poeNaFila(TTrabalho&& trabalho) {
    const std::size_t tamanho = trabalho.leitura.bytes.size();
    std::unique_lock trava(mutex_);
    percursoEspera_ = tamanho;
    temEspaco_.wait(trava, [&] {
      return parar_ || fila_.empty() || (fila_.size() < capacidadeFila_ && bytesFila_ + tamanho <= bytesNaFila);
    });
    percursoEspera_.reset();
    if (parar_)
      return false;
    fila_.push_back(std::move(trabalho));
    bytesFila_ += tamanho;
    trava.unlock();
    temTrabalho_.notify_one();
    return true;
  }

  // With the lock held: whether the walker, waiting for room, should be woken now (the queue half empty).
  bool acordaPercurso() const {
    return percursoEspera_ &&
           (fila_.empty() || (fila_.size() <= capacidadeFila_ / 2 && bytesFila_ + *percursoEspera_ <= bytesNaFila));
  }

  // With the lock held: whether the calling thread should be woken, the result of indice just stored.
  bool acordaEntrega(std::size_t indice) const {
    if (emAndamento_ == 0 || fimPercurso_)
      return true;
    // A worker about to wait (nothing for it in the window) must not leave ready results unseen.
    if (fila_.empty() || fila_.front().indice >= proximo_ + prontos_.size())
      return true;
    if (indice < proximo_ || indice >= proximo_ + loteEntrega)
      return false;
    for (std::size_t i = proximo_; i < proximo_ + loteEntrega; ++i)
      if (!prontos_[i % prontos_.size()])
        return false;
    return true;
  }

  void trabalha() {
    std::unique_lock trava(mutex_);
    for (;;) {
      temTrabalho_.wait(trava, [&] {
        return parar_ || (fimPercurso_ && fila_.empty()) ||
               (!fila_.empty() && fila_.front().indice < proximo_ + prontos_.size());
      });
      if (parar_ || fila_.empty())
        return;
      TTrabalho trabalho = std::move(fila_.front());
      fila_.pop_front();
      bytesFila_ -= trabalho.leitura.bytes.size();
      ++emAndamento_;
      const bool acorda = acordaPercurso();
      trava.unlock();
      if (acorda)
        temEspaco_.notify_one();
      auto feito = confere(std::move(trabalho.entrada), std::move(trabalho.leitura), vigencias_, canceladas_);
      trava.lock();
      prontos_[trabalho.indice % prontos_.size()] = std::move(feito);
      --emAndamento_;
      if (acordaEntrega(trabalho.indice))
        temResultado_.notify_one();
    }
  }

  // On the calling thread: the results in order, the progress now and then, the cancellation watched.
  void entrega(const std::function<void(TResultadoEntrada&&)>& resultado) {
    std::size_t feitos = 0;
    auto proximoProgresso = inicio_ + intervaloProgresso;
    const auto informaProgresso = [&](std::unique_lock<std::mutex>& trava) {
      const auto agora = TRelogio::now();
      if (!opcoes_.progresso || agora < proximoProgresso)
        return;
      proximoProgresso = agora + intervaloProgresso;
      trava.unlock();
      opcoes_.progresso(TProgresso{feitos, std::max(total_, feitos), agora - inicio_});
      trava.lock();
    };
    std::unique_lock trava(mutex_);
    for (;;) {
      auto& vaga = prontos_[proximo_ % prontos_.size()];
      if (vaga) {
        TResultadoEntrada pronto = std::move(*vaga);
        vaga.reset();
        ++proximo_;
        // The window moved by one: the document at the head of the queue may have just come into it.
        const bool entrouNaJanela = !fila_.empty() && fila_.front().indice + 1 == proximo_ + prontos_.size();
        trava.unlock();
        if (entrouNaJanela)
          temTrabalho_.notify_one();
        resultado(std::move(pronto));
        ++feitos;
        trava.lock();
        observaCancelamento();
        informaProgresso(trava);
        continue;
      }
      // What a worker took is always finished, so after a stop the results handed back are a whole prefix.
      if (emAndamento_ == 0 && (parar_ || (fimPercurso_ && fila_.empty())))
        return;
      temResultado_.wait_for(trava, intervaloCancelamento);
      observaCancelamento();
      informaProgresso(trava);
    }
  }

  // With the lock held.
  void observaCancelamento() {
    if (parar_ || !cancelado(opcoes_))
      return;
    parar_ = true;
    temTrabalho_.notify_all();
    temEspaco_.notify_all();
  }

  void para() {
    {
      std::lock_guard trava(mutex_);
      parar_ = true;
    }
    temTrabalho_.notify_all();
    temEspaco_.notify_all();
    if (percorredor_.joinable())
      percorredor_.join();
    for (auto& trabalhador : trabalhadores_)
      if (trabalhador.joinable())
        trabalhador.join();
  }

  const std::vector<std::filesystem::path>& caminhos_;
  const TTabelaVigencias& vigencias_;
  const TChaves& canceladas_;
  const TOpcoesConferencia& opcoes_;
  const std::size_t total_;
  const TRelogio::time_point inicio_;
  std::size_t tarefas_ = 1;
  std::size_t capacidadeFila_ = 4;

  std::mutex mutex_;
  std::condition_variable temEspaco_;    // the walker waits for room in the queue
  std::condition_variable temTrabalho_;  // the workers wait for a document within the window
  std::condition_variable temResultado_; // the calling thread waits for the next result
  std::deque<TTrabalho> fila_;
  std::size_t bytesFila_ = 0;
  std::vector<std::optional<TResultadoEntrada>> prontos_; // slot i % size holds result i until handed back
  std::size_t proximo_ = 0;                               // the next index to hand back
  std::size_t emAndamento_ = 0;                           // taken by a worker, not yet in its slot
  std::optional<std::size_t> percursoEspera_;             // the walker waits for room for a document of this size
  bool fimPercurso_ = false;
  std::atomic<bool> parar_ = false; // also read without the lock, between documents
  std::exception_ptr erroPercurso_;
  std::thread percorredor_;
  std::vector<std::thread> trabalhadores_;
};

} // namespace

void confereEntradas(const std::vector<std::filesystem::path>& caminhos, const TTabelaVigencias& vigencias,
                     const TOpcoesConferencia& opcoes, const std::function<void(TResultadoEntrada&&)>& resultado) {
  const auto inicio = TRelogio::now();
  TChaves canceladas;
  std::size_t total = 0;
  const bool seguir = primeiraPassada(caminhos, opcoes, canceladas, total);
  // The first pass read its events on the calling thread, which may be one that ends after the run (the window's):
  // its kept pages go back now, as every reading thread's do.
  leitura::devolveMemoriaXml();
  if (!seguir)
    return;
  TMotor motor(caminhos, vigencias, canceladas, opcoes, total, inicio);
  motor.executa(resultado);
}

} // namespace nfe
