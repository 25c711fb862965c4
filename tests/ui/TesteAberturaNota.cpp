// The calculator's parts for an issued note, offscreen over the generator's notes: the findings list and the row a
// user chooses in it, the file and zip-entry dialogs answered through their seam, what is said of a note that cannot
// be opened, and the file dragged onto the window.
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <fstream>

#include "Arquivos.h"
#include "NotasDeTeste.h"
#include "TListaAchados.h"
#include "UAberturaNota.h"
#include "UCasosNomeados.h"
#include "UDialogosArquivo.h"
#include "UGeradorNFe.h"
#include "UGravaZip.h"
#include "VigenciasCasos.h"

using namespace nota;

namespace {

using testeNfe::caso;

// Generates the named case's XML and opens it straight from memory, so the list tests need neither
// a file nor a dialog. The validity tables are the same ones the file-based tests pass.
nfe::TNotaAberta abreCaso(const std::string& nome) {
  return nfe::abreNota(gerador::geraCaso(caso(nome)).xml, testeNfe::vigenciasDosCasos());
}

// Writes the bytes untouched: binary mode keeps newlines from being translated, and caminhoPadrao
// turns the QString into a path the stream accepts, accents included.
void escreve(const QString& arquivo, const std::string& conteudo) {
  std::ofstream saida(caminhoPadrao(arquivo), std::ios::binary);
  saida.write(conteudo.data(), static_cast<std::streamsize>(conteudo.size()));
  QVERIFY(saida.good());
}

// Reads one row's texts in column order, for comparison as a single list. Each cell of the row
// must hold an item, because item() returns null for an unset cell.
QStringList linha(const QTableWidget& tabela, int linha) {
  QStringList textos;
  for (int coluna = 0; coluna < tabela.columnCount(); ++coluna)
    textos.append(tabela.item(linha, coluna)->text());
  return textos;
}

} // namespace

// Checks the route from a note to the screen. initTestCase writes a set of files into a temporary
// folder and switches on the dialog seam; the tests then open notes from memory, through queued
// dialog answers or by path, and compare what the list, the reason text or the drop helper gives
// back. The files are shared and only read after that, while the seam's queue and log start fresh
// for each test row.
class TesteAberturaNota : public QObject {
  Q_OBJECT

private slots:
  void initTestCase() {
    // Comes before anything asks for a file, so that requests are answered from the queue instead
    // of by a dialog waiting for a user.
    dialogosDeTeste::ativa();
    QVERIFY(pasta.isValid());
    const gerador::TCasoGerado es = gerador::geraCaso(caso("zipadaES"));
    const gerador::TCasoGerado df = gerador::geraCaso(caso("zipadaDFCancelada"));
    xmlES = es.xml;
    escreve(pasta.filePath(QStringLiteral("nota de outubro ção.xml")), es.xml);
    // Cuts just before the first item, leaving the enclosing elements open, so the reader meets
    // the end of the file in mid-document.
    escreve(pasta.filePath(QStringLiteral("cortada.xml")), es.xml.substr(0, es.xml.find("<det ")));
    gerador::TGravaZip mes(caminhoPadrao(pasta.filePath(QStringLiteral("notas-2025-10.zip"))));
    // The ES note goes in first, yet the zip dialog is expected to list the DF one first, so
    // insertion order alone would not satisfy abreONotaPedida.
    mes.acrescenta("2025-10/zipadaES.xml", es.xml);
    mes.acrescenta("2025-10/zipadaDFCancelada.xml", df.xml);
    // A zip's directory follows its entries, so the archive has to be finished before a test reads
    // it.
    mes.fecha();
  }
  // Runs before each data row too, so answers left in the queue and dialogs already logged do not
  // leak into the next comparison.
  void init() { dialogosDeTeste::limpa(); }

  void listaMostraOsAchados_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QChar>("separador");
    QTest::addColumn<QStringList>("primeiraLinha");
    // 66,08 and 65,98 are 0,10 apart, beyond the 0,01 the message allows.
    QTest::newRow("campo do item")
        << "falhaFcpDoItem" << QChar(u',')
        << QStringList{"793",     "1",     "vFCPUFDest",
                       "66,08",   "65,98", "vFCPUFDest difere de vBCFCPUFDest × pFCPUFDest / 100 além de 0,01.",
                       "rejeição"};
    // A finding on the whole note shows "Total" where an item number would stand. The chosen
    // separator changes the two value cells only: the message keeps its text.
    QTest::newRow("total, ponto decimal")
        << "falhaTotalFcp" << QChar(u'.')
        << QStringList{"798",     "Total",  "vFCPUFDest",
                       "203.93",  "203.92", "Total vFCPUFDest difere da soma dos itens.",
                       "rejeição"};
    // The empty message is a marker: the test body replaces it with the finding's own text before
    // comparing.
    QTest::newRow("aviso") << "falhaAliquotaInterna" << QChar(u',')
                           << QStringList{"aliquota", "1", "pICMSUFDest", "19,00", "18,00", "", "aviso"};
  }
  void listaMostraOsAchados() {
    QFETCH(QString, caso);
    QFETCH(QChar, separador);
    QFETCH(QStringList, primeiraLinha);
    const nfe::TNotaAberta nota = abreCaso(caso.toStdString());
    QVERIFY(nota.lida);
    TListaAchados lista;
    lista.mostra(nota.achados, separador);
    QCOMPARE(lista.objectName(), QStringLiteral("tblAchados"));
    QCOMPARE(lista.rowCount(), static_cast<int>(nota.achados.size()));
    QStringList vista = linha(lista, 0);
    // Row 0 is matched with the first finding, so the list must keep the findings' order, and each
    // case used here must yield at least one.
    const nfe::TAchado& achado = nota.achados.front();
    // A long message is the checker's own, whole.
    if (primeiraLinha[TListaAchados::colMensagem].isEmpty())
      primeiraLinha[TListaAchados::colMensagem] = QString::fromStdString(achado.mensagem);
    QCOMPARE(vista, primeiraLinha);
    QCOMPARE(lista.item(0, TListaAchados::colMensagem)->toolTip(), primeiraLinha[TListaAchados::colMensagem]);
    QVERIFY(!(lista.item(0, 0)->flags() & Qt::ItemIsEditable));

    lista.limpa();
    QCOMPARE(lista.rowCount(), 0);
  }

  // A double-click or Enter on a row asks for that item's field.
  void escolherLinhaPedeOCampo() {
    const nfe::TNotaAberta nota = abreCaso("falhaPartilhaDeOutroAno"); // 699 on items 1 and 2
    TListaAchados lista;
    lista.resize(900, 300);
    lista.mostra(nota.achados, u',');
    lista.show();
    // The click position comes from the cell's rectangle, so the list has to be laid out and on
    // screen first.
    QVERIFY(QTest::qWaitForWindowExposed(&lista));
    QCOMPARE(lista.rowCount(), 2);
    QSignalSpy escolhas(&lista, &TListaAchados::achadoEscolhido);

    const QRect celula = lista.visualItemRect(lista.item(1, TListaAchados::colMensagem));
    // A double-click as the system delivers it: the first press and release, then the second press.
    QTest::mouseClick(lista.viewport(), Qt::LeftButton, {}, celula.center());
    QTest::mouseDClick(lista.viewport(), Qt::LeftButton, {}, celula.center());
    // One request for the whole gesture: the single click before it must not add its own.
    QCOMPARE(escolhas.count(), 1);
    // The signal carries the item number, not the row index: row 1 gives item 2.
    QCOMPARE(escolhas.at(0).at(0).toInt(), 2);
    QCOMPARE(escolhas.at(0).at(1).toString(), QStringLiteral("pICMSInterPart"));

    // Enter acts on the current row, which the double-click left at row 1; moving to row 0 makes
    // the second request name item 1.
    lista.setCurrentCell(0, 0);
    QTest::keyClick(&lista, Qt::Key_Return);
    QCOMPARE(escolhas.count(), 2);
    QCOMPARE(escolhas.at(1).at(0).toInt(), 1);
  }

  // The dialogs answered in advance: a plain file (a name outside ASCII), a zip of two notes and the entry chosen.
  void abreONotaPedida_data() {
    // respostas feeds the queue, vistos is the expected dialog log, and an empty nNF means that no
    // note comes back.
    QTest::addColumn<QStringList>("respostas");
    QTest::addColumn<QStringList>("vistos");
    QTest::addColumn<QString>("nNF");
    const QString nNFES = QString::number(caso("zipadaES").nNF);
    const QString nNFDF = QString::number(caso("zipadaDFCancelada").nNF);
    QTest::newRow("arquivo") << QStringList{"nota de outubro ção.xml"} << QStringList{"arquivo"} << nNFES;
    QTest::newRow("zip") << QStringList{"notas-2025-10.zip", "2025-10/zipadaDFCancelada.xml"}
                         << QStringList{"arquivo", "zip: 2025-10/zipadaDFCancelada.xml, 2025-10/zipadaES.xml"} << nNFDF;
    // With nothing queued the file dialog counts as cancelled, and no zip dialog follows.
    QTest::newRow("arquivo cancelado") << QStringList{} << QStringList{"arquivo"} << QString();
    QTest::newRow("nota do zip cancelada")
        << QStringList{"notas-2025-10.zip"}
        << QStringList{"arquivo", "zip: 2025-10/zipadaDFCancelada.xml, 2025-10/zipadaES.xml"} << QString();
  }
  void abreONotaPedida() {
    QFETCH(QStringList, respostas);
    QFETCH(QStringList, vistos);
    QFETCH(QString, nNF);
    // Only the first answer is a file on disk and gets the folder's path; the second names an
    // entry inside the zip and must stay as written.
    for (int i = 0; i < respostas.size(); ++i)
      dialogosDeTeste::enfileira({i == 0 ? pasta.filePath(respostas[i]) : respostas[i]});
    const std::optional<nfe::TNotaAberta> nota = abreNotaPedida(nullptr, testeNfe::vigenciasDosCasos());
    QStringList vistosAgora;
    // Flattens the log to text. For a zip it keeps the entries offered, so their order is checked
    // as well.
    for (const dialogosDeTeste::TDialogoVisto& visto : dialogosDeTeste::vistos())
      vistosAgora.append(visto.tipo == dialogosDeTeste::TTipoDialogo::nota ? QStringLiteral("arquivo")
                                                                           : QStringLiteral("zip: ") + visto.sugerido);
    QCOMPARE(vistosAgora, vistos);
    // Cancelling gives an empty optional, unlike a note that was chosen but could not be read.
    QCOMPARE(nota.has_value(), !nNF.isEmpty());
    if (nota) {
      QVERIFY2(nota->lida, nota->motivo.c_str());
      QCOMPARE(QString::fromStdString(nota->nNF), nNF);
    }
  }

  // What cannot be opened is said in one line with its place; no dialog but the file's.
  void naoAbertaDizOMotivo_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("texto");
    // The column is one past the last character: 100 characters before the cut would give column
    // 101. The text is converted to QString first because an accented letter is one character
    // there but two bytes in UTF-8.
    QTest::newRow("cortada") << "cortada.xml"
                             << QStringLiteral("Não foi possível ler a nota: XML malformado: o arquivo acaba no meio "
                                               "do documento (linha 1, coluna %1).")
                                    .arg(QString::fromStdString(xmlES.substr(0, xmlES.find("<det "))).size() + 1);
    QTest::newRow("falta") << "falta.xml" << QStringLiteral("Não foi possível ler a nota: Arquivo não encontrado.");
    // "." resolves to the temporary folder itself.
    QTest::newRow("pasta") << "." << QStringLiteral("Não foi possível ler a nota: É uma pasta, não um arquivo.");
  }
  void naoAbertaDizOMotivo() {
    QFETCH(QString, arquivo);
    QFETCH(QString, texto);
    const std::optional<nfe::TNotaAberta> nota =
        abreNotaDoArquivo(nullptr, pasta.filePath(arquivo), testeNfe::vigenciasDosCasos());
    // A failed read still returns a value; lida tells it apart and the reason travels inside.
    QVERIFY(nota);
    QVERIFY(!nota->lida);
    QCOMPARE(textoNotaNaoAberta(*nota), texto);
    QVERIFY(dialogosDeTeste::vistos().isEmpty());
  }

  // Goes from no URLs, to a remote one only, to a remote one ahead of two local files: the remote
  // is skipped and the first local path wins.
  void arquivoArrastadoEhOPrimeiroLocal() {
    QMimeData dados;
    QVERIFY(!arquivoArrastado(dados));
    dados.setUrls({QUrl(QStringLiteral("https://exemplo.invalid/nota.xml"))});
    QVERIFY(!arquivoArrastado(dados));
    const QString local = pasta.filePath(QStringLiteral("nota de outubro ção.xml"));
    dados.setUrls({QUrl(QStringLiteral("https://exemplo.invalid/nota.xml")), QUrl::fromLocalFile(local),
                   QUrl::fromLocalFile(pasta.filePath(QStringLiteral("cortada.xml")))});
    QCOMPARE(arquivoArrastado(dados), std::optional<QString>(local));
  }

private:
  // The folder is deleted with this object, so it lasts through all the tests.
  QTemporaryDir pasta;
  // Filled in initTestCase, which runs before the data functions that measure it.
  std::string xmlES;
};

QTEST_MAIN(TesteAberturaNota)
#include "TesteAberturaNota.moc"
