// The calculator's "Conferir notas…" window driven like a user, offscreen, over NF-e files the project's generator
// writes into a temporary folder and the project's dated rates in a real encrypted table: a folder checked to the
// end against the core's own run of the same inputs, the filter and the sort, Cancel on a large corpus, the two
// CSV reports byte for byte as the console writes them, the refused names and the note chosen. Every box and every
// file dialog is recorded; one a test did not expect fails it.
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "AmbienteJanela.h"
#include "AmbienteTeste.h"
#include "Caixas.h"
#include "ConfiguracaoBuild.h"
#include "UConferencia.h"
#include "UCorpusNFe.h"
#include "UCsvVigencias.h"
#include "UDialogosArquivo.h"
#include "UFrmConferirNotas.h"
#include "UGeradorNFe.h"
#include "UGravaZip.h"
#include "URelatorios.h"
#include "UTabelaCifrada.h"
#include "UTabelasAliquotas.h"
#include "UTextoQt.h"
#include "UTextosConferencia.h"
#include "UValorDecimal.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous: the machine is shared; a wait ends as soon as its condition holds.
constexpr int esperaMaxima = 120000; // ms

QString textoCaminho(const fs::path& caminho) {
  return QString::fromStdU16String(caminho.generic_u16string());
}

fs::path caminhoDe(const QString& texto) {
  return fs::path(texto.toStdU16String());
}

std::string leArquivo(const QString& caminho) {
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::ReadOnly))
    return "(não abriu " + caminho.toStdString() + ")";
  return arquivo.readAll().toStdString();
}

void gravaArquivo(const fs::path& caminho, std::string_view conteudo) {
  fs::create_directories(caminho.parent_path());
  std::ofstream saida(caminho, std::ios::binary);
  saida.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
}

// The generator's named cases, as `geraNFe casos PASTA` writes them (the tool is a front of this library).
void gravaCasos(const fs::path& pasta) {
  std::map<std::string, std::vector<gerador::TDocumentoGerado>> zips;
  for (gerador::TDocumentoGerado& d : gerador::documentosDosCasos()) {
    if (d.zip.empty())
      gravaArquivo(pasta / d.caminho, d.conteudo);
    else
      zips[d.zip].push_back(std::move(d));
  }
  for (const auto& [nome, documentos] : zips) {
    gerador::TGravaZip zip(pasta / nome);
    for (const gerador::TDocumentoGerado& d : documentos)
      zip.acrescenta(d.caminho, d.conteudo);
    zip.fecha();
  }
}

// `geraNFe corpus PASTA N --semente 1 --itens 40-50`: notes of many items, so that a run on one core lasts.
void gravaCorpus(const fs::path& pasta, std::int64_t notas) {
  gerador::TOpcoesCorpus opcoes;
  opcoes.notas = notas;
  opcoes.semente = 1;
  opcoes.itensMinimo = 40;
  opcoes.itensMaximo = 50;
  gerador::geraCorpus(opcoes, [&](gerador::TDocumentoGerado&& d) { gravaArquivo(pasta / d.caminho, d.conteudo); });
}

// As the system delivers a double click: press, release, the double click, release.
void duploClique(QWidget* alvo, const QPoint& ponto) {
  QTest::mouseClick(alvo, Qt::LeftButton, {}, ponto);
  QTest::mouseDClick(alvo, Qt::LeftButton, {}, ponto);
  QTest::mouseRelease(alvo, Qt::LeftButton, {}, ponto);
}

int arquivosEm(const QString& pasta) {
  int n = 0;
  for (QDirIterator i(pasta, QDir::Files, QDirIterator::Subdirectories); i.hasNext(); i.next())
    ++n;
  return n;
}

// The project's dated rates, as the build puts them in its table.
const QList<TLinhaVigenciaTabela>& linhasVigencias() {
  static const QList<TLinhaVigenciaTabela> linhas = [] {
    QList<TLinhaVigenciaTabela> todas;
    for (const TVigenciaCsv& linha : leCsvVigencias(QStringLiteral(CSV_VIGENCIAS)))
      todas.append(linha.dados);
    return todas;
  }();
  return linhas;
}

const nfe::TTabelaVigencias& vigenciasDoProjeto() {
  static const nfe::TTabelaVigencias tabela = [] {
    std::vector<nfe::TVigencia> vigencias;
    for (const TLinhaVigenciaTabela& linha : linhasVigencias())
      vigencias.push_back(linha.vigencia);
    return nfe::TTabelaVigencias(std::move(vigencias));
  }();
  return tabela;
}

void gravaVigencias(const QString& pasta, const QString& senha = QString::fromLatin1(configuracaoBuild::senhaTabelas)) {
  gravaTabelaVigencias(QDir(pasta).filePath(tabelasAliquotas::arquivoVigencia), linhasVigencias(), senha);
}

QString textoValor(std::int64_t centavos) {
  return QString::fromStdString(nota::formataValorAgrupado(centavos, ','));
}

// One row as the window should show it, worked out here from the core's own result.
struct TLinhaEsperada {
  QStringList celulas; // the eleven columns
  QString caminho;     // the file, '/' separators
  QString entradaZip;
  QString motivo; // the unreadable input's reason
};

QString situacaoEsperada(const nfe::TResultadoEntrada& r) {
  switch (r.situacao) {
  case nfe::TSituacaoEntrada::nota:
    if (r.conferencia.temRejeicao())
      return QStringLiteral("Rejeição");
    if (r.conferencia.temDivergencia())
      return QStringLiteral("Divergência");
    return r.conferencia.achados.empty() ? QStringLiteral("Sem achados") : QStringLiteral("Aviso");
  case nfe::TSituacaoEntrada::cancelada:
    return QStringLiteral("Cancelada");
  case nfe::TSituacaoEntrada::cancelamento:
  case nfe::TSituacaoEntrada::outroEvento:
    return QStringLiteral("Evento");
  case nfe::TSituacaoEntrada::ilegivel:
    return QStringLiteral("Ilegível");
  }
  return {};
}

// Below a folder chosen, the path from it; a file chosen on its own (a zip too), its name.
TLinhaEsperada linhaEsperada(const nfe::TResultadoEntrada& r, const QStringList& escolhidos) {
  TLinhaEsperada e;
  e.caminho = textoCaminho(r.entrada.arquivo);
  e.entradaZip = qs(r.entrada.entradaZip);
  QString arquivo = e.caminho.section(u'/', -1);
  for (const QString& escolhido : escolhidos)
    if (e.caminho.startsWith(escolhido + u'/')) {
      arquivo = e.caminho.mid(escolhido.size() + 1);
      break;
    }
  if (!e.entradaZip.isEmpty())
    arquivo += QStringLiteral(" › ") + e.entradaZip;
  QStringList c{situacaoEsperada(r), arquivo};
  const bool temNota = r.situacao == nfe::TSituacaoEntrada::nota || r.situacao == nfe::TSituacaoEntrada::cancelada;
  const nfe::TNota& nota = r.documento.nota;
  if (temNota) {
    c << qs(nota.nNF)
      << (nota.emissao.valida()
              ? QDate(nota.emissao.ano, nota.emissao.mes, nota.emissao.dia).toString(QStringLiteral("dd/MM/yyyy"))
              : QString())
      << qs(nota.ufEmitente) << qs(nota.ufDestino()) << QString::number(nota.itens.size());
  } else {
    c << QString() << QString() << QString() << QString() << QString();
  }
  if (r.situacao == nfe::TSituacaoEntrada::nota) {
    const nfe::TConferenciaNota& conf = r.conferencia;
    c << textoValor(conf.encontrado.vICMSUFDest) << textoValor(conf.esperado.vICMSUFDest)
      << textoValor(conf.encontrado.vFCPUFDest) << textoValor(conf.esperado.vFCPUFDest);
  } else {
    c << QString() << QString() << QString() << QString();
  }
  e.celulas = c;
  if (r.situacao == nfe::TSituacaoEntrada::ilegivel)
    e.motivo = qs(r.motivoIlegivel());
  return e;
}

// The core's own run of the same inputs, through the console's writers: what the window must show and export. Only
// the first limite results are taken (a cancelled run keeps a prefix of the stable order).
struct TReferencia {
  std::vector<TLinhaEsperada> linhas;
  nfe::TResumoConferencia resumo;
  std::string csvAchados;
  std::string csvApuracao;
};

TReferencia referencia(const QStringList& caminhos, const nfe::TTabelaVigencias& vigencias,
                       std::size_t limite = std::numeric_limits<std::size_t>::max()) {
  TReferencia ref;
  std::ostringstream achados;
  nfe::TRelatorioAchadosCsv relatorio(achados);
  std::vector<fs::path> entradas;
  for (const QString& caminho : caminhos)
    entradas.push_back(caminhoDe(caminho));
  nfe::confereEntradas(entradas, vigencias, {}, [&](nfe::TResultadoEntrada&& r) {
    if (ref.linhas.size() >= limite)
      return;
    ref.linhas.push_back(linhaEsperada(r, caminhos));
    ref.resumo.acrescenta(r);
    relatorio.acrescenta(r);
  });
  ref.csvAchados = achados.str();
  std::ostringstream apuracao;
  nfe::escreveApuracaoCsv(apuracao, ref.resumo.apuracao());
  ref.csvApuracao = apuracao.str();
  return ref;
}

// The apuração table as the console prints its figures.
QList<QStringList> apuracaoEsperada(const nfe::TApuracao& apuracao) {
  QList<QStringList> linhas;
  for (const auto& [chave, l] : apuracao.linhas()) {
    const QString mes = qs(chave.second);
    linhas << QStringList{qs(chave.first),
                          mes.mid(5, 2) + u'/' + mes.left(4),
                          qs(nfe::textoContagem(std::size_t(l.notas))),
                          textoValor(l.encontrado.vICMSUFDest),
                          textoValor(l.esperado.vICMSUFDest),
                          textoValor(l.encontrado.vFCPUFDest),
                          textoValor(l.esperado.vFCPUFDest),
                          textoValor(l.encontrado.vICMSUFRemet),
                          textoValor(l.esperado.vICMSUFRemet)};
  }
  return linhas;
}

QString textoConclusaoEsperado(const nfe::TContagemConferencia& c) {
  QString texto = QStringLiteral("Conferência concluída: %1 notas conferidas: %2 com rejeição, %3 com divergência, "
                                 "%4 só com avisos, %5 sem achados")
                      .arg(c.notas)
                      .arg(c.comRejeicao)
                      .arg(c.comDivergencia)
                      .arg(c.soAvisos)
                      .arg(c.semAchados);
  if (c.canceladas > 0)
    texto += QStringLiteral(", %1 %2").arg(c.canceladas).arg(c.canceladas == 1 ? "cancelada" : "canceladas");
  if (c.eventos > 0)
    texto += QStringLiteral("; %1 %2").arg(c.eventos).arg(c.eventos == 1 ? "evento" : "eventos");
  if (c.ilegiveis > 0)
    texto +=
        QStringLiteral("; %1 %2").arg(c.ilegiveis).arg(c.ilegiveis == 1 ? "entrada ilegível" : "entradas ilegíveis");
  return texto + u'.';
}

// A cell's text as the number it stands for: cents from "1.234,56", a date, a count; nullopt for an empty cell.
std::optional<qint64> chaveNumerica(const QString& texto, bool data) {
  if (texto.isEmpty())
    return std::nullopt;
  if (data) {
    const QDate d = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? std::optional<qint64>(d.toJulianDay()) : std::nullopt;
  }
  QString digitos = texto;
  digitos.remove(u'.').remove(u',');
  bool ok = false;
  const qint64 n = digitos.toLongLong(&ok);
  return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace

class TesteConferirNotas : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void janela();
  void textosDoAndamento_data();
  void textosDoAndamento();
  void pastaConferidaAteOFim();
  void arquivosEZipEscolhidos();
  void filtroPorSituacao_data();
  void filtroPorSituacao();
  void ordenaPeloValor_data();
  void ordenaPeloValor();
  void cancelarGuardaOQueFoiFeito();
  void fecharDuranteAConferencia();
  void abertaPeloDonoUmaVez();
  void exportaComoOConsole();
  void exportaIgualAoProgramaDoConsole();
  void recusaNomeDeNota_data();
  void recusaNomeDeNota();
  void exportacaoQueFalhaDizPorque();
  void notaEscolhida_data();
  void notaEscolhida();
  void semTabelaPorData_data();
  void semTabelaPorData();

private:
  template <typename T> T* controle(const QString& nome) const {
    T* achado = janela_->findChild<T*>(nome);
    if (!achado)
      qWarning("controle ausente: %s", qPrintable(nome));
    return achado;
  }
  QTableView* notas() const { return controle<QTableView>(QStringLiteral("tblNotas")); }
  QString progresso() const { return controle<QLabel>(QStringLiteral("lblProgresso"))->text(); }
  void clica(const char* botao) { QTest::mouseClick(controle<QPushButton>(QLatin1String(botao)), Qt::LeftButton); }

  bool abreJanela();
  // Chooses the folder through its button, the dialog answered, and waits for the run's end.
  bool conferePasta(const QString& pasta);
  bool esperaFim() const {
    return QTest::qWaitFor([this] { return !janela_->emAndamento(); }, esperaMaxima);
  }
  // Drops these paths on the window as a file manager would; whether the window took them.
  bool solta(QWidget* alvo, const QStringList& caminhos);
  QStringList linhaDaView(const QTableView* view, int linha) const;
  QList<QStringList> linhasDaView(const QTableView* view) const;
  // The row of the list whose Arquivo cell is this (-1 when none).
  int linhaComArquivo(const QString& arquivo) const;
  const QString& pastaCorpus();

  QTemporaryDir fixtures_; // the generated notes, shared by every test (never written to by the window)
  QString casos_;
  QString corpus_;
  std::unique_ptr<TAmbienteTeste> ambiente_; // the dated table lies in its executable's folder
  std::unique_ptr<TfrmConferirNotas> janela_;
};

void TesteConferirNotas::initTestCase() {
  defineTituloAplicacao(QStringLiteral("Calculadora DIFAL — cálculo detalhado"));
  caixasDeTeste::ativa();
  dialogosDeTeste::ativa();
  QVERIFY(fixtures_.isValid());
  casos_ = QDir(fixtures_.path()).filePath(QStringLiteral("casos"));
  gravaCasos(caminhoDe(casos_));
  // An input cut short: the list gives its reason, with line and column.
  const std::string nota = leArquivo(QDir(casos_).filePath(QStringLiteral("fcpRJ.xml")));
  QVERIFY(nota.size() > 900);
  gravaArquivo(caminhoDe(casos_) / "truncado.xml", nota.substr(0, 900));
}

void TesteConferirNotas::init() {
  ambiente_ = std::make_unique<TAmbienteTeste>();
  QVERIFY(ambiente_->tmp.isValid());
  gravaVigencias(ambiente_->programa);
  caixasDeTeste::limpa();
  dialogosDeTeste::limpa();
}

void TesteConferirNotas::cleanup() {
  janela_.reset();
  const QStringList caixas = caixasVistas();
  const auto dialogos = dialogosDeTeste::vistos();
  dialogosDeTeste::limpa();
  ambiente_.reset();
  QCOMPARE(caixas, QStringList());
  QCOMPARE(dialogos.size(), 0);
}

bool TesteConferirNotas::abreJanela() {
  janela_ = std::make_unique<TfrmConferirNotas>();
  janela_->show();
  return QTest::qWaitForWindowExposed(janela_.get());
}

bool TesteConferirNotas::conferePasta(const QString& pasta) {
  dialogosDeTeste::enfileira({pasta});
  clica("btnEscolherPasta");
  const bool fim = esperaFim();
  const auto vistos = dialogosDeTeste::vistos();
  dialogosDeTeste::limpa();
  return fim && vistos.size() == 1 && vistos.first().tipo == dialogosDeTeste::TTipoDialogo::pasta;
}

bool TesteConferirNotas::solta(QWidget* alvo, const QStringList& caminhos) {
  QMimeData dados;
  QList<QUrl> urls;
  for (const QString& caminho : caminhos)
    urls << QUrl::fromLocalFile(caminho);
  dados.setUrls(urls);
  const QPoint ponto = alvo->rect().center();
  QDragEnterEvent entra(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(alvo, &entra);
  if (!entra.isAccepted())
    return false;
  QDropEvent solta(QPointF(ponto), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(alvo, &solta);
  return solta.isAccepted();
}

QStringList TesteConferirNotas::linhaDaView(const QTableView* view, int linha) const {
  QStringList celulas;
  for (int coluna = 0; coluna < view->model()->columnCount(); ++coluna)
    celulas << view->model()->index(linha, coluna).data().toString();
  return celulas;
}

QList<QStringList> TesteConferirNotas::linhasDaView(const QTableView* view) const {
  QList<QStringList> linhas;
  for (int linha = 0; linha < view->model()->rowCount(); ++linha)
    linhas << linhaDaView(view, linha);
  return linhas;
}

int TesteConferirNotas::linhaComArquivo(const QString& arquivo) const {
  const QAbstractItemModel* modelo = notas()->model();
  for (int linha = 0; linha < modelo->rowCount(); ++linha)
    if (modelo->index(linha, 1).data().toString() == arquivo)
      return linha;
  return -1;
}

const QString& TesteConferirNotas::pastaCorpus() {
  if (corpus_.isEmpty()) {
    corpus_ = QDir(fixtures_.path()).filePath(QStringLiteral("corpus"));
    gravaCorpus(caminhoDe(corpus_), 6000);
  }
  return corpus_;
}

// The window as the user first sees it: its title, its controls, the filter's choices and the columns.
void TesteConferirNotas::janela() {
  QVERIFY(abreJanela());
  QCOMPARE(janela_->windowTitle(), QStringLiteral("Conferir notas — Calculadora DIFAL"));
  for (const char* nome : {"btnEscolherArquivos", "btnEscolherPasta", "btnCancelar", "btnExportarRelatorio",
                           "btnExportarApuracao", "btnFechar"})
    QVERIFY2(controle<QPushButton>(QLatin1String(nome)), nome);
  QVERIFY(controle<QProgressBar>(QStringLiteral("pgbProgresso")));
  QVERIFY(controle<QTableView>(QStringLiteral("tblApuracao")));
  // Nothing to cancel or export yet; the dated table was read, so nothing is said about it.
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnCancelar"))->isEnabled());
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnExportarRelatorio"))->isEnabled());
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnExportarApuracao"))->isEnabled());
  QVERIFY(!controle<QLabel>(QStringLiteral("lblVigencias"))->isVisible());

  auto* filtro = controle<QComboBox>(QStringLiteral("cbxFiltroSituacao"));
  QStringList filtros;
  for (int i = 0; i < filtro->count(); ++i)
    filtros << filtro->itemText(i);
  QCOMPARE(filtros, (QStringList{"Todas", "Com achados", "Rejeição", "Divergência", "Aviso", "Sem achados", "Ilegíveis",
                                 "Canceladas"}));
  const auto titulos = [](const QTableView* view) {
    QStringList texto;
    for (int i = 0; i < view->model()->columnCount(); ++i)
      texto << view->model()->headerData(i, Qt::Horizontal).toString();
    return texto;
  };
  QCOMPARE(titulos(notas()), (QStringList{"Situação", "Arquivo", "Número", "Emissão", "UF emit.", "UF dest.", "Itens",
                                          "DIFAL na nota", "DIFAL pela lei", "FCP na nota", "FCP pela lei"}));
  QCOMPARE(titulos(controle<QTableView>(QStringLiteral("tblApuracao"))),
           (QStringList{"UF", "Mês", "Notas", "vICMSUFDest na nota", "vICMSUFDest pela lei", "vFCPUFDest na nota",
                        "vFCPUFDest pela lei", "vICMSUFRemet na nota", "vICMSUFRemet pela lei"}));
}

void TesteConferirNotas::textosDoAndamento_data() {
  QTest::addColumn<qulonglong>("feitos");
  QTest::addColumn<qulonglong>("total");
  QTest::addColumn<int>("milissegundos");
  QTest::addColumn<QString>("andamento");
  QTest::addColumn<QString>("cancelamento");
  QTest::newRow("contando") << 0ull << 0ull << 100 << "Contando as notas…"
                            << "Conferência cancelada: 0 notas conferidas.";
  QTest::newRow("uma antes da contagem") << 1ull << 0ull << 100 << "1 nota conferida…"
                                         << "Conferência cancelada: 1 nota conferida.";
  QTest::newRow("cedo para a taxa") << 100ull << 5000ull << 200 << "100 de 5.000 notas"
                                    << "Conferência cancelada: 100 de 5.000 notas conferidas.";
  QTest::newRow("segundos") << 1234ull << 5000ull << 2000 << "1.234 de 5.000 notas · 617 notas/s · faltam 7 s"
                            << "Conferência cancelada: 1.234 de 5.000 notas conferidas.";
  QTest::newRow("minutos") << 1000ull << 100000ull << 1000
                           << "1.000 de 100.000 notas · 1.000 notas/s · faltam 1 min 39 s"
                           << "Conferência cancelada: 1.000 de 100.000 notas conferidas.";
  QTest::newRow("no fim") << 5000ull << 5000ull << 4000 << "5.000 de 5.000 notas · 1.250 notas/s · faltam 0 s"
                          << "Conferência cancelada: 5.000 de 5.000 notas conferidas.";
}

void TesteConferirNotas::textosDoAndamento() {
  QFETCH(qulonglong, feitos);
  QFETCH(qulonglong, total);
  QFETCH(int, milissegundos);
  QFETCH(QString, andamento);
  QFETCH(QString, cancelamento);
  const TAndamento a{static_cast<std::size_t>(feitos), static_cast<std::size_t>(total),
                     std::chrono::milliseconds(milissegundos)};
  QCOMPARE(textoAndamento(a), andamento);
  QCOMPARE(textoCancelamento(a), cancelamento);
}

// Every input of the folder gets its row, in the inputs' order, with what the core found in it; the apuração is the
// core's over the same inputs, and the status line sums the run up.
void TesteConferirNotas::pastaConferidaAteOFim() {
  const TReferencia ref = referencia({casos_}, vigenciasDoProjeto());
  QVERIFY(ref.resumo.contagem().notas > 10);
  QCOMPARE(ref.resumo.contagem().ilegiveis, std::size_t(1));
  QVERIFY(ref.resumo.contagem().canceladas > 0);
  QVERIFY(!ref.resumo.apuracao().linhas().empty());

  QVERIFY(abreJanela());
  QVERIFY(conferePasta(casos_));
  const QList<QStringList> linhas = linhasDaView(notas());
  QCOMPARE(linhas.size(), qsizetype(ref.linhas.size()));
  bool viuZip = false;
  for (qsizetype i = 0; i < linhas.size(); ++i) {
    QCOMPARE(linhas[i], ref.linhas[std::size_t(i)].celulas);
    viuZip = viuZip || linhas[i][1].contains(QStringLiteral(".zip › "));
  }
  QVERIFY(viuZip);
  QCOMPARE(linhasDaView(controle<QTableView>(QStringLiteral("tblApuracao"))), apuracaoEsperada(ref.resumo.apuracao()));
  QCOMPARE(progresso(), textoConclusaoEsperado(ref.resumo.contagem()));
  QCOMPARE(controle<QLabel>(QStringLiteral("lblContagem"))->text(),
           QStringLiteral("%1 entradas").arg(ref.linhas.size()));

  // The unreadable input says why, with line and column, in its tooltip (as plain text: the file names no markup).
  const int truncado = linhaComArquivo(QStringLiteral("truncado.xml"));
  QVERIFY(truncado >= 0);
  QCOMPARE(linhas[truncado][0], QStringLiteral("Ilegível"));
  const QString dica = notas()->model()->index(truncado, 1).data(Qt::ToolTipRole).toString();
  const auto esperado = std::find_if(ref.linhas.begin(), ref.linhas.end(),
                                     [](const TLinhaEsperada& l) { return l.celulas[1] == "truncado.xml"; });
  QVERIFY(esperado->motivo.contains(QRegularExpression(QStringLiteral("linha \\d+, coluna \\d+"))));
  QVERIFY2(dica.contains(esperado->motivo.toHtmlEscaped()), qPrintable(dica));
  QVERIFY(controle<QPushButton>(QStringLiteral("btnExportarRelatorio"))->isEnabled());
  QVERIFY(controle<QPushButton>(QStringLiteral("btnExportarApuracao"))->isEnabled());
}

// Several files chosen at once, a zip among them: each of the zip's entries gets its row under the zip's name.
void TesteConferirNotas::arquivosEZipEscolhidos() {
  const QStringList escolhidos{QDir(casos_).filePath(QStringLiteral("notas-2025-10.zip")),
                               QDir(casos_).filePath(QStringLiteral("porFora1Item.xml"))};
  const TReferencia ref = referencia(escolhidos, vigenciasDoProjeto());
  QVERIFY(ref.linhas.size() > 2);
  QVERIFY(abreJanela());
  dialogosDeTeste::enfileira(escolhidos);
  clica("btnEscolherArquivos");
  QVERIFY(esperaFim());
  QCOMPARE(dialogosDeTeste::vistos().size(), 1);
  QCOMPARE(dialogosDeTeste::vistos().first().tipo, dialogosDeTeste::TTipoDialogo::arquivos);
  dialogosDeTeste::limpa();
  const QList<QStringList> linhas = linhasDaView(notas());
  QCOMPARE(linhas.size(), qsizetype(ref.linhas.size()));
  for (qsizetype i = 0; i < linhas.size(); ++i) {
    QCOMPARE(linhas[i], ref.linhas[std::size_t(i)].celulas);
    QVERIFY2(linhas[i][1] == QStringLiteral("porFora1Item.xml") ||
                 linhas[i][1].startsWith(QStringLiteral("notas-2025-10.zip › ")),
             qPrintable(linhas[i][1]));
  }
  QCOMPARE(linhasDaView(controle<QTableView>(QStringLiteral("tblApuracao"))), apuracaoEsperada(ref.resumo.apuracao()));
}

void TesteConferirNotas::filtroPorSituacao_data() {
  QTest::addColumn<QString>("filtro");
  QTest::addColumn<QStringList>("situacoes");
  QTest::newRow("todas") << "Todas" << QStringList{"Sem achados", "Aviso",    "Divergência", "Rejeição",
                                                   "Cancelada",   "Ilegível", "Evento"};
  QTest::newRow("com achados") << "Com achados" << QStringList{"Aviso", "Divergência", "Rejeição"};
  QTest::newRow("rejeição") << "Rejeição" << QStringList{"Rejeição"};
  QTest::newRow("divergência") << "Divergência" << QStringList{"Divergência"};
  QTest::newRow("aviso") << "Aviso" << QStringList{"Aviso"};
  QTest::newRow("sem achados") << "Sem achados" << QStringList{"Sem achados"};
  QTest::newRow("ilegíveis") << "Ilegíveis" << QStringList{"Ilegível"};
  QTest::newRow("canceladas") << "Canceladas" << QStringList{"Cancelada"};
}

// Each filter shows exactly the rows of its situations: as many as the core's summary counts.
void TesteConferirNotas::filtroPorSituacao() {
  QFETCH(QString, filtro);
  QFETCH(QStringList, situacoes);
  const TReferencia ref = referencia({casos_}, vigenciasDoProjeto());
  qsizetype esperadas = 0;
  for (const TLinhaEsperada& l : ref.linhas)
    esperadas += situacoes.contains(l.celulas[0]);
  QVERIFY(esperadas > 0);

  QVERIFY(abreJanela());
  QVERIFY(conferePasta(casos_));
  auto* cbx = controle<QComboBox>(QStringLiteral("cbxFiltroSituacao"));
  cbx->setFocus();
  cbx->setCurrentIndex(cbx->findText(filtro));
  const QList<QStringList> linhas = linhasDaView(notas());
  QCOMPARE(linhas.size(), esperadas);
  for (const QStringList& l : linhas)
    QVERIFY2(situacoes.contains(l[0]), qPrintable(l.join(u';')));
  const QString contagem = esperadas == qsizetype(ref.linhas.size())
                               ? QStringLiteral("%1 entradas").arg(esperadas)
                               : QStringLiteral("%1 de %2 entradas").arg(esperadas).arg(ref.linhas.size());
  QCOMPARE(controle<QLabel>(QStringLiteral("lblContagem"))->text(), contagem);
  // back to every row
  cbx->setCurrentIndex(0);
  QCOMPARE(notas()->model()->rowCount(), int(ref.linhas.size()));
}

void TesteConferirNotas::ordenaPeloValor_data() {
  QTest::addColumn<int>("coluna");
  QTest::addColumn<bool>("data");
  QTest::addColumn<bool>("textoDiferiria"); // sorted as text the column would come out in another order
  QTest::newRow("Número") << 2 << false << false;
  QTest::newRow("Emissão") << 3 << true << true;
  QTest::newRow("Itens") << 6 << false << false;
  QTest::newRow("DIFAL na nota") << 7 << false << true;
  QTest::newRow("DIFAL pela lei") << 8 << false << true;
  QTest::newRow("FCP na nota") << 9 << false << true;
  QTest::newRow("FCP pela lei") << 10 << false << true;
}

// A click on a column's header sorts by the values, not by their text (9,60 before 10,00; 31/01 of one year before
// 01/02 of the same year), empty cells first; a second click the other way.
void TesteConferirNotas::ordenaPeloValor() {
  QFETCH(int, coluna);
  QFETCH(bool, data);
  QFETCH(bool, textoDiferiria);
  QVERIFY(abreJanela());
  QVERIFY(conferePasta(casos_));
  QHeaderView* cabecalho = notas()->horizontalHeader();
  const QPoint ponto(cabecalho->sectionViewportPosition(coluna) + cabecalho->sectionSize(coluna) / 2,
                     cabecalho->height() / 2);
  QList<Qt::SortOrder> ordens;
  for (int clique = 0; clique < 2; ++clique) {
    QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {}, ponto);
    QCOMPARE(cabecalho->sortIndicatorSection(), coluna);
    const Qt::SortOrder ordem = cabecalho->sortIndicatorOrder();
    ordens << ordem;
    QStringList textos;
    std::vector<std::optional<qint64>> chaves;
    for (int linha = 0; linha < notas()->model()->rowCount(); ++linha) {
      textos << notas()->model()->index(linha, coluna).data().toString();
      chaves.push_back(chaveNumerica(textos.back(), data));
      QVERIFY2(chaves.back() || textos.back().isEmpty(), qPrintable(textos.back()));
    }
    const auto emOrdem = [&](std::size_t i) {
      const auto& a = chaves[i - 1];
      const auto& b = chaves[i];
      return ordem == Qt::AscendingOrder ? (!a || (b && *a <= *b)) : (!b || (a && *a >= *b));
    };
    for (std::size_t i = 1; i < chaves.size(); ++i)
      QVERIFY2(emOrdem(i), qPrintable(textos[qsizetype(i) - 1] + " / " + textos[qsizetype(i)]));
    if (textoDiferiria) {
      QStringList comoTexto = textos;
      comoTexto.sort();
      if (ordem == Qt::DescendingOrder)
        std::reverse(comoTexto.begin(), comoTexto.end());
      QVERIFY(comoTexto != textos);
    }
  }
  QCOMPARE(ordens.size(), 2);
  QVERIFY(ordens[0] != ordens[1]);
}

// Cancel on a large corpus checked on one core: the run stops soon, the rows done stay in their order, the apuração
// is that of those rows, the status line counts them, and nothing partial can be exported.
void TesteConferirNotas::cancelarGuardaOQueFoiFeito() {
  const QString& corpus = pastaCorpus();
  const int documentos = arquivosEm(corpus);
  QVERIFY(abreJanela());
  janela_->defineTarefas(1);
  // The user cancels as soon as the list shows rows and the line says how many notes there are.
  bool cancelou = false;
  const QRegularExpression contadas(QStringLiteral("^[\\d.]+ de [\\d.]+ notas"));
  connect(notas()->model(), &QAbstractItemModel::rowsInserted, janela_.get(), [&] {
    if (cancelou || !contadas.match(progresso()).hasMatch())
      return;
    cancelou = true;
    QVERIFY(janela_->emAndamento());
    QVERIFY(!controle<QPushButton>(QStringLiteral("btnEscolherPasta"))->isEnabled());
    clica("btnCancelar");
  });
  QVERIFY(solta(janela_.get(), {corpus}));
  QVERIFY(janela_->emAndamento());
  QVERIFY(controle<QPushButton>(QStringLiteral("btnCancelar"))->isEnabled());
  QVERIFY(solta(janela_.get(), {casos_}) == false); // nothing else is taken while a run goes on
  QVERIFY(esperaFim());
  QVERIFY(cancelou);

  const QRegularExpression padrao(
      QStringLiteral("^Conferência cancelada: ([\\d.]+) de ([\\d.]+) notas conferidas\\.$"));
  const QRegularExpressionMatch achado = padrao.match(progresso());
  QVERIFY2(achado.hasMatch(), qPrintable(progresso()));
  const int feitas = achado.captured(1).remove(u'.').toInt();
  QCOMPARE(achado.captured(2).remove(u'.').toInt(), documentos);
  QVERIFY2(feitas > 0 && feitas < documentos, qPrintable(progresso()));
  QCOMPARE(notas()->model()->rowCount(), feitas);

  const TReferencia ref = referencia({corpus}, vigenciasDoProjeto(), std::size_t(feitas));
  for (int i = 0; i < feitas; ++i)
    QCOMPARE(linhaDaView(notas(), i), ref.linhas[std::size_t(i)].celulas);
  QCOMPARE(linhasDaView(controle<QTableView>(QStringLiteral("tblApuracao"))), apuracaoEsperada(ref.resumo.apuracao()));
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnCancelar"))->isEnabled());
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnExportarRelatorio"))->isEnabled());
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnExportarApuracao"))->isEnabled());
  QVERIFY(controle<QPushButton>(QStringLiteral("btnEscolherPasta"))->isEnabled());
}

// The window opened over its owner as the calculator opens it, closed in the middle of a run: the run is cancelled
// and its thread waited for before the window goes.
void TesteConferirNotas::fecharDuranteAConferencia() {
  const QString& corpus = pastaCorpus();
  QWidget dono;
  QPointer<TfrmConferirNotas> janela = abreConferirNotas(&dono);
  QVERIFY(janela);
  QCOMPARE(abreConferirNotas(&dono), janela.data()); // one per owner
  QVERIFY(QTest::qWaitForWindowExposed(janela.data()));
  janela->defineTarefas(1);
  auto* lista = janela->findChild<QTableView*>(QStringLiteral("tblNotas"));
  QVERIFY(solta(janela.data(), {corpus}));
  QVERIFY(QTest::qWaitFor([&] { return lista->model()->rowCount() > 0; }, esperaMaxima));
  QVERIFY(janela->emAndamento());
  QVERIFY(janela->close());
  QVERIFY(!janela->emAndamento());
  QVERIFY(QTest::qWaitFor([&] { return janela.isNull(); }, esperaMaxima));
}

// As the calculator opens it: one window per owner, the note chosen reaching the owner's handler once however often
// the window was asked for.
void TesteConferirNotas::abertaPeloDonoUmaVez() {
  QWidget dono;
  QStringList escolhidas;
  const auto aoEscolher = [&](const QString& caminho, const QString& entradaZip) {
    escolhidas << caminho + u'|' + entradaZip;
  };
  QPointer<TfrmConferirNotas> janela = abreConferirNotas(&dono, aoEscolher);
  QVERIFY(janela);
  QCOMPARE(abreConferirNotas(&dono, aoEscolher), janela.data());
  QCOMPARE(dono.findChildren<TfrmConferirNotas*>().size(), 1);
  QVERIFY(janela->isVisible());
  QVERIFY(QTest::qWaitForWindowExposed(janela.data()));
  janela->confere({QDir(casos_).filePath(QStringLiteral("porFora1Item.xml"))});
  QVERIFY(QTest::qWaitFor([&] { return !janela->emAndamento(); }, esperaMaxima));
  auto* lista = janela->findChild<QTableView*>(QStringLiteral("tblNotas"));
  QCOMPARE(lista->model()->rowCount(), 1);
  QCOMPARE(lista->model()->index(0, 1).data().toString(), QStringLiteral("porFora1Item.xml"));
  lista->setFocus();
  lista->setCurrentIndex(lista->model()->index(0, 1));
  QTest::keyClick(lista, Qt::Key_Enter);
  QCOMPARE(escolhidas, QStringList{QDir(casos_).filePath(QStringLiteral("porFora1Item.xml")) + u'|'});
  QVERIFY(janela->close());
  QVERIFY(QTest::qWaitFor([&] { return janela.isNull(); }, esperaMaxima));
}

// Both reports are the console's own files for the same folder: the findings of every input and the apuração, byte
// for byte, written through the save dialog.
void TesteConferirNotas::exportaComoOConsole() {
  const TReferencia ref = referencia({casos_}, vigenciasDoProjeto());
  QVERIFY(abreJanela());
  QVERIFY(conferePasta(casos_));
  const QString saida = ambiente_->tmp.filePath(QStringLiteral("saida"));
  QVERIFY(QDir().mkpath(saida));
  const QString achados = QDir(saida).filePath(QStringLiteral("achados.csv"));
  const QString apuracao = QDir(saida).filePath(QStringLiteral("apuracao.csv"));
  dialogosDeTeste::enfileira({achados});
  clica("btnExportarRelatorio");
  dialogosDeTeste::enfileira({apuracao});
  clica("btnExportarApuracao");
  // A dialog cancelled writes nothing.
  clica("btnExportarApuracao");
  const QString pastaDasNotas = QFileInfo(casos_).absolutePath();
  QCOMPARE(dialogosDeTeste::vistos(),
           (QList<dialogosDeTeste::TDialogoVisto>{
               {dialogosDeTeste::TTipoDialogo::salvar, QStringLiteral("Exportar relatório dos achados"),
                QDir(pastaDasNotas).filePath(QStringLiteral("achados.csv"))},
               {dialogosDeTeste::TTipoDialogo::salvar, QStringLiteral("Exportar apuração"),
                QDir(saida).filePath(QStringLiteral("apuracao.csv"))},
               {dialogosDeTeste::TTipoDialogo::salvar, QStringLiteral("Exportar apuração"),
                QDir(saida).filePath(QStringLiteral("apuracao.csv"))}}));
  dialogosDeTeste::limpa();
  QVERIFY(leArquivo(achados) == ref.csvAchados);
  QVERIFY(leArquivo(apuracao) == ref.csvApuracao);
  QVERIFY(ref.csvAchados.find("ilegível") != std::string::npos);
  QCOMPARE(QDir(saida).entryList(QDir::Files), (QStringList{"achados.csv", "apuracao.csv"}));
}

// The same folder through the real console program: the two files the window writes are the ones it writes.
void TesteConferirNotas::exportaIgualAoProgramaDoConsole() {
  const QString console = qEnvironmentVariable("CONFERIR_EXE");
  if (console.isEmpty())
    QSKIP("CONFERIR_EXE não foi dado (só o build do Linux roda o programa do console)");
  const QString saida = ambiente_->tmp.filePath(QStringLiteral("saida"));
  QVERIFY(QDir().mkpath(saida));
  QProcess processo;
  processo.start(console,
                 {QStringLiteral("--relatorio"), QDir(saida).filePath(QStringLiteral("console-achados.csv")),
                  QStringLiteral("--apuracao"), QDir(saida).filePath(QStringLiteral("console-apuracao.csv")), casos_});
  QVERIFY(processo.waitForFinished(esperaMaxima));
  QCOMPARE(processo.exitCode(), 1); // notes with rejections among the cases
  QCOMPARE(processo.readAllStandardError(), QByteArray());

  QVERIFY(abreJanela());
  QVERIFY(conferePasta(casos_));
  dialogosDeTeste::enfileira({QDir(saida).filePath(QStringLiteral("achados.csv"))});
  clica("btnExportarRelatorio");
  dialogosDeTeste::enfileira({QDir(saida).filePath(QStringLiteral("apuracao.csv"))});
  clica("btnExportarApuracao");
  dialogosDeTeste::limpa();
  for (const char* nome : {"achados.csv", "apuracao.csv"}) {
    const std::string daJanela = leArquivo(QDir(saida).filePath(QLatin1String(nome)));
    const std::string doConsole = leArquivo(QDir(saida).filePath(QStringLiteral("console-") + QLatin1String(nome)));
    QVERIFY2(daJanela.size() > 100, nome);
    QVERIFY2(daJanela == doConsole, nome);
  }
}

void TesteConferirNotas::recusaNomeDeNota_data() {
  QTest::addColumn<QString>("botao");
  QTest::addColumn<QString>("nome");
  QTest::newRow("relatório .xml") << "btnExportarRelatorio"
                                  << "relatorio.xml";
  QTest::newRow("apuração .ZIP") << "btnExportarApuracao"
                                 << "APURACAO.ZIP";
  QTest::newRow("relatório .Xml") << "btnExportarRelatorio"
                                  << "achados.Xml";
}

// A report named like the notes would replace one, or be read as one by the next run: refused, nothing written.
void TesteConferirNotas::recusaNomeDeNota() {
  QFETCH(QString, botao);
  QFETCH(QString, nome);
  QVERIFY(abreJanela());
  QVERIFY(conferePasta(casos_));
  const QString destino = ambiente_->tmp.filePath(nome);
  dialogosDeTeste::enfileira({destino});
  QTest::mouseClick(controle<QPushButton>(botao), Qt::LeftButton);
  dialogosDeTeste::limpa();
  QCOMPARE(caixasVistas(),
           QStringList{caixaErro(QStringLiteral("O relatório não pode ser gravado num arquivo .xml nem .zip, como as "
                                                "notas: \"%1\"")
                                     .arg(QDir::toNativeSeparators(destino)))});
  QVERIFY(!QFile::exists(destino));
}

// A folder that is not there: the error box says why, and nothing is left behind.
void TesteConferirNotas::exportacaoQueFalhaDizPorque() {
  QVERIFY(abreJanela());
  QVERIFY(conferePasta(casos_));
  const QString destino = ambiente_->tmp.filePath(QStringLiteral("nao-existe/achados.csv"));
  dialogosDeTeste::enfileira({destino});
  clica("btnExportarRelatorio");
  dialogosDeTeste::limpa();
  const auto caixas = caixasDeTeste::vistas();
  caixasDeTeste::limpa();
  QCOMPARE(caixas.size(), 1);
  QCOMPARE(caixas.first().tipo, caixasDeTeste::TTipoCaixa::erro);
  QVERIFY(!QFile::exists(destino));
  QCOMPARE(controle<QLabel>(QStringLiteral("lblExportado"))->text(), QString());
}

void TesteConferirNotas::notaEscolhida_data() {
  QTest::addColumn<bool>("doZip");
  QTest::addColumn<bool>("comEnter"); // else a double click
  QTest::newRow("arquivo, duplo clique") << false << false;
  QTest::newRow("arquivo, Enter") << false << true;
  QTest::newRow("entrada de zip, duplo clique") << true << false;
  QTest::newRow("entrada de zip, Enter") << true << true;
}

// Double click or Enter on a row hands its file (and its zip entry) to whoever opens notes; the list is sorted and
// filtered first, so that the row is found through both.
void TesteConferirNotas::notaEscolhida() {
  QFETCH(bool, doZip);
  QFETCH(bool, comEnter);
  const TReferencia ref = referencia({casos_}, vigenciasDoProjeto());
  const QStringList situacoes{"Rejeição", "Divergência", "Aviso", "Sem achados"};
  const auto esperada = std::find_if(ref.linhas.begin(), ref.linhas.end(), [&](const TLinhaEsperada& l) {
    return situacoes.contains(l.celulas[0]) && l.entradaZip.isEmpty() != doZip;
  });
  QVERIFY(esperada != ref.linhas.end());

  QVERIFY(abreJanela());
  QVERIFY(conferePasta(casos_));
  auto* cbx = controle<QComboBox>(QStringLiteral("cbxFiltroSituacao"));
  cbx->setCurrentIndex(cbx->findText(esperada->celulas[0]));
  notas()->sortByColumn(7, Qt::DescendingOrder);
  const int linha = linhaComArquivo(esperada->celulas[1]);
  QVERIFY(linha >= 0);
  QSignalSpy escolhas(janela_.get(), &TfrmConferirNotas::notaEscolhida);
  const QModelIndex indice = notas()->model()->index(linha, 1);
  notas()->scrollTo(indice);
  notas()->setFocus();
  notas()->setCurrentIndex(indice);
  if (comEnter)
    QTest::keyClick(notas(), Qt::Key_Return);
  else
    duploClique(notas()->viewport(), notas()->visualRect(indice).center());
  QCOMPARE(escolhas.size(), 1);
  QCOMPARE(escolhas.first().at(0).toString(), esperada->caminho);
  QCOMPARE(escolhas.first().at(1).toString(), esperada->entradaZip);
  QVERIFY(QFileInfo(escolhas.first().at(0).toString()).isFile());
}

void TesteConferirNotas::semTabelaPorData_data() {
  QTest::addColumn<bool>("apaga"); // else written with another password
  QTest::addColumn<QString>("comeco");
  QTest::addColumn<QString>("fim");
  QTest::newRow("tabela ausente") << true << "Tabela de alíquotas por data ausente: as alíquotas não foram conferidas."
                                  << "";
  QTest::newRow("outra senha") << false << "A tabela de alíquotas por data não pôde ser lida ("
                               << "): as alíquotas não foram conferidas.";
}

// Without the dated table the window says so in a line and checks the rest, as the console does.
void TesteConferirNotas::semTabelaPorData() {
  QFETCH(bool, apaga);
  QFETCH(QString, comeco);
  QFETCH(QString, fim);
  if (apaga)
    QVERIFY(QFile::remove(QDir(ambiente_->programa).filePath(tabelasAliquotas::arquivoVigencia)));
  else
    gravaVigencias(ambiente_->programa, QStringLiteral("outrasen"));
  QVERIFY(abreJanela());
  auto* aviso = controle<QLabel>(QStringLiteral("lblVigencias"));
  QVERIFY(aviso->isVisible());
  if (fim.isEmpty())
    QCOMPARE(aviso->text(), comeco);
  else
    QVERIFY2(aviso->text().startsWith(comeco) && aviso->text().endsWith(fim), qPrintable(aviso->text()));

  const TReferencia ref = referencia({casos_}, nfe::TTabelaVigencias());
  QVERIFY(conferePasta(casos_));
  QCOMPARE(notas()->model()->rowCount(), int(ref.linhas.size()));
  for (int i = 0; i < int(ref.linhas.size()); ++i)
    QCOMPARE(linhaDaView(notas(), i), ref.linhas[std::size_t(i)].celulas);
  QVERIFY(ref.csvAchados.find("aliquota") != std::string::npos); // the rate checks say they were not made
  const QString achados = ambiente_->tmp.filePath(QStringLiteral("achados.csv"));
  dialogosDeTeste::enfileira({achados});
  clica("btnExportarRelatorio");
  dialogosDeTeste::limpa();
  QVERIFY(leArquivo(achados) == ref.csvAchados);
}

QTEST_MAIN(TesteConferirNotas)
#include "TesteConferirNotas.moc"
