// The detailed calculator's window driven like a user, over real encrypted rate tables: the public examples typed
// in, every value and both copy texts read back from the clipboard, the method choice, the rates and the refusals.
// Every box is recorded; a box that a test did not expect fails it.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "AmbienteJanela.h"
#include "AmbienteTeste.h"
#include "Caixas.h"
#include "ConfiguracaoBuild.h"
#include "TSession.h"
#include "UCalculoDetalhado.h"
#include "UDicasMetodo.h"
#include "UEstados.h"
#include "UFrmCalculadora.h"
#include "UTabelaCifrada.h"
#include "UTabelasAliquotas.h"
#include "UTextosCopia.h"
#include "UTraducoes.h"
#include "UValorDecimal.h"

using nota::dicaMetodoDestino;
using nota::formataPercentualExato;
using nota::mensagemRecusa;
using nota::textoCopiaCampos;
using nota::textoOrigem;
using nota::TRecusaDetalhada;
using nota::umPorCento;
using nota::variacaoPercentual;

namespace {
using TTextos = QMap<QString, QString>; // object name (without its prefix) -> text

const QColor corDeErro(0xa0, 0x00, 0x00);
const QString msgOperacaoInterna = QStringLiteral("Operação interna: não há DIFAL.");
const QString msgAntesDaPartilha = QStringLiteral("A partilha do DIFAL começou em 01/01/2016.");
const QString msgSemDifal = QStringLiteral("A alíquota interna não é maior que a interestadual: não há DIFAL.");

QString qs(std::string_view texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

nfe::TVigencia vigencia(const QString& uf, nfe::TData inicio, std::optional<nfe::TData> fim, double interna,
                        double fcp) {
  nfe::TVigencia v;
  v.uf = uf.toStdString();
  v.inicio = inicio;
  v.fim = fim;
  v.interna = std::llround(interna * umPorCento);
  v.fcp = std::llround(fcp * umPorCento);
  v.lei = "Lei de teste";
  v.fonte = "fonte de teste";
  v.confianca = "alta";
  return v;
}

// AL's general rate as it went: 17 until 2023-03-31, 19 until 2026-03-31, 20.5 since.
const QList<TLinhaVigenciaTabela> vigenciasAlagoas{
    {vigencia(QStringLiteral("AL"), {2016, 1, 1}, nfe::TData{2023, 3, 31}, 17, 0), {}},
    {vigencia(QStringLiteral("AL"), {2023, 4, 1}, nfe::TData{2026, 3, 31}, 19, 0), {}},
    {vigencia(QStringLiteral("AL"), {2026, 4, 1}, std::nullopt, 20.5, 0), {}},
};

// Writes the dated table into pasta with the table writer: each state that has both of today's figures, in force
// since 2016 at those figures, unless the extra rows given are that state's.
void gravaVigencias(const QString& pasta, const TTabelasTeste& tabelas, const QList<TLinhaVigenciaTabela>& outras = {},
                    const QString& senha = QString::fromLatin1(configuracaoBuild::senhaTabelas)) {
  QList<TLinhaVigenciaTabela> linhas = outras;
  const auto temOutras = [&](const QString& uf) {
    return std::any_of(outras.begin(), outras.end(),
                       [&](const TLinhaVigenciaTabela& l) { return l.vigencia.uf == uf.toStdString(); });
  };
  for (const TLinhaTabela& icms : tabelas.icms)
    for (const TLinhaTabela& fcp : tabelas.fcp)
      if (fcp.uf == icms.uf && icms.valor && !temOutras(icms.uf))
        linhas.append({vigencia(icms.uf, {2016, 1, 1}, std::nullopt, *icms.valor, fcp.valor.value_or(0)), {}});
  gravaTabelaVigencias(QDir(pasta).filePath(tabelasAliquotas::arquivoVigencia), linhas, senha);
}

// Today's tables with AL at 20.5 and no FCP, as the rest of the fixture.
TTabelasTeste tabelasComAlagoas() {
  TTabelasTeste tabelas = tabelasPadrao();
  tabelas.fcp.removeIf([](const TLinhaTabela& l) { return l.uf == QLatin1String("AL"); });
  tabelas.fcp << TLinhaTabela{QStringLiteral("AL"), 0.0};
  tabelas.icms << TLinhaTabela{QStringLiteral("AL"), 20.5};
  return tabelas;
}
} // namespace

class TesteCalculadora : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void janela();
  void cresceComAFonte();
  void rotulosENomesAcessiveis_data();
  void rotulosENomesAcessiveis();
  void ordemDeTabulacao();
  void exemplos_data();
  void exemplos();
  void copiaCadaValor();
  void textosDeCopia();
  void metodoVisivelEEscolhidoPeloUsuario();
  void aliquotasDaTabelaEditaveis();
  void formataAoSair();
  void recusasNaJanela_data();
  void recusasNaJanela();
  void semDifal();
  void tabelasAusentes();
  void senhaCanceladaNaoPerguntaDeNovo();
  void senhaDigitadaAbreATabela();
  void escFecha();
  void aliquotasDaDataDeEmissao_data();
  void aliquotasDaDataDeEmissao();
  void aliquotasSeguemAData();
  void semTabelaPorDataUsaAsDeHoje_data();
  void semTabelaPorDataUsaAsDeHoje();
  void senhaDigitadaAbreAsAliquotasPorData();

private:
  template <typename T> T* controle(const QString& nome) const {
    T* achado = janela_->findChild<T*>(nome);
    if (!achado)
      qWarning("controle ausente: %s", qPrintable(nome));
    return achado;
  }
  QLineEdit* campo(const QString& nome) const { return controle<QLineEdit>(QStringLiteral("edt") + nome); }
  QString texto(const QString& nome) const { return campo(nome)->text(); }
  QString nota(const QString& nome) const { return controle<QLabel>(QStringLiteral("lblErro") + nome)->text(); }
  QColor corDaNota(const QString& nome) const {
    return controle<QLabel>(QStringLiteral("lblErro") + nome)->palette().color(QPalette::WindowText);
  }
  QString mensagem() const { return controle<QLabel>(QStringLiteral("lblMensagem"))->text(); }
  QString nomeDoFoco() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : ""; }

  bool abreJanela();
  void escolhe(const char* lista, const QString& uf);
  void digita(const QString& nome, const QString& texto); // replaces the field's text by typing
  QString copiaDe(const QString& botao);
  void defineAno(int ano) { ambiente_->defineAgora(QDateTime(QDate(ano, 6, 15), QTime(10, 30))); }

  std::unique_ptr<TAmbienteTeste> ambiente_; // the tables lie in its executable's folder
  std::unique_ptr<TfrmCalculadora> janela_;
};

void TesteCalculadora::initTestCase() {
  defineTituloAplicacao(QStringLiteral("Calculadora DIFAL — cálculo detalhado"));
  caixasDeTeste::ativa();
  QVERIFY(carregaTraducoesQt());
}

void TesteCalculadora::init() {
  ambiente_ = std::make_unique<TAmbienteTeste>();
  QVERIFY(ambiente_->tmp.isValid());
  defineAno(2024);
  TTabelasTeste tabelas = tabelasPadrao();
  tabelas.fcp << TLinhaTabela{QStringLiteral("MT"), 0.0};
  tabelas.icms << TLinhaTabela{QStringLiteral("MT"), 17.0};
  gravaTabelas(ambiente_->programa, tabelas);
  gravaVigencias(ambiente_->programa, tabelas);
  caixasDeTeste::limpa();
  QApplication::clipboard()->clear();
}

void TesteCalculadora::cleanup() {
  janela_.reset();
  Session.Close();
  QApplication::clipboard()->clear();
  const QStringList inesperadas = caixasVistas();
  ambiente_.reset();
  QCOMPARE(inesperadas, QStringList());
}

bool TesteCalculadora::abreJanela() {
  janela_ = std::make_unique<TfrmCalculadora>();
  janela_->show();
  QApplication::setActiveWindow(janela_.get());
  janela_->activateWindow();
  return QTest::qWaitForWindowExposed(janela_.get()) && QApplication::activeWindow() == janela_.get();
}

void TesteCalculadora::escolhe(const char* lista, const QString& uf) {
  auto* cbx = controle<QComboBox>(QLatin1String(lista));
  cbx->setCurrentIndex(cbx->findText(uf));
}

void TesteCalculadora::digita(const QString& nome, const QString& texto) {
  QLineEdit* edt = campo(nome);
  edt->setFocus(Qt::TabFocusReason);
  edt->selectAll();
  QTest::keyClick(edt, Qt::Key_Delete);
  QTest::keyClicks(edt, texto);
}

QString TesteCalculadora::copiaDe(const QString& botao) {
  QApplication::clipboard()->clear();
  auto* btn = janela_->findChild<QAbstractButton*>(botao);
  if (!btn || !btn->isEnabled())
    return QStringLiteral("<botão %1 ausente ou desabilitado>").arg(botao);
  QTest::mouseClick(btn, Qt::LeftButton);
  return QApplication::clipboard()->text();
}

void TesteCalculadora::janela() {
  QVERIFY(abreJanela());
  QCOMPARE(janela_->windowTitle(), QStringLiteral("Calculadora DIFAL — cálculo detalhado"));
  QVERIFY(!janela_->windowIcon().isNull());
  // laid out to fit a 1024×768 screen with the default font
  QVERIFY2(janela_->sizeHint().width() <= 1024 && janela_->sizeHint().height() <= 740,
           qPrintable(QStringLiteral("%1×%2").arg(janela_->sizeHint().width()).arg(janela_->sizeHint().height())));
  QVERIFY(janela_->layout() != nullptr);

  QStringList ufs;
  for (std::string_view uf : UFs)
    ufs << qs(uf);
  for (const char* nome : {"cbxUFRem", "cbxUFDest"}) {
    auto* lista = controle<QComboBox>(QLatin1String(nome));
    QStringList itens;
    for (int i = 0; i < lista->count(); ++i)
      itens << lista->itemText(i);
    QCOMPARE(itens, ufs);
    QCOMPARE(lista->currentIndex(), -1);
  }
  auto* origem = controle<QComboBox>(QStringLiteral("cbxOrigem"));
  QCOMPARE(origem->count(), 9);
  for (int i = 0; i < 9; ++i)
    QCOMPARE(origem->itemText(i), QString::number(i) + QStringLiteral(" - ") + qs(textoOrigem(i)));
  QCOMPARE(origem->currentIndex(), 0);
  QCOMPARE(controle<QDateEdit>(QStringLiteral("dteEmissao"))->date(), QDate(2024, 6, 15));
  QVERIFY(controle<QRadioButton>(QStringLiteral("rdbPorFora"))->isChecked());
  QVERIFY(!controle<QRadioButton>(QStringLiteral("rdbPorDentro"))->isChecked());
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnCopiarCampos"))->isEnabled());
  QCOMPARE(nomeDoFoco(), QStringLiteral("cbxUFRem"));
  // a field waiting to be filled is not an error: said in the usual colour, not marked
  QCOMPARE(nota(QStringLiteral("Produtos")), QStringLiteral("Informe o valor dos produtos."));
  QVERIFY(corDaNota(QStringLiteral("Produtos")) != corDeErro);
  QVERIFY(!campo(QStringLiteral("Produtos"))->property("invalido").toBool());
}

void TesteCalculadora::cresceComAFonte() {
  const QFont antes = QApplication::font();
  QFont maior = antes;
  maior.setPointSizeF(antes.pointSizeF() * 1.5);
  QApplication::setFont(maior);
  const bool aberta = abreJanela();
  QApplication::setFont(antes); // the window keeps the font it was made with
  QVERIFY(aberta);
  QVERIFY(janela_->width() >= janela_->minimumSizeHint().width());
  QVERIFY(janela_->height() >= janela_->minimumSizeHint().height());
  // every caption and button whole: the layout gave each what its text needs
  for (const QLabel* rotulo : janela_->findChildren<QLabel*>())
    if (!rotulo->wordWrap() && !rotulo->text().isEmpty())
      QVERIFY2(rotulo->width() >= rotulo->minimumSizeHint().width(), qPrintable(rotulo->objectName()));
  for (const QAbstractButton* botao : janela_->findChildren<QAbstractButton*>())
    QVERIFY2(botao->width() >= botao->minimumSizeHint().width(), qPrintable(botao->objectName()));
}

void TesteCalculadora::rotulosENomesAcessiveis_data() {
  QTest::addColumn<QString>("rotulo");
  QTest::addColumn<QString>("controle");
  QTest::addColumn<QString>("texto");
  const std::tuple<const char*, const char*, const char*> linhas[] = {
      {"lblUFRem", "cbxUFRem", "UF do remetente"},
      {"lblUFDest", "cbxUFDest", "UF do destinatário"},
      {"lblOrigem", "cbxOrigem", "Origem da mercadoria"},
      {"lblDataEmissao", "dteEmissao", "Data de emissão"},
      {"lblProdutos", "edtProdutos", "Valor dos produtos"},
      {"lblFrete", "edtFrete", "Frete cobrado na nota"},
      {"lblSeguro", "edtSeguro", "Seguro"},
      {"lblOutras", "edtOutras", "Outras despesas acessórias"},
      {"lblIPI", "edtIPI", "IPI"},
      {"lblDesconto", "edtDesconto", "Desconto incondicional"},
      {"lblAliqInterna", "edtAliqInterna", "Alíquota interna da UF de destino"},
      {"lblFCP", "edtFCP", "FCP da UF de destino"},
  };
  for (const auto& [rotulo, controle, texto] : linhas)
    QTest::newRow(controle) << rotulo << controle << QString::fromUtf8(texto);
}

void TesteCalculadora::rotulosENomesAcessiveis() {
  QFETCH(QString, rotulo);
  QFETCH(QString, controle);
  QFETCH(QString, texto);
  QVERIFY(abreJanela());
  auto* lbl = this->controle<QLabel>(rotulo);
  QVERIFY(lbl->text().contains(u'&')); // an access key
  QCOMPARE(lbl->text().remove(u'&'), texto);
  QCOMPARE(lbl->buddy(), this->controle<QWidget>(controle));
  QCOMPARE(this->controle<QWidget>(controle)->accessibleName(), texto);
}

void TesteCalculadora::ordemDeTabulacao() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("BA"));
  escolhe("cbxUFDest", QStringLiteral("MG"));
  QTest::keyClicks(campo(QStringLiteral("Produtos")), QStringLiteral("1000"));
  controle<QWidget>(QStringLiteral("cbxUFRem"))->setFocus(Qt::TabFocusReason);
  QStringList caminho{nomeDoFoco()};
  // the date's day, month and year are each a stop of Tab inside the one field
  while (caminho.size() < 21) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (caminho.last() != nomeDoFoco())
      caminho << nomeDoFoco();
  }
  QCOMPARE(caminho, QStringList({"cbxUFRem",
                                 "cbxUFDest",
                                 "cbxOrigem",
                                 "dteEmissao",
                                 "edtProdutos",
                                 "edtFrete",
                                 "edtSeguro",
                                 "edtOutras",
                                 "edtIPI",
                                 "edtDesconto",
                                 "edtAliqInterna",
                                 "btnTabelaAliqInterna",
                                 "edtFCP",
                                 "btnTabelaFCP",
                                 "rdbPorFora",
                                 "edtVBCUFDest",
                                 "btnCopiaVBCUFDest",
                                 "edtVBCFCPUFDest",
                                 "btnCopiaVBCFCPUFDest",
                                 "edtPFCPUFDest",
                                 "btnCopiaPFCPUFDest"}));
}

void TesteCalculadora::exemplos_data() {
  QTest::addColumn<QString>("rem");
  QTest::addColumn<QString>("dest");
  QTest::addColumn<int>("origem");
  QTest::addColumn<int>("ano");
  QTest::addColumn<TTextos>("entradas"); // typed, in this order of fields
  QTest::addColumn<bool>("porDentro");
  QTest::addColumn<TTextos>("esperados");
  QTest::addColumn<QString>("informacoes");

  QTest::newRow("por fora, origem importada: 4%")
      << "SP"
      << "BA" << 1 << 2024 << TTextos{{"1Produtos", "1000"}, {"7AliqInterna", "18"}, {"8FCP", "0"}} << false
      << TTextos{{"VBCUFDest", "1.000,00"},  {"VBCFCPUFDest", "1.000,00"}, {"PICMSInter", "4,00"},
                 {"PICMSUFDest", "18,00"},   {"PFCPUFDest", "0,00"},       {"PICMSInterPart", "100,00"},
                 {"Difal", "140,00"},        {"VICMSUFDest", "140,00"},    {"VICMSUFRemet", "0,00"},
                 {"VFCPUFDest", "0,00"},     {"VNF", "1.000,00"},          {"DiferencaValor", ""},
                 {"DiferencaPercentual", ""}}
      << "Valores totais do ICMS Interestadual: DIFAL da UF destino R$140,00 + FCP R$0,00; DIFAL da UF Origem "
         "R$0,00.";
  QTest::newRow("2018: frete, outras, IPI e desconto na base")
      << "BA"
      << "MG" << 0 << 2018 << TTextos{{"1Produtos", "845"}, {"2Frete", "35"},       {"4Outras", "80"}, {"5IPI", "50"},
                                      {"6Desconto", "10"},  {"7AliqInterna", "18"}, {"8FCP", "2"}}
      << false << TTextos{{"VBCUFDest", "1.000,00"}, {"VBCFCPUFDest", "1.000,00"}, {"PICMSInter", "12,00"},
                          {"PICMSUFDest", "18,00"},  {"PFCPUFDest", "2,00"},       {"PICMSInterPart", "80,00"},
                          {"Difal", "60,00"},        {"VFCPUFDest", "20,00"},      {"VICMSUFDest", "48,00"},
                          {"VICMSUFRemet", "12,00"}, {"VNF", "1.000,00"}}
      << "Valores totais do ICMS Interestadual: DIFAL da UF destino R$48,00 + FCP R$20,00; DIFAL da UF Origem "
         "R$12,00.";
  QTest::newRow("por dentro, 7%")
      << "SP"
      << "MT" << 0 << 2024 << TTextos{{"1Produtos", "1000"}, {"7AliqInterna", "20,5"}, {"8FCP", "2"}} << true
      << TTextos{{"VBCUFDest", "1.290,32"},
                 {"VBCFCPUFDest", "1.290,32"},
                 {"PICMSInter", "7,00"},
                 {"PICMSUFDest", "20,50"},
                 {"PFCPUFDest", "2,00"},
                 {"Difal", "174,19"},
                 {"VICMSUFDest", "174,19"},
                 {"VICMSUFRemet", "0,00"},
                 {"VFCPUFDest", "25,81"},
                 {"VICMS", "90,32"},
                 {"PICMS", "7,00"},
                 {"DiferencaValor", "39,19"},
                 {"DiferencaPercentual", "29,0296"}}
      << "Valores totais do ICMS Interestadual: DIFAL da UF destino R$174,19 + FCP R$25,81; DIFAL da UF Origem "
         "R$0,00.";
}

void TesteCalculadora::exemplos() {
  QFETCH(QString, rem);
  QFETCH(QString, dest);
  QFETCH(int, origem);
  QFETCH(int, ano);
  QFETCH(TTextos, entradas);
  QFETCH(bool, porDentro);
  QFETCH(TTextos, esperados);
  QFETCH(QString, informacoes);
  defineAno(ano);
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", rem);
  escolhe("cbxUFDest", dest);
  controle<QComboBox>(QStringLiteral("cbxOrigem"))->setCurrentIndex(origem);
  if (porDentro)
    QTest::mouseClick(controle<QRadioButton>(QStringLiteral("rdbPorDentro")), Qt::LeftButton, {}, QPoint(5, 5));
  for (auto i = entradas.cbegin(); i != entradas.cend(); ++i)
    digita(i.key().mid(1), i.value());
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

  QCOMPARE(mensagem(), QString());
  for (auto i = esperados.cbegin(); i != esperados.cend(); ++i)
    QVERIFY2(texto(i.key()) == i.value(),
             qPrintable(i.key() + QStringLiteral(": ") + texto(i.key()) + QStringLiteral(" ≠ ") + i.value()));
  QVERIFY(janela_->resultado().has_value());
  QCOMPARE(copiaDe(QStringLiteral("btnCopiarInfCompl")), informacoes);
  QCOMPARE(copiaDe(QStringLiteral("btnCopiarCampos")), qs(textoCopiaCampos(*janela_->resultado())));
}

void TesteCalculadora::copiaCadaValor() {
  defineAno(2018);
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("BA"));
  escolhe("cbxUFDest", QStringLiteral("MG"));
  digita(QStringLiteral("Produtos"), QStringLiteral("1234567,8"));
  // the values as the NF-e module takes them: no grouping, the regional decimal separator
  const TTextos copias{{"VBCUFDest", "1234567,80"}, {"VBCFCPUFDest", "1234567,80"}, {"PFCPUFDest", "2,00"},
                       {"PICMSUFDest", "18,00"},    {"PICMSInter", "12,00"},        {"PICMSInterPart", "80,00"},
                       {"VFCPUFDest", "24691,36"},  {"VICMSUFDest", "59259,26"},    {"VICMSUFRemet", "14814,81"},
                       {"Difal", "74074,07"},       {"VBC", "1234567,80"},          {"PICMS", "12,00"},
                       {"VICMS", "148148,14"},      {"VNF", "1234567,80"}};
  for (auto i = copias.cbegin(); i != copias.cend(); ++i)
    QCOMPARE(copiaDe(QStringLiteral("btnCopia") + i.key()), i.value());
  // por fora: no difference to show, nothing to copy there
  QVERIFY(!controle<QToolButton>(QStringLiteral("btnCopiaDiferencaValor"))->isEnabled());

  // a point as the regional decimal separator
  janela_.reset();
  defineSeparador('.');
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("BA"));
  escolhe("cbxUFDest", QStringLiteral("MG"));
  digita(QStringLiteral("Produtos"), QStringLiteral("1000.5"));
  QCOMPARE(texto(QStringLiteral("VBCUFDest")), QStringLiteral("1,000.50"));
  QCOMPARE(copiaDe(QStringLiteral("btnCopiaVBCUFDest")), QStringLiteral("1000.50"));
  QCOMPARE(copiaDe(QStringLiteral("btnCopiaPICMSUFDest")), QStringLiteral("18.00"));
}

void TesteCalculadora::textosDeCopia() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("MT"));
  QTest::mouseClick(controle<QRadioButton>(QStringLiteral("rdbPorDentro")), Qt::LeftButton, {}, QPoint(5, 5));
  digita(QStringLiteral("Produtos"), QStringLiteral("1000"));
  digita(QStringLiteral("AliqInterna"), QStringLiteral("20,5"));
  digita(QStringLiteral("FCP"), QStringLiteral("2"));
  const QStringList linhas = copiaDe(QStringLiteral("btnCopiarCampos")).split(u'\n');
  // tag=value, a point as the decimal separator, whatever the regional one
  for (const char* esperada :
       {"vBCUFDest=1290.32", "vBCFCPUFDest=1290.32", "pFCPUFDest=2.00", "pICMSUFDest=20.50", "pICMSInter=7.00",
        "pICMSInterPart=100.00", "vFCPUFDest=25.81", "vICMSUFDest=174.19", "vICMSUFRemet=0.00"})
    QVERIFY2(linhas.contains(QString::fromUtf8(esperada)), qPrintable(linhas.join(u'|')));
}

void TesteCalculadora::metodoVisivelEEscolhidoPeloUsuario() {
  QVERIFY(abreJanela());
  auto* porFora = controle<QRadioButton>(QStringLiteral("rdbPorFora"));
  auto* porDentro = controle<QRadioButton>(QStringLiteral("rdbPorDentro"));
  QCOMPARE(porFora->text().remove(u'&'), QStringLiteral("Por fora — base única (NT 2015.003, padrão)"));
  QCOMPARE(porDentro->text().remove(u'&'), QStringLiteral("Por dentro — base única com o ICMS na própria base"));
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("MT"));
  QCOMPARE(controle<QLabel>(QStringLiteral("lblDicaMetodo"))->text(), qs(dicaMetodoDestino("MT")));
  digita(QStringLiteral("Produtos"), QStringLiteral("1000"));
  digita(QStringLiteral("AliqInterna"), QStringLiteral("20,5"));
  digita(QStringLiteral("FCP"), QStringLiteral("2"));
  QCOMPARE(texto(QStringLiteral("VBCUFDest")), QStringLiteral("1.000,00"));
  QCOMPARE(texto(QStringLiteral("Difal")), QStringLiteral("135,00"));

  // by the keyboard: the access key of por dentro
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::AltModifier);
  QTRY_VERIFY(porDentro->isChecked()); // an access key clicks after a short animation
  QCOMPARE(texto(QStringLiteral("VBCUFDest")), QStringLiteral("1.290,32"));
  QCOMPARE(texto(QStringLiteral("DiferencaValor")), QStringLiteral("39,19"));
  QCOMPARE(copiaDe(QStringLiteral("btnCopiaDiferencaValor")), QStringLiteral("39,19"));
  QCOMPARE(texto(QStringLiteral("DiferencaPercentual")),
           qs(formataPercentualExato(variacaoPercentual(17419, 13500), ',')));

  // the program never switches it: another destination, origin or value leaves the choice alone
  escolhe("cbxUFDest", QStringLiteral("BA"));
  controle<QComboBox>(QStringLiteral("cbxOrigem"))->setCurrentIndex(3);
  digita(QStringLiteral("Produtos"), QStringLiteral("500"));
  QVERIFY(porDentro->isChecked());
  QCOMPARE(controle<QLabel>(QStringLiteral("lblDicaMetodo"))->text(), qs(dicaMetodoDestino("BA")));

  QTest::keyClick(QApplication::focusWidget(), Qt::Key_B, Qt::AltModifier);
  QTRY_VERIFY(porFora->isChecked());
  QCOMPARE(texto(QStringLiteral("DiferencaValor")), QString());
  QCOMPARE(texto(QStringLiteral("DiferencaPercentual")), QString());
}

void TesteCalculadora::aliquotasDaTabelaEditaveis() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  QCOMPARE(texto(QStringLiteral("AliqInterna")), QStringLiteral("18,00"));
  QCOMPARE(texto(QStringLiteral("FCP")), QStringLiteral("2,00"));
  QCOMPARE(controle<QLabel>(QStringLiteral("lblAvisoTabelas"))->text(), QString());
  digita(QStringLiteral("Produtos"), QStringLiteral("1000"));
  QCOMPARE(texto(QStringLiteral("Difal")), QStringLiteral("110,00"));

  // a product with its own rate
  digita(QStringLiteral("AliqInterna"), QStringLiteral("25,1234"));
  QCOMPARE(texto(QStringLiteral("PICMSUFDest")), QStringLiteral("25,1234"));
  QCOMPARE(texto(QStringLiteral("Difal")), QStringLiteral("181,23"));
  digita(QStringLiteral("FCP"), QStringLiteral("0,5"));
  QCOMPARE(texto(QStringLiteral("VFCPUFDest")), QStringLiteral("5,00"));

  // back to the table's figures: a click, then the access key
  QTest::mouseClick(controle<QPushButton>(QStringLiteral("btnTabelaAliqInterna")), Qt::LeftButton);
  QCOMPARE(texto(QStringLiteral("AliqInterna")), QStringLiteral("18,00"));
  QCOMPARE(texto(QStringLiteral("Difal")), QStringLiteral("110,00"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
  QTRY_COMPARE(texto(QStringLiteral("FCP")), QStringLiteral("2,00"));
  QCOMPARE(texto(QStringLiteral("VFCPUFDest")), QStringLiteral("20,00"));

  // a state the table lacks: the fields stay for the user, and the window says why
  escolhe("cbxUFDest", QStringLiteral("AC"));
  QVERIFY(controle<QLabel>(QStringLiteral("lblAvisoTabelas"))->text().contains(QStringLiteral("AC")));
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnTabelaFCP"))->isEnabled());
}

void TesteCalculadora::formataAoSair() {
  QVERIFY(abreJanela());
  digita(QStringLiteral("Produtos"), QStringLiteral("1234567,8"));
  digita(QStringLiteral("Frete"), QStringLiteral("35"));
  QCOMPARE(texto(QStringLiteral("Produtos")), QStringLiteral("1.234.567,80"));
  digita(QStringLiteral("Seguro"), QStringLiteral("1,2,3"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  QCOMPARE(texto(QStringLiteral("Frete")), QStringLiteral("35,00"));
  QCOMPARE(texto(QStringLiteral("Seguro")), QStringLiteral("1,2,3")); // what does not read stays as typed
  QVERIFY(campo(QStringLiteral("Seguro"))->property("invalido").toBool());
}

void TesteCalculadora::recusasNaJanela_data() {
  QTest::addColumn<QString>("rem");
  QTest::addColumn<QString>("dest");
  QTest::addColumn<int>("ano");
  QTest::addColumn<QString>("campo");
  QTest::addColumn<QString>("valor");
  QTest::addColumn<QString>("campoMarcado");
  QTest::addColumn<QString>("notaEsperada"); // beside the field ("" for any non-empty one)
  QTest::addColumn<QString>("mensagemEsperada");

  QTest::newRow("mesma UF") << "BA"
                            << "BA" << 2024 << "Produtos"
                            << "1000"
                            << ""
                            << "" << msgOperacaoInterna;
  QTest::newRow("antes de 2016") << "SP"
                                 << "BA" << 2015 << "Produtos"
                                 << "1000"
                                 << ""
                                 << "" << msgAntesDaPartilha;
  QTest::newRow("valor ilegível") << "SP"
                                  << "BA" << 2024 << "Frete"
                                  << "12a"
                                  << "Frete"
                                  << ""
                                  << "Corrija os campos marcados para ver o cálculo.";
  QTest::newRow("alíquota acima de 100") << "SP"
                                         << "BA" << 2024 << "AliqInterna"
                                         << "100,5"
                                         << "AliqInterna"
                                         << ""
                                         << "Corrija os campos marcados para ver o cálculo.";
  QTest::newRow("alíquota com cinco decimais") << "SP"
                                               << "BA" << 2024 << "FCP"
                                               << "2,00001"
                                               << "FCP"
                                               << ""
                                               << "Corrija os campos marcados para ver o cálculo.";
  QTest::newRow("V ≤ 0") << "SP"
                         << "BA" << 2024 << "Desconto"
                         << "1000"
                         << "Produtos" << qs(mensagemRecusa(TRecusaDetalhada::baseNaoPositiva))
                         << qs(mensagemRecusa(TRecusaDetalhada::baseNaoPositiva));
  QTest::newRow("por dentro sem base") << "SP"
                                       << "BA" << 2024 << "AliqInterna"
                                       << "98"
                                       << "AliqInterna" << qs(mensagemRecusa(TRecusaDetalhada::aliquotasPorDentro))
                                       << qs(mensagemRecusa(TRecusaDetalhada::aliquotasPorDentro));
}

void TesteCalculadora::recusasNaJanela() {
  QFETCH(QString, rem);
  QFETCH(QString, dest);
  QFETCH(int, ano);
  QFETCH(QString, campo);
  QFETCH(QString, valor);
  QFETCH(QString, campoMarcado);
  QFETCH(QString, notaEsperada);
  QFETCH(QString, mensagemEsperada);
  defineAno(ano);
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", rem);
  escolhe("cbxUFDest", dest);
  if (QTest::currentDataTag() == QByteArray("por dentro sem base"))
    QTest::mouseClick(controle<QRadioButton>(QStringLiteral("rdbPorDentro")), Qt::LeftButton, {}, QPoint(5, 5));
  digita(QStringLiteral("Produtos"), QStringLiteral("1000"));
  digita(campo, valor);
  QCOMPARE(mensagem(), mensagemEsperada);
  QVERIFY(!janela_->resultado().has_value());
  QCOMPARE(texto(QStringLiteral("VICMSUFDest")), QString());
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnCopiarCampos"))->isEnabled());
  if (!campoMarcado.isEmpty()) {
    QVERIFY(this->campo(campoMarcado)->property("invalido").toBool());
    QCOMPARE(corDaNota(campoMarcado), corDeErro);
    if (notaEsperada.isEmpty())
      QVERIFY(!nota(campoMarcado).isEmpty());
    else
      QCOMPARE(nota(campoMarcado), notaEsperada);
  }
  if (ano < 2016)
    QCOMPARE(nota(QStringLiteral("Data")), msgAntesDaPartilha);
  // the value corrected: the mark goes and the results come at once
  if (!campoMarcado.isEmpty() || ano >= 2016) {
    const bool aliquota = campo == QLatin1String("AliqInterna") || campo == QLatin1String("FCP");
    digita(campo, campo == QLatin1String("Produtos") || campo == QLatin1String("Desconto") ? "0"
                  : aliquota                                                               ? "18"
                                                                                           : "1");
    if (campo != QLatin1String("Produtos") && rem != dest) {
      QVERIFY(!this->campo(campoMarcado.isEmpty() ? campo : campoMarcado)->property("invalido").toBool());
      QCOMPARE(mensagem(), QString());
      QVERIFY(janela_->resultado().has_value());
    }
  }
}

void TesteCalculadora::semDifal() {
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  digita(QStringLiteral("Produtos"), QStringLiteral("1000"));
  digita(QStringLiteral("AliqInterna"), QStringLiteral("7"));
  QCOMPARE(mensagem(), msgSemDifal);
  QCOMPARE(texto(QStringLiteral("Difal")), QStringLiteral("0,00"));
  QCOMPARE(texto(QStringLiteral("VICMSUFDest")), QStringLiteral("0,00"));
}

void TesteCalculadora::tabelasAusentes() {
  QVERIFY(QFile::remove(QDir(ambiente_->programa).filePath(tabelasAliquotas::arquivoFCP)));
  QVERIFY(abreJanela());
  const QString aviso = controle<QLabel>(QStringLiteral("lblAvisoTabelas"))->text();
  QVERIFY2(aviso.contains(tabelasAliquotas::arquivoFCP), qPrintable(aviso));
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  QCOMPARE(texto(QStringLiteral("AliqInterna")), QString());
  QCOMPARE(texto(QStringLiteral("FCP")), QString());
  QCOMPARE(controle<QLabel>(QStringLiteral("lblAvisoTabelas"))->text(), aviso);
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnTabelaAliqInterna"))->isEnabled());
  // typed rates work all the same
  digita(QStringLiteral("Produtos"), QStringLiteral("1000"));
  digita(QStringLiteral("AliqInterna"), QStringLiteral("18"));
  digita(QStringLiteral("FCP"), QStringLiteral("2"));
  QCOMPARE(texto(QStringLiteral("Difal")), QStringLiteral("110,00"));
  QCOMPARE(texto(QStringLiteral("VFCPUFDest")), QStringLiteral("20,00"));
}

void TesteCalculadora::senhaCanceladaNaoPerguntaDeNovo() {
  TTabelasTeste tabelas = tabelasPadrao();
  using namespace tabelasAliquotas;
  gravaTabelaAliquotas(QDir(ambiente_->programa).filePath(arquivoFCP), campoFCP, tabelas.fcp,
                       QStringLiteral("outrasen"));
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA")); // the prompt, answered Cancel
  QCOMPARE(caixasVistas(), QStringList{QStringLiteral("senha: ") + arquivoFCP});
  QVERIFY(controle<QLabel>(QStringLiteral("lblAvisoTabelas"))
              ->text()
              .startsWith(QStringLiteral("As tabelas de alíquotas não puderam ser lidas")));
  escolhe("cbxUFDest", QStringLiteral("MG"));
  QCOMPARE(caixasVistas(), QStringList());
  digita(QStringLiteral("Produtos"), QStringLiteral("1000"));
  digita(QStringLiteral("AliqInterna"), QStringLiteral("18"));
  digita(QStringLiteral("FCP"), QStringLiteral("2"));
  QCOMPARE(texto(QStringLiteral("Difal")), QStringLiteral("60,00"));
}

void TesteCalculadora::senhaDigitadaAbreATabela() {
  using namespace tabelasAliquotas;
  gravaTabelaAliquotas(QDir(ambiente_->programa).filePath(arquivoFCP), campoFCP, tabelasPadrao().fcp,
                       QStringLiteral("outrasen"));
  caixasDeTeste::enfileiraSenha(QStringLiteral("outrasen"));
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("BA"));
  QCOMPARE(caixasVistas(), QStringList{QStringLiteral("senha: ") + arquivoFCP});
  QCOMPARE(texto(QStringLiteral("FCP")), QStringLiteral("2,00"));
  QCOMPARE(texto(QStringLiteral("AliqInterna")), QStringLiteral("18,00"));
  QCOMPARE(controle<QLabel>(QStringLiteral("lblAvisoTabelas"))->text(), QString());
  escolhe("cbxUFDest", QStringLiteral("MG")); // the password entered is kept for the run
  QCOMPARE(caixasVistas(), QStringList());
}

void TesteCalculadora::escFecha() {
  QVERIFY(abreJanela());
  digita(QStringLiteral("Produtos"), QStringLiteral("12"));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QVERIFY(!janela_->isVisible());
}

// The rate in force on the issue date, not today's: AL's 19 until 2026-03-31, 20.5 from 2026-04-01.
void TesteCalculadora::aliquotasDaDataDeEmissao_data() {
  QTest::addColumn<QDate>("emissao");
  QTest::addColumn<QString>("interna");
  QTest::addColumn<QString>("difal"); // of 1.000,00 from SP (7 %)
  QTest::addColumn<QString>("aviso");
  QTest::newRow("véspera da alta") << QDate(2026, 3, 31) << "19,00"
                                   << "120,00" << QString();
  QTest::newRow("dia da alta") << QDate(2026, 4, 1) << "20,50"
                               << "135,00" << QString();
  QTest::newRow("antes da alta de 2023") << QDate(2023, 3, 31) << "17,00"
                                         << "100,00" << QString();
  QTest::newRow("antes da partilha, sem linha na tabela")
      << QDate(2015, 12, 31) << QString() << QString()
      << "A tabela não tem as alíquotas de AL em 31/12/2015: informe as alíquotas.";
}

void TesteCalculadora::aliquotasDaDataDeEmissao() {
  QFETCH(QDate, emissao);
  QFETCH(QString, interna);
  QFETCH(QString, difal);
  QFETCH(QString, aviso);
  const TTabelasTeste tabelas = tabelasComAlagoas();
  gravaTabelas(ambiente_->programa, tabelas);
  gravaVigencias(ambiente_->programa, tabelas, vigenciasAlagoas);
  ambiente_->defineAgora(QDateTime(emissao, QTime(9, 0)));
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("AL"));
  digita(QStringLiteral("Produtos"), QStringLiteral("1000"));
  QCOMPARE(texto(QStringLiteral("AliqInterna")), interna);
  QCOMPARE(controle<QLabel>(QStringLiteral("lblAvisoTabelas"))->text(), aviso);
  QCOMPARE(controle<QPushButton>(QStringLiteral("btnTabelaAliqInterna"))->isEnabled(), !interna.isEmpty());
  if (!difal.isEmpty()) {
    QCOMPARE(texto(QStringLiteral("FCP")), QStringLiteral("0,00"));
    QCOMPARE(texto(QStringLiteral("Difal")), difal);
  }
}

// Another issue date brings that date's rates, as another destination does; a rate the user typed stays while the
// table's figure for the new date is the same.
void TesteCalculadora::aliquotasSeguemAData() {
  const TTabelasTeste tabelas = tabelasComAlagoas();
  gravaTabelas(ambiente_->programa, tabelas);
  gravaVigencias(ambiente_->programa, tabelas, vigenciasAlagoas);
  ambiente_->defineAgora(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
  QVERIFY(abreJanela());
  auto* data = controle<QDateEdit>(QStringLiteral("dteEmissao"));
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("AL"));
  digita(QStringLiteral("Produtos"), QStringLiteral("1000"));
  QCOMPARE(texto(QStringLiteral("AliqInterna")), QStringLiteral("19,00"));

  // by the keyboard: the day goes from 31 to 1, the month from 3 to 4
  data->setFocus(Qt::TabFocusReason);
  data->setSelectedSection(QDateTimeEdit::DaySection);
  QTest::keyClicks(data, QStringLiteral("01"));
  data->setSelectedSection(QDateTimeEdit::MonthSection);
  QTest::keyClicks(data, QStringLiteral("04"));
  QCOMPARE(data->date(), QDate(2026, 4, 1));
  QCOMPARE(texto(QStringLiteral("AliqInterna")), QStringLiteral("20,50"));
  QCOMPARE(texto(QStringLiteral("PICMSUFDest")), QStringLiteral("20,50"));
  QCOMPARE(texto(QStringLiteral("Difal")), QStringLiteral("135,00"));

  // a product with its own rate: another day of the same period leaves it alone
  digita(QStringLiteral("AliqInterna"), QStringLiteral("25"));
  data->setDate(QDate(2026, 5, 10));
  QCOMPARE(texto(QStringLiteral("AliqInterna")), QStringLiteral("25"));
  QCOMPARE(texto(QStringLiteral("Difal")), QStringLiteral("180,00"));
  // back before the change: the table's figure of that date
  data->setDate(QDate(2026, 3, 15));
  QCOMPARE(texto(QStringLiteral("AliqInterna")), QStringLiteral("19,00"));
  QCOMPARE(texto(QStringLiteral("Difal")), QStringLiteral("120,00"));
  // and the table button gives the figure of the date shown
  digita(QStringLiteral("AliqInterna"), QStringLiteral("25"));
  QTest::mouseClick(controle<QPushButton>(QStringLiteral("btnTabelaAliqInterna")), Qt::LeftButton);
  QCOMPARE(texto(QStringLiteral("AliqInterna")), QStringLiteral("19,00"));
  QCOMPARE(controle<QLabel>(QStringLiteral("lblAvisoTabelas"))->text(), QString());
}

// Without a readable dated table the window still has today's figures, and says they are today's.
void TesteCalculadora::semTabelaPorDataUsaAsDeHoje_data() {
  QTest::addColumn<bool>("apaga"); // else written with another password
  QTest::addColumn<QString>("motivo");
  QTest::newRow("tabela ausente") << true << "Tabela de alíquotas por data não encontrada em";
  QTest::newRow("outra senha") << false << "A tabela de alíquotas por data não pôde ser lida: Senha inválida.";
}

void TesteCalculadora::semTabelaPorDataUsaAsDeHoje() {
  QFETCH(bool, apaga);
  QFETCH(QString, motivo);
  const TTabelasTeste tabelas = tabelasComAlagoas();
  gravaTabelas(ambiente_->programa, tabelas);
  if (apaga)
    QVERIFY(QFile::remove(QDir(ambiente_->programa).filePath(tabelasAliquotas::arquivoVigencia)));
  else
    gravaVigencias(ambiente_->programa, tabelas, vigenciasAlagoas, QStringLiteral("outrasen"));
  ambiente_->defineAgora(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("AL"));
  QCOMPARE(caixasVistas(), QStringList()); // the dated table is read with what the session knows, never asked for
  QCOMPARE(texto(QStringLiteral("AliqInterna")), QStringLiteral("20,50"));
  const QString aviso = controle<QLabel>(QStringLiteral("lblAvisoTabelas"))->text();
  QVERIFY2(aviso.startsWith(motivo), qPrintable(aviso));
  QVERIFY2(aviso.contains(tabelasAliquotas::arquivoVigencia), qPrintable(aviso));
  QVERIFY2(aviso.endsWith(QStringLiteral("As alíquotas são as de hoje, não as da data de emissão: confira-as.")),
           qPrintable(aviso));
  QVERIFY(controle<QPushButton>(QStringLiteral("btnTabelaAliqInterna"))->isEnabled());
  // and they stay today's whatever the date
  controle<QDateEdit>(QStringLiteral("dteEmissao"))->setDate(QDate(2020, 1, 1));
  QCOMPARE(texto(QStringLiteral("AliqInterna")), QStringLiteral("20,50"));
  QCOMPARE(controle<QLabel>(QStringLiteral("lblAvisoTabelas"))->text(), aviso);
}

// Tables made with another password: the one typed at the prompt opens the dated table too.
void TesteCalculadora::senhaDigitadaAbreAsAliquotasPorData() {
  const TTabelasTeste tabelas = tabelasComAlagoas();
  const QString senha = QStringLiteral("outrasen");
  using namespace tabelasAliquotas;
  gravaTabelaAliquotas(QDir(ambiente_->programa).filePath(arquivoFCP), campoFCP, tabelas.fcp, senha);
  gravaTabelaAliquotas(QDir(ambiente_->programa).filePath(arquivoICMS), campoInterna, tabelas.icms, senha);
  gravaVigencias(ambiente_->programa, tabelas, vigenciasAlagoas, senha);
  caixasDeTeste::enfileiraSenha(senha);
  ambiente_->defineAgora(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
  QVERIFY(abreJanela());
  escolhe("cbxUFRem", QStringLiteral("SP"));
  escolhe("cbxUFDest", QStringLiteral("AL"));
  QCOMPARE(caixasVistas(), QStringList{QStringLiteral("senha: ") + arquivoFCP});
  QCOMPARE(texto(QStringLiteral("AliqInterna")), QStringLiteral("19,00"));
  QCOMPARE(controle<QLabel>(QStringLiteral("lblAvisoTabelas"))->text(), QString());
}

QTEST_MAIN(TesteCalculadora)
#include "TesteCalculadora.moc"
