// The calculator's window with an issued note opened in it, offscreen over the generator's notes and the project's
// dated rates written as the build writes them: the note's figures beside the law's, its marks and findings, the
// method its base matches, the correct fields copied, a file that cannot be read, a drop, an edit that leaves the
// note, and a note chosen in the checker's window.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QUrl>
#include <fstream>
#include <memory>

#include "AmbienteJanela.h"
#include "AmbienteTeste.h"
#include "Arquivos.h"
#include "Caixas.h"
#include "ConfiguracaoBuild.h"
#include "NotasDeTeste.h"
#include "TListaAchados.h"
#include "TModeloItens.h"
#include "TSession.h"
#include "TTabelaItens.h"
#include "UCasosNomeados.h"
#include "UCsvVigencias.h"
#include "UDialogosArquivo.h"
#include "UEscreveNFe.h"
#include "UFrmCalculadora.h"
#include "UFrmConferirNotas.h"
#include "UGeradorNFe.h"
#include "UGravaZip.h"
#include "UTabelaCifrada.h"
#include "UTabelasAliquotas.h"
#include "UTextoQt.h"
#include "UTextosCopia.h"
#include "UValorDecimal.h"

using namespace nota;

namespace {

using testeNfe::caso;
using testeNfe::notaComDuasFalhas;

// The file is opened in binary so the generator's bytes reach the disk unchanged;
// arquivoSoltoNaJanela later compares the whole file with them. QVERIFY returns from this helper
// alone: a failed write marks the test as failed, but the caller still goes on to its next line.
void escreve(const QString& arquivo, const std::string& conteudo) {
  std::ofstream saida(caminhoPadrao(arquivo), std::ios::binary);
  saida.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
  // One check is enough for the open and the write, since writing to a stream that did not open
  // leaves it in a failed state.
  QVERIFY(saida.good());
}

// Reads the CSV whose path the build passes in CSV_VIGENCIAS and keeps just the table part of each
// line, in the file's order.
QList<TLinhaVigenciaTabela> linhasVigencias() {
  QList<TLinhaVigenciaTabela> todas;
  for (const TVigenciaCsv& linha : leCsvVigencias(QStringLiteral(CSV_VIGENCIAS)))
    todas.append(linha.dados);
  return todas;
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test and around each row of a
// _data function. It takes private slots without arguments as tests, so helpers such as abreJanela
// must stay in the plain private section. A test normally opens the window, writes a note, opens
// it through abre and then compares the controls with notaAberta().
class TesteCalculadoraNota : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void duasFalhasMarcadas();
  void notaLimpaSemMarcas();
  void porDentroETrocaDeMetodo();
  void copiaCamposCorretos();
  void arquivoIlegivelDitoNaJanela_data();
  void arquivoIlegivelDitoNaJanela();
  void arquivoSoltoNaJanela();
  void edicaoDeixaANota_data();
  void edicaoDeixaANota();
  void conferirNotasAbreAEscolhida();

private:
  void abreJanela();
  void abre(const QString& arquivo);
  QString gravaCaso(const std::string& nome);
  // Finds a control by its object name in the open window, so abreJanela must have run first. A
  // missing name ends the whole program through qFatal instead of failing one test, which is why
  // callers use the pointer without checking it.
  template <typename T> T* controle(const QString& nome) const {
    T* c = janela_->findChild<T*>(nome);
    if (!c)
      qFatal("controle ausente: %s", qPrintable(nome));
    return c;
  }
  // The panel's two columns share a suffix: "PICMSInter" leads to edtNaNotaPICMSInter here, for
  // the note's figure, and to edtPICMSInter in pelaLei, for the law's.
  QLineEdit* naNota(const QString& campo) const { return controle<QLineEdit>(QStringLiteral("edtNaNota") + campo); }
  QString pelaLei(const QString& campo) const { return controle<QLineEdit>(QStringLiteral("edt") + campo)->text(); }
  QString mensagem() const { return controle<QLabel>(QStringLiteral("lblAviso"))->text(); }
  // The fields of the group marked in the panel (red and "≠"), for the selected item.
  QStringList marcados() const;

  // Declared before the window so that it is destroyed after it: members go in reverse order, and
  // the window must not outlive the folders it was opened over.
  std::unique_ptr<TAmbienteTeste> ambiente_;
  std::unique_ptr<TfrmCalculadora> janela_;
};

// Done once for the run; what boxes and dialogs have recorded is cleared in init, before each
// test.
void TesteCalculadoraNota::initTestCase() {
  caixasDeTeste::ativa();
  dialogosDeTeste::ativa();
}

// The environment comes first because both rate tables are written into its program folder. They
// are on disk before a test builds its window, which is why the window is created in abreJanela
// and not here.
void TesteCalculadoraNota::init() {
  ambiente_ = std::make_unique<TAmbienteTeste>();
  QVERIFY(ambiente_->tmp.isValid());
  gravaTabelas(ambiente_->programa, tabelasPadrao());
  gravaTabelaVigencias(QDir(ambiente_->programa).filePath(tabelasAliquotas::arquivoVigencia), linhasVigencias(),
                       QString::fromLatin1(configuracaoBuild::senhaTabelas));
  caixasDeTeste::limpa();
  dialogosDeTeste::limpa();
  // Without this, text left by an earlier copy could satisfy copiaCamposCorretos even if its
  // button did nothing.
  QApplication::clipboard()->clear();
}

// The order matters. The window goes first, while its session and folders still exist, and the
// boxes are read after that, so one shown during closing counts too. The comparison is last
// because a failed QCOMPARE returns at once and would skip the clean-up below it.
void TesteCalculadoraNota::cleanup() {
  janela_.reset();
  Session.Close();
  // A box still recorded here fails the test, so a test that expects one must take it with
  // caixasVistas itself, as edicaoDeixaANota does.
  const QStringList inesperadas = caixasVistas();
  ambiente_.reset();
  QCOMPARE(inesperadas, QStringList());
}

// Waits until the window is really on screen, because the tests check isVisible, focus and clicks
// at positions that need a finished layout.
void TesteCalculadoraNota::abreJanela() {
  janela_ = std::make_unique<TfrmCalculadora>();
  janela_->show();
  QVERIFY(QTest::qWaitForWindowExposed(janela_.get()));
}

// The file takes the case's name, so "porFora1Item" becomes porFora1Item.xml in this test's
// temporary folder; asking for the same case again writes over it.
QString TesteCalculadoraNota::gravaCaso(const std::string& nome) {
  const QString arquivo = ambiente_->tmp.filePath(QString::fromStdString(nome) + QStringLiteral(".xml"));
  escreve(arquivo, gerador::geraCaso(caso(nome)).xml);
  return arquivo;
}

// As a user does: the button, then the file dialog answered.
void TesteCalculadoraNota::abre(const QString& arquivo) {
  // The answer is queued before the click because the click's handler runs inside mouseClick. When
  // abre returns, the note has been opened or refused, and the tests can check the window straight
  // away.
  dialogosDeTeste::enfileira({arquivo});
  QTest::mouseClick(controle<QPushButton>(QStringLiteral("btnAbrirNota")), Qt::LeftButton);
}

// Collects the suffixes of the fields whose "marcado" property is set; a field without the
// property counts as unmarked. A mark lacking its sign or its colour returns a single message
// naming the field, so the caller's comparison fails and shows which one it was.
QStringList TesteCalculadoraNota::marcados() const {
  QStringList tags;
  for (QLineEdit* edt : janela_->findChildren<QLineEdit*>())
    if (edt->objectName().startsWith(QStringLiteral("edtNaNota")) && edt->property("marcado").toBool()) {
      // the mark is not only a colour
      if (!edt->text().startsWith(QStringLiteral("≠ ")) || !edt->styleSheet().contains(QStringLiteral("#a00000")))
        return {QStringLiteral("marca incompleta: ") + edt->objectName()};
      // Drops the nine letters of "edtNaNota": edtNaNotaVICMSUFDest gives VICMSUFDest.
      tags << edt->objectName().mid(9);
    }
  // findChildren follows the object tree, so sorting lets the expected lists be written
  // alphabetically, whatever the panel's layout.
  tags.sort();
  return tags;
}

// Two faults give three findings: rule 698 on each item and rule 793 on the second. Names and
// amounts are compared with the opened note itself, while the states, the date, the rules and the
// rates 12,00 and 7,00 are written out, so a wrong reading of the file does not pass unnoticed.
void TesteCalculadoraNota::duasFalhasMarcadas() {
  abreJanela();
  const QString arquivo = ambiente_->tmp.filePath(QStringLiteral("duas falhas.xml"));
  escreve(arquivo, notaComDuasFalhas());
  abre(arquivo);
  QVERIFY(janela_->notaAberta());
  const nfe::TNotaAberta& aberta = *janela_->notaAberta();
  QCOMPARE(controle<QComboBox>(QStringLiteral("cbxUFRem"))->currentText(), QStringLiteral("SP"));
  QCOMPARE(controle<QComboBox>(QStringLiteral("cbxUFDest"))->currentText(), QStringLiteral("RJ"));
  QCOMPARE(controle<QLineEdit>(QStringLiteral("edtEmissao"))->text(), QStringLiteral("15/04/2025"));
  const QString cabecalho = controle<QLabel>(QStringLiteral("lblCabecalhoNota"))->text();
  QVERIFY2(
      cabecalho.startsWith(
          QStringLiteral("NF-e nº %1, série 1, emitida em 15/04/2025, de SP para RJ — chave ").arg(qs(aberta.nNF))),
      qPrintable(cabecalho));
  // The 44 digits of the access key are shown in eleven groups of four, starting at positions 0,
  // 4, 8 and so on up to 40.
  QVERIFY2(cabecalho.endsWith(qs(aberta.chave.substr(0, 4)) + u' ' + qs(aberta.chave.substr(4, 4)) + u' ' +
                              qs(aberta.chave.substr(8, 4)) + u' ' + qs(aberta.chave.substr(12, 4)) + u' ' +
                              qs(aberta.chave.substr(16, 4)) + u' ' + qs(aberta.chave.substr(20, 4)) + u' ' +
                              qs(aberta.chave.substr(24, 4)) + u' ' + qs(aberta.chave.substr(28, 4)) + u' ' +
                              qs(aberta.chave.substr(32, 4)) + u' ' + qs(aberta.chave.substr(36, 4)) + u' ' +
                              qs(aberta.chave.substr(40, 4))),
           qPrintable(cabecalho));

  // the items as the note carries them
  TTabelaItens* itens = janela_->tabelaItens();
  QCOMPARE(itens->quantidadeItens(), 2);
  const QAbstractItemModel* modelo = itens->tabela()->model();
  QCOMPARE(modelo->index(0, colDescricao).data().toString(), qs(aberta.itens[0].xProd));
  QCOMPARE(modelo->index(1, colProdutos).data().toString(),
           QString::fromStdString(formataValorAgrupado(aberta.itens[1].entrada.produtos, ',')));
  // both items marked in the table, with their rules
  for (int linha = 0; linha < 2; ++linha)
    QVERIFY(modelo->index(linha, colDescricao)
                .data(TModeloItens::papelMotivo)
                .toString()
                .contains(QStringLiteral("Regra 698")));

  // the findings list with every finding
  auto* lista = controle<TListaAchados>(QStringLiteral("lstAchados"));
  QVERIFY(lista->isVisible());
  QCOMPARE(lista->rowCount(), static_cast<int>(aberta.achados.size()));
  QStringList regras;
  for (int i = 0; i < lista->rowCount(); ++i)
    regras << lista->item(i, TListaAchados::colRegra)->text();
  // The order is checked as well as the content: the double click below relies on 793 being in row
  // 2.
  QCOMPARE(regras, (QStringList{"698", "698", "793"}));

  // item 1: the swapped rate and the DIFAL that follows it; the law's figure beside the note's
  QCOMPARE(marcados(), (QStringList{"PICMSInter", "VICMSUFDest"}));
  QCOMPARE(pelaLei(QStringLiteral("PICMSInter")), QStringLiteral("12,00"));
  QCOMPARE(naNota(QStringLiteral("PICMSInter"))->text(), QStringLiteral("≠ 7,00"));
  QVERIFY(naNota(QStringLiteral("PICMSInter"))->toolTip().startsWith(QStringLiteral("Regra 698: ")));
  // No finding names this field. It is marked only because its amount differs from the law's, so
  // its tooltip gives the plain difference and no rule.
  QCOMPARE(naNota(QStringLiteral("VICMSUFDest"))->toolTip(), QStringLiteral("Difere do valor pela lei."));

  // double-clicking the FCP finding selects item 2 and its field
  const int linhaFcp = 2;
  QCoreApplication::processEvents(); // the list shown is laid out
  // A row scrolled out of view has a rectangle outside the visible area, and the clicks would miss
  // it.
  lista->scrollToItem(lista->item(linhaFcp, TListaAchados::colRegra));
  // The rectangle is in the viewport's coordinates, which is why the clicks go to
  // lista->viewport() and not to the list.
  const QRect area = lista->visualItemRect(lista->item(linhaFcp, TListaAchados::colRegra));
  // a double-click as the system delivers it: the first press and release, then the second press
  QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, area.center());
  QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, area.center());
  // Rows count from zero: row 1 is the note's item 2.
  QCOMPARE(itens->linhaSelecionada(), 1);
  QCOMPARE(QApplication::focusWidget(), naNota(QStringLiteral("VFCPUFDest")));
  QCOMPARE(marcados(), (QStringList{"PICMSInter", "VFCPUFDest", "VICMSUFDest"}));
  QVERIFY(naNota(QStringLiteral("VFCPUFDest"))->toolTip().startsWith(QStringLiteral("Regra 793: ")));
  // campo() takes the tag as the XML spells it, vFCPUFDest, while the control's name has a capital
  // first letter, VFCPUFDest. The field shows the note's amount after the "≠ " sign.
  QCOMPARE(naNota(QStringLiteral("VFCPUFDest"))->text(),
           QStringLiteral("≠ ") + qs(formataValorAgrupado(*aberta.itens[1].campo("vFCPUFDest")->naNota, ',')));
  QCOMPARE(pelaLei(QStringLiteral("VFCPUFDest")), qs(formataValorAgrupado(aberta.itens[1].pelaLei->vFCPUFDest, ',')));
}

// The panel shows one item at a time, so each row is selected in turn before its marks and figures
// are read.
void TesteCalculadoraNota::notaLimpaSemMarcas() {
  abreJanela();
  abre(gravaCaso("porForaVariosItens"));
  QVERIFY(janela_->notaAberta());
  const nfe::TNotaAberta& aberta = *janela_->notaAberta();
  QCOMPARE(janela_->tabelaItens()->quantidadeItens(), static_cast<int>(aberta.itens.size()));
  QCOMPARE(controle<TListaAchados>(QStringLiteral("lstAchados"))->rowCount(), 0);
  const QAbstractItemModel* modelo = janela_->tabelaItens()->tabela()->model();
  for (int linha = 0; linha < modelo->rowCount(); ++linha) {
    janela_->tabelaItens()->selecionaCelula(linha, colProdutos);
    QCOMPARE(marcados(), QStringList());
    // An empty reason is what an unmarked row gives; a marked one carries its rules here, as in
    // duasFalhasMarcadas.
    QCOMPARE(modelo->index(linha, colDescricao).data(TModeloItens::papelMotivo).toString(), QString());
    // the note's figure and the law's agree
    QCOMPARE(naNota(QStringLiteral("VICMSUFDest"))->text(), pelaLei(QStringLiteral("VICMSUFDest")));
  }
  QCOMPARE(controle<QLabel>(QStringLiteral("lblDicaMetodo"))->text(),
           QStringLiteral("A base da nota casa com o cálculo por fora."));
  // The copy button depends on a note being open, not on findings: this note has none.
  QVERIFY(controle<QPushButton>(QStringLiteral("btnCopiarCorretos"))->isVisible());
}

void TesteCalculadoraNota::porDentroETrocaDeMetodo() {
  abreJanela();
  abre(gravaCaso("porDentroMT"));
  QVERIFY(janela_->notaAberta());
  const nfe::TItemAberto& item = janela_->notaAberta()->itens.front();
  auto* porDentro = controle<QRadioButton>(QStringLiteral("rdbPorDentro"));
  auto* porFora = controle<QRadioButton>(QStringLiteral("rdbPorFora"));
  // Nothing has clicked the radio button yet, so opening the note chose the method from its base.
  QVERIFY(porDentro->isChecked());
  QCOMPARE(controle<QLabel>(QStringLiteral("lblDicaMetodo"))->text(),
           QStringLiteral("A base da nota casa com o cálculo por dentro."));
  // Works out from the opened item which fields should be marked under either method: false for
  // the one the note's base matches, true for the other. The result has the same form as
  // marcados(), so the two lists compare directly.
  const auto marcadosPelaLei = [&item](bool outroMetodo) {
    QStringList tags;
    for (const nfe::TCampoAberto& campo : item.campos)
      if (campo.marcado(outroMetodo)) {
        QString nome = qs(campo.tag);
        // Turns the XML tag into the control's suffix, vBCUFDest into VBCUFDest.
        nome[0] = nome[0].toUpper();
        tags << nome;
      }
    tags.sort();
    return tags;
  };
  QCOMPARE(marcados(), marcadosPelaLei(false));
  QCOMPARE(pelaLei(QStringLiteral("VBCUFDest")), qs(formataValorAgrupado(item.pelaLei->vBCUFDest, ',')));

  // the other method: the law's figures and the marks follow, the view stays the note's
  QTest::mouseClick(porFora, Qt::LeftButton);
  QVERIFY(porFora->isChecked());
  QVERIFY(janela_->notaAberta());
  QCOMPARE(pelaLei(QStringLiteral("VBCUFDest")), qs(formataValorAgrupado(item.pelaLeiOutroMetodo->vBCUFDest, ',')));
  // Guards the test itself: if both methods gave the same base, the comparison above would pass
  // without any switch.
  QVERIFY(item.pelaLeiOutroMetodo->vBCUFDest != item.pelaLei->vBCUFDest);
  const QStringList esperados = marcadosPelaLei(true);
  QVERIFY(esperados.contains(QStringLiteral("VBCUFDest")));
  QCOMPARE(marcados(), esperados);
  // Changing the method is not an edit: the note stays open and no message appears, unlike in
  // edicaoDeixaANota.
  QCOMPARE(mensagem(), QString());

  QTest::mouseClick(porDentro, Qt::LeftButton);
  QCOMPARE(marcados(), marcadosPelaLei(false));
}

void TesteCalculadoraNota::copiaCamposCorretos() {
  abreJanela();
  const QString arquivo = ambiente_->tmp.filePath(QStringLiteral("duas falhas.xml"));
  escreve(arquivo, notaComDuasFalhas());
  abre(arquivo);
  QVERIFY(janela_->notaAberta());
  // The second item is chosen on purpose, so that copying the first one regardless of the
  // selection would fail.
  janela_->tabelaItens()->selecionaCelula(1, colProdutos);
  QTest::mouseClick(controle<QPushButton>(QStringLiteral("btnCopiarCorretos")), Qt::LeftButton);
  const nfe::TItemAberto& item = janela_->notaAberta()->itens[1];
  const QString esperado = qs(nfe::textoCopiaCamposCorretos(item, TMetodoBase::porFora));
  // The clipboard starts empty, so an empty expected text would match even if nothing had been
  // copied.
  QVERIFY(!esperado.isEmpty());
  QCOMPARE(QApplication::clipboard()->text(), esperado);
  // the law's 12 %, not the note's 7 %
  QVERIFY(esperado.contains(QStringLiteral("<pICMSInter>12.00</pICMSInter>")) ||
          esperado.contains(QStringLiteral("12,00")) || esperado.contains(QStringLiteral("12.00")));
  QCOMPARE(janela_->avisoDeCopia(), QStringLiteral("Copiado: campos corretos do item 2"));
}

void TesteCalculadoraNota::arquivoIlegivelDitoNaJanela_data() {
  QTest::addColumn<QString>("conteudo");
  QTest::addColumn<QString>("inicio");
  // The first 300 bytes of a valid note begin as XML and break off; the other row is not XML at
  // all. Both must end in the same message.
  QTest::newRow("cortada") << QString::fromStdString(gerador::geraCaso(caso("porFora1Item")).xml.substr(0, 300))
                           << QStringLiteral("Não foi possível ler a nota: ");
  QTest::newRow("não é XML") << QStringLiteral("isto não é uma nota")
                             << QStringLiteral("Não foi possível ler a nota: ");
}

// A good note is opened first, so that the failed reading has something to lose.
void TesteCalculadoraNota::arquivoIlegivelDitoNaJanela() {
  QFETCH(QString, conteudo);
  QFETCH(QString, inicio);
  abreJanela();
  abre(gravaCaso("porFora1Item"));
  QVERIFY(janela_->notaAberta());
  // Kept as a copy, because the next opening could replace the note it comes from.
  const std::string chave = janela_->notaAberta()->chave;
  const QString ruim = ambiente_->tmp.filePath(QStringLiteral("ruim.xml"));
  escreve(ruim, conteudo.toStdString());
  abre(ruim);
  QVERIFY2(mensagem().startsWith(inicio), qPrintable(mensagem()));
  // The failure is told in the window's own line, without a box. This also shows that opening
  // another file over an unedited note asks nothing.
  QCOMPARE(caixasVistas(), QStringList());
  // the view keeps what it had
  QVERIFY(janela_->notaAberta());
  QCOMPARE(janela_->notaAberta()->chave, chave);
  QVERIFY(controle<QLabel>(QStringLiteral("lblCabecalhoNota"))->isVisible());
}

// The drag is built by hand and sent straight to the window: the enter event has to be accepted
// before the drop is sent. Both events hold only a pointer to the mime data, so dados must outlive
// them.
void TesteCalculadoraNota::arquivoSoltoNaJanela() {
  abreJanela();
  const QString arquivo = gravaCaso("porFora1Item");
  QMimeData dados;
  dados.setUrls({QUrl::fromLocalFile(arquivo)});
  const QPoint ponto = janela_->rect().center();
  QDragEnterEvent entrada(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(janela_.get(), &entrada);
  QVERIFY(entrada.isAccepted());
  QDropEvent soltura(QPointF(ponto), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(janela_.get(), &soltura);
  QVERIFY(janela_->notaAberta());
  QCOMPARE(controle<QComboBox>(QStringLiteral("cbxUFDest"))->currentText(), QStringLiteral("MG"));
  // nothing was asked: the drop is no file dialog
  QCOMPARE(dialogosDeTeste::vistos().size(), 0);
  // the file is only read
  QFile lido(arquivo);
  QVERIFY(lido.open(QIODevice::ReadOnly));
  // Compares the file with a fresh generation of the same case, which relies on the generator
  // giving the same bytes each time.
  QCOMPARE(lido.readAll().toStdString(), gerador::geraCaso(caso("porFora1Item")).xml);
}

// The values are object names of controls, except "celula", which edicaoDeixaANota handles as
// typing into the items' table.
void TesteCalculadoraNota::edicaoDeixaANota_data() {
  QTest::addColumn<QString>("edicao");
  QTest::newRow("frete da nota") << "edtFrete";
  QTest::newRow("célula do item") << "celula";
  QTest::newRow("destino") << "cbxUFDest";
}

void TesteCalculadoraNota::edicaoDeixaANota() {
  QFETCH(QString, edicao);
  abreJanela();
  const QString arquivo = ambiente_->tmp.filePath(QStringLiteral("duas falhas.xml"));
  escreve(arquivo, notaComDuasFalhas());
  abre(arquivo);
  QVERIFY(janela_->notaAberta());
  // Taken before the edit, to show at the end that the items survive when the note is let go.
  const QString descricao = janela_->tabelaItens()->tabela()->model()->index(0, colDescricao).data().toString();
  if (edicao == QStringLiteral("edtFrete")) {
    QLineEdit* frete = controle<QLineEdit>(edicao);
    frete->setFocus();
    // Keys are sent instead of calling setText, which would not raise QLineEdit's textEdited
    // signal.
    QTest::keyClicks(frete, QStringLiteral("10"));
  } else if (edicao == QStringLiteral("celula")) {
    QTableView* grade = janela_->tabelaItens()->tabela();
    janela_->tabelaItens()->selecionaCelula(0, colIPI);
    grade->setFocus();
    // the first key opens the cell's editor, which takes the focus and the rest
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
    // The focus widget is asked for again because the focus has moved from the grid to the cell's
    // editor.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // Qt's item delegate queues the commit when Return is pressed, so the events must run before
    // the checks.
    QCoreApplication::processEvents();
  } else {
    // The note goes to RJ, so MG is a real change; setting the index already selected would emit
    // nothing.
    controle<QComboBox>(edicao)->setCurrentIndex(controle<QComboBox>(edicao)->findText(QStringLiteral("MG")));
  }
  QVERIFY(!janela_->notaAberta());
  QCOMPARE(
      mensagem(),
      QStringLiteral("A nota aberta foi alterada: segue como nota digitada, sem a coluna da nota nem os achados."));
  QVERIFY(!controle<TListaAchados>(QStringLiteral("lstAchados"))->isVisible());
  QVERIFY(!naNota(QStringLiteral("PICMSInter"))->isVisible());
  QVERIFY(!controle<QPushButton>(QStringLiteral("btnCopiarCorretos"))->isVisible());
  // marcados() also reads hidden fields, so this proves that the marks were cleared and not merely
  // hidden with their column.
  QCOMPARE(marcados(), QStringList());
  const QAbstractItemModel* modelo = janela_->tabelaItens()->tabela()->model();
  QCOMPARE(modelo->index(0, colDescricao).data(TModeloItens::papelMotivo).toString(), QString());
  // what was there stays, as typed
  QCOMPARE(janela_->tabelaItens()->quantidadeItens(), 2);
  QCOMPARE(modelo->index(0, colDescricao).data().toString(), descricao);

  // opening again asks first, as the typed note would be lost; "no" keeps it
  caixasDeTeste::enfileiraResposta(false);
  abre(gravaCaso("porFora1Item"));
  // Reading the boxes also empties their record, so the count of 1 after the second try is that
  // try's own question.
  QCOMPARE(caixasVistas(),
           QStringList{QStringLiteral("pergunta: Abrir outra nota? Os itens digitados serão perdidos.")});
  QVERIFY(!janela_->notaAberta());
  QCOMPARE(janela_->tabelaItens()->quantidadeItens(), 2);
  caixasDeTeste::enfileiraResposta(true);
  abre(gravaCaso("porFora1Item"));
  QCOMPARE(caixasVistas().size(), 1);
  QVERIFY(janela_->notaAberta());
  // The answer "yes" replaces the two typed items with the single one of porFora1Item.
  QCOMPARE(janela_->tabelaItens()->quantidadeItens(), 1);
}

// The archive holds two notes and the second is chosen: opening the first by mistake would show MG
// instead of MT.
void TesteCalculadoraNota::conferirNotasAbreAEscolhida() {
  abreJanela();
  const QString zip = ambiente_->tmp.filePath(QStringLiteral("notas.zip"));
  gerador::TGravaZip notas(caminhoPadrao(zip));
  notas.acrescenta("2025/porFora1Item.xml", gerador::geraCaso(caso("porFora1Item")).xml);
  notas.acrescenta("2025/porDentroMT.xml", gerador::geraCaso(caso("porDentroMT")).xml);
  // A zip's directory is written at its end, so the archive must be closed before the window reads
  // it.
  notas.fecha();
  QTest::mouseClick(controle<QPushButton>(QStringLiteral("btnConferirNotas")), Qt::LeftButton);
  auto* conferir = janela_->findChild<TfrmConferirNotas*>();
  QVERIFY(conferir);
  // The signal is emitted directly, without running a check first; what is tested is the
  // calculator's handling of the zip's path and the entry's name. The handler has finished when
  // emit returns.
  emit conferir->notaEscolhida(zip, QStringLiteral("2025/porDentroMT.xml"));
  QVERIFY(janela_->notaAberta());
  QCOMPARE(controle<QComboBox>(QStringLiteral("cbxUFDest"))->currentText(), QStringLiteral("MT"));
  QVERIFY(controle<QRadioButton>(QStringLiteral("rdbPorDentro"))->isChecked());
  QVERIFY(qs(janela_->notaAberta()->descricao).contains(QStringLiteral("porDentroMT.xml")));
}

// Creates the QApplication and runs the tests. The .moc file is included below because a class
// with Q_OBJECT defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(TesteCalculadoraNota)
#include "TesteCalculadoraNota.moc"
