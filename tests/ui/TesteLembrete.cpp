// The destination-state reminder shown on leaving: its layout, its keys and that it frees itself.
#include "Fontes.h"
#include "UEstados.h"
#include "UInformacaoUFDestinatario.h"

#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {
// Checks the reminder dialog from construction to its release. Each test builds a TfrmUFDest on
// the heap under a local owner widget, sets xUFDestinatario where the state matters, shows the
// dialog and finds its controls by object name. Closing the dialog queues its own deletion, so
// tests that check this hold it in a QPointer and call processaExclusoesPendentes to make the
// deletion happen. Where a test never closes the dialog, the owner's destructor frees it at the
// end of the scope.
const QString textoMensagem =
    QStringLiteral("Na aba '1-ICMS', no campo 'UF ICMS ST devido na operação', selecione a seguinte UF:");

// Delivers queued deleteLater requests at once, since a test slot doesn't return to the event loop
// between its steps. The null receiver covers all objects of this thread, so callers needn't hold
// a pointer that may already be dangling.
void processaExclusoesPendentes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

class TesteLembrete : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void janela();
  void controles_data();
  void controles();
  void soOBotaoTomaOFoco();
  void mostraAUFAoAbrir();
  void frasePermaneceNumaLinha();
  void siglaInteira_data();
  void siglaInteira();
  void centradoNaTela();
  void escNaoFaz();
  void fechaComOK_data();
  void fechaComOK();
  void comoNaSaida();
  void liberadoComODonoSeODonoSaiAntes();
};

// Qt Test runs this before the other slots, so the fonts are loaded before the first dialog is
// built. The family and text width checks depend on it.
void TesteLembrete::initTestCase() {
  carregaFontes();
}

void TesteLembrete::janela() {
  QWidget janelaDona;
  QPointer<TfrmUFDest> dialogo = new TfrmUFDest(&janelaDona);
  QCOMPARE(dialogo->windowTitle(), QStringLiteral("Informação complementar"));
  QCOMPARE(dialogo->size(), QSize(585, 56));
  // Minimum and maximum both equal to the size mean that the user can't resize the window.
  QCOMPARE(dialogo->minimumSize(), QSize(585, 56));
  QCOMPARE(dialogo->maximumSize(), QSize(585, 56));
  QVERIFY(dialogo->isWindow());

  const Qt::WindowFlags flags = dialogo->windowFlags();
  // The mask strips the hint bits and leaves the window type alone to compare. CustomizeWindowHint
  // turns off the default title bar hints, so the title must be asked for explicitly and the
  // buttons below must be absent.
  QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
  QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
  QVERIFY(flags.testFlag(Qt::WindowTitleHint));
  for (Qt::WindowType botao : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                               Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
    QVERIFY2(!flags.testFlag(botao), qPrintable(QString::number(botao, 16)));

  QCOMPARE(dialogo->font().family(), QStringLiteral("Tahoma"));
  QCOMPARE(dialogo->font().pointSizeF(), 8.25);
  QCOMPARE(QFontInfo(dialogo->font()).family(), QStringLiteral("Tahoma")); // the font is really there
  QVERIFY(!dialogo->font().bold());
}

void TesteLembrete::controles_data() {
  QTest::addColumn<QString>("nome");
  QTest::addColumn<QRect>("geometria");
  QTest::addColumn<QString>("texto");
  QTest::addColumn<qreal>("pontos");
  QTest::addColumn<bool>("negrito");

  QTest::newRow("lblMensagem") << "lblMensagem" << QRect(8, 8, 548, 18) << textoMensagem << 9.75 << true;
  QTest::newRow("lblUFDestinatario") << "lblUFDestinatario" << QRect(560, 6, 18, 19) << QString() << 12.0 << false;
  QTest::newRow("btnOK") << "btnOK" << QRect(255, 32, 75, 25) << "&OK" << 8.25 << false;
}

// Each row names a child and gives its expected place, text and font. The text is read through the
// "text" property because labels and the button both have it, which lets one routine check either
// class.
void TesteLembrete::controles() {
  QFETCH(QString, nome);
  QFETCH(QRect, geometria);
  QFETCH(QString, texto);
  QFETCH(qreal, pontos);
  QFETCH(bool, negrito);

  QWidget janelaDona;
  auto* dialogo = new TfrmUFDest(&janelaDona);
  auto* controle = dialogo->findChild<QWidget*>(nome);
  QVERIFY(controle);
  // Geometry is relative to the parent, so the expected rectangles hold only for direct children
  // of the dialog.
  QCOMPARE(controle->parentWidget(), dialogo);
  QCOMPARE(controle->geometry(), geometria);
  QCOMPARE(controle->property("text").toString(), texto);
  QCOMPARE(controle->font().family(), QStringLiteral("Tahoma"));
  QCOMPARE(controle->font().pointSizeF(), pontos);
  QCOMPARE(controle->font().bold(), negrito);
  // A label's default format guesses whether its text is markup. Plain text shows the characters
  // as they are.
  if (auto* rotulo = qobject_cast<QLabel*>(controle))
    QCOMPARE(rotulo->textFormat(), Qt::PlainText);
}

// The button must be the only child that takes focus, so Tab has nowhere else to go and comes back
// to it.
void TesteLembrete::soOBotaoTomaOFoco() {
  QWidget janelaDona;
  auto* dialogo = new TfrmUFDest(&janelaDona);
  auto* btnOK = dialogo->findChild<QPushButton*>("btnOK");
  QVERIFY(btnOK);
  QVERIFY(btnOK->isDefault());
  for (QWidget* filho : dialogo->findChildren<QWidget*>())
    QVERIFY2(filho == btnOK || filho->focusPolicy() == Qt::NoFocus, qPrintable(filho->objectName()));
  dialogo->show();
  QVERIFY(QTest::qWaitForWindowExposed(dialogo));
  // Focus may arrive some time after the window is exposed, so this retries instead of comparing
  // once.
  QTRY_COMPARE(dialogo->focusWidget(), btnOK);
  QTest::keyClick(dialogo, Qt::Key_Tab);
  QCOMPARE(dialogo->focusWidget(), btnOK);
  dialogo->close();
}

// The state is copied to the label on showing, not on assignment: callers set xUFDestinatario
// after construction and before show or exec.
void TesteLembrete::mostraAUFAoAbrir() {
  QWidget janelaDona;
  auto* dialogo = new TfrmUFDest(&janelaDona);
  auto* lblUFDestinatario = dialogo->findChild<QLabel*>("lblUFDestinatario");
  QVERIFY(lblUFDestinatario);
  dialogo->xUFDestinatario = QStringLiteral("MG");
  QCOMPARE(lblUFDestinatario->text(), QString()); // empty until shown
  dialogo->show();
  QCOMPARE(lblUFDestinatario->text(), QStringLiteral("MG"));
  dialogo->close();
}

void TesteLembrete::frasePermaneceNumaLinha() {
  QWidget janelaDona;
  auto* dialogo = new TfrmUFDest(&janelaDona);
  auto* lblMensagem = dialogo->findChild<QLabel*>("lblMensagem");
  QVERIFY(lblMensagem);
  QCOMPARE(lblMensagem->size(), QSize(548, 18));
  // A second line would need more than the 18 pixels of height. The width is measured as well,
  // because an overlong phrase that doesn't wrap would keep its height and be cut at the edge.
  QVERIFY2(lblMensagem->heightForWidth(lblMensagem->width()) <= lblMensagem->height(),
           qPrintable(QString::number(lblMensagem->heightForWidth(lblMensagem->width()))));
  QVERIFY(QFontMetricsF(lblMensagem->font()).horizontalAdvance(textoMensagem) <= lblMensagem->width());
}

void TesteLembrete::siglaInteira_data() {
  QTest::addColumn<QString>("uf");
  for (std::string_view uf : UFs)
    QTest::newRow(uf.data()) << QString::fromLatin1(uf.data(), qsizetype(uf.size()));
}

// Runs once per state because letter widths differ. The label must keep its top left corner at
// (560, 6), stay inside the dialog and be at least as wide as the text; its width isn't compared
// with a fixed number.
void TesteLembrete::siglaInteira() {
  QFETCH(QString, uf);
  QWidget janelaDona;
  auto* dialogo = new TfrmUFDest(&janelaDona);
  auto* lblUFDestinatario = dialogo->findChild<QLabel*>("lblUFDestinatario");
  dialogo->xUFDestinatario = uf;
  dialogo->show();
  QCOMPARE(lblUFDestinatario->text(), uf);
  QCOMPARE(lblUFDestinatario->pos(), QPoint(560, 6));
  QVERIFY(dialogo->rect().contains(lblUFDestinatario->geometry()));
  QVERIFY2(QFontMetricsF(lblUFDestinatario->font()).horizontalAdvance(uf) <= lblUFDestinatario->width(),
           qPrintable(QString::number(lblUFDestinatario->width())));
  dialogo->close();
}

void TesteLembrete::centradoNaTela() {
  QWidget janelaDona;
  janelaDona.setGeometry(10, 10, 200, 100); // off the centre, so centring over the owner would show
  janelaDona.show();
  auto* dialogo = new TfrmUFDest(&janelaDona);
  dialogo->show();
  QVERIFY(QTest::qWaitForWindowExposed(dialogo));
  const QPoint centroTela = dialogo->screen()->geometry().center();
  const QPoint centro = dialogo->frameGeometry().center();
  const auto texto = [](const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
  };
  // The distance is horizontal plus vertical: 2 across and 2 down passes, 3 and 2 fails. The small
  // allowance takes in the rounding of integer centres. The owner's client area is centred at
  // (109, 59), so centring over it would normally be far outside the limit.
  QVERIFY2((centro - centroTela).manhattanLength() <= 4,
           qPrintable(QStringLiteral("moldura %1; área %2; cliente %3")
                          .arg(texto(dialogo->frameGeometry()), texto(dialogo->screen()->availableGeometry()),
                               texto(dialogo->geometry()))));
  dialogo->close();
}

// Uses open, which returns at once, so the test can send keys itself. Esc goes to the dialog and
// also to the button, from where an unhandled key climbs to the parent.
void TesteLembrete::escNaoFaz() {
  QWidget janelaDona;
  QPointer<TfrmUFDest> dialogo = new TfrmUFDest(&janelaDona);
  bool terminou = false;
  connect(dialogo, &QDialog::finished, this, [&] { terminou = true; });
  dialogo->open();
  QVERIFY(QTest::qWaitForWindowExposed(dialogo));
  QTest::keyClick(dialogo, Qt::Key_Escape);
  QTest::keyClick(dialogo->findChild<QPushButton*>("btnOK"), Qt::Key_Escape);
  // Runs any queued deletion first; otherwise a dialog that had closed itself would still look
  // alive to the next check.
  processaExclusoesPendentes();
  QVERIFY(dialogo);
  QVERIFY(dialogo->isVisible());
  QVERIFY(!terminou);
  dialogo->close();
}

// A key of 0 stands for a mouse click. Keys are cast to int because a value must have exactly the
// type of its column.
void TesteLembrete::fechaComOK_data() {
  QTest::addColumn<int>("tecla");
  QTest::addColumn<Qt::KeyboardModifiers>("modificadores");
  QTest::addColumn<bool>("noDialogo"); // the key goes to the dialog rather than to the focused button

  QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << false;
  QTest::newRow("Enter do teclado numérico")
      << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << false;
  QTest::newRow("Enter no diálogo") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
  QTest::newRow("Alt+O") << int(Qt::Key_O) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
  QTest::newRow("espaço") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << false;
  QTest::newRow("clique") << 0 << Qt::KeyboardModifiers() << false;
}

void TesteLembrete::fechaComOK() {
  QFETCH(int, tecla);
  QFETCH(Qt::KeyboardModifiers, modificadores);
  QFETCH(bool, noDialogo);

  QWidget janelaDona;
  janelaDona.show();
  QPointer<TfrmUFDest> dialogo = new TfrmUFDest(&janelaDona);
  dialogo->xUFDestinatario = QStringLiteral("BA");
  QPointer<QPushButton> btnOK = dialogo->findChild<QPushButton*>("btnOK");
  bool pressionou = false;
  bool esgotou = false;
  // If the key does nothing, close the dialog so that the test fails instead of hanging.
  QTimer::singleShot(3000, dialogo, [&] {
    esgotou = true;
    dialogo->close();
  });
  // Queued before exec, which blocks, and run by the event loop that exec starts. Capturing locals
  // by reference works because they outlive that loop.
  QTimer::singleShot(0, this, [&] {
    pressionou = QTest::qWaitForWindowExposed(dialogo);
    if (tecla == 0)
      QTest::mouseClick(btnOK, Qt::LeftButton);
    else if (tecla == Qt::Key_O)
      QTest::keyClick(dialogo, Qt::Key_O, modificadores); // the access key works from anywhere in the dialog
    else
      QTest::keyClick(noDialogo ? static_cast<QWidget*>(dialogo) : btnOK.data(), Qt::Key(tecla), modificadores);
  });
  const int resultado = dialogo->exec();
  QVERIFY(pressionou);
  QVERIFY(!esgotou);
  QCOMPARE(resultado, int(QDialog::Rejected)); // closing ends the modal wait with the cancel result
  QVERIFY(dialogo);                            // freed only when the event loop next runs
  processaExclusoesPendentes();
  QVERIFY(!dialogo);
}

void TesteLembrete::comoNaSaida() {
  // As leaving does it: owned by the main window, kept in frmUFDest, shown modally.
  QWidget janelaDona;
  janelaDona.show();
  frmUFDest = new TfrmUFDest(&janelaDona);
  frmUFDest->xUFDestinatario = QStringLiteral("SP");
  // A second pointer to the same dialog, so that its release and the clearing of frmUFDest can be
  // checked separately.
  QPointer<TfrmUFDest> dialogo = frmUFDest;
  QString mostrado;
  QTimer::singleShot(0, this, [&] {
    // Read while the dialog is open, since the label goes away with it; the comparison waits until
    // exec has returned.
    mostrado = dialogo->findChild<QLabel*>("lblUFDestinatario")->text();
    QVERIFY(!janelaDona.isEnabled() || QApplication::activeModalWidget() == dialogo);
    QTest::keyClick(dialogo->findChild<QPushButton*>("btnOK"), Qt::Key_Return);
  });
  frmUFDest->exec();
  QCOMPARE(mostrado, QStringLiteral("SP"));
  processaExclusoesPendentes();
  QVERIFY(!dialogo);
  QCOMPARE(frmUFDest, nullptr);
}

void TesteLembrete::liberadoComODonoSeODonoSaiAntes() {
  auto janelaDona = std::make_unique<QWidget>();
  QPointer<TfrmUFDest> dialogo = new TfrmUFDest(janelaDona.get());
  dialogo->show();
  dialogo->close(); // deletion pending
  QVERIFY(dialogo);
  janelaDona.reset(); // the program ends first: freed with its owner, once
  QVERIFY(!dialogo);
  // Destroying an object also drops the events queued for it, so the earlier deletion request must
  // find nothing left to free.
  processaExclusoesPendentes();
}

QTEST_MAIN(TesteLembrete)
#include "TesteLembrete.moc"
