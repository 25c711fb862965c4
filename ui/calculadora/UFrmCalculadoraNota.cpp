// An issued note opened in the calculator: the window's own inputs filled from it, the note's figures beside the
// law's, its findings under the items, until the user edits something and the note becomes a typed one.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include "Arquivos.h"
#include "Caixas.h"
#include "ConfiguracoesRegionais.h"
#include "TLinhasResultado.h"
#include "TListaAchados.h"
#include "TTabelaItens.h"
#include "UAberturaNota.h"
#include "UCamposGrupo.h"
#include "UDicasMetodo.h"
#include "UEstados.h"
#include "UFrmCalculadora.h"
#include "UFrmConferirNotas.h"
#include "ULarguraCampo.h"
#include "UManipulador.h"
#include "UTabelasCalculadora.h"
#include "UTextoQt.h"
#include "UValorDecimal.h"
#include "ui_UFrmCalculadora.h"

using namespace nota;

namespace {
const QString perguntaAbrir = QStringLiteral("Abrir outra nota? Os itens digitados serão perdidos.");
const QString avisoSaida =
    QStringLiteral("A nota aberta foi alterada: segue como nota digitada, sem a coluna da nota nem os achados.");

QString textoDoCampo(const TCampoGrupo& campo, std::int64_t valor, char separador) {
  return QString::fromStdString(campo.tipo == TTipoCampoGrupo::valor ? formataValorAgrupado(valor, separador)
                                                                     : formataPercentualExato(valor, separador));
}

// A cell of the paste: what breaks a row or a cell becomes a space.
QString celula(const std::string& texto) {
  QString limpo = QString::fromStdString(texto);
  // preencheItensDaNota joins cells with tabs and rows with line breaks, so a tab left in a
  // product's description would push that item's figures one column to the right, and a line break
  // would split the item into two rows.
  for (QChar& c : limpo)
    if (c == u'\t' || c == u'\n' || c == u'\r')
      c = u' ';
  return limpo;
}

// Splits the key into blocks of four for reading: the 44 digits of an NF-e key give 11 blocks.
// substr stops at the end of the text, so a length that is no multiple of four just gives a
// shorter last block, and an empty key gives an empty text.
QString chaveEmGrupos(const std::string& chave) {
  QString grupos;
  for (std::size_t i = 0; i < chave.size(); i += 4) {
    if (!grupos.isEmpty())
      grupos += u' ';
    grupos += QString::fromStdString(chave.substr(i, 4));
  }
  return grupos;
}

// The first item that has the group speaks for the whole note, the same item mostraNotaAberta
// takes the method from. With no such item the text is empty, and defineTexto then hides the
// label.
QString dicaDaBase(const nfe::TNotaAberta& aberta) {
  for (const nfe::TItemAberto& item : aberta.itens)
    if (item.temGrupo) {
      // Tested before the method, so that a method is named only when the note's base really
      // matched one.
      if (!item.baseCasaComAlgumMetodo)
        return QStringLiteral("A base da nota não casa com nenhum dos dois métodos.");
      return item.metodoDaNota == TMetodoBase::porDentro
                 ? QStringLiteral("A base da nota casa com o cálculo por dentro.")
                 : QStringLiteral("A base da nota casa com o cálculo por fora.");
    }
  return QString();
}

QString textoDoAchado(const nfe::TAchado& achado) {
  return QStringLiteral("Regra %1: %2").arg(qs(achado.regra), qs(achado.mensagem));
}
} // namespace

// The parts only an opened note shows: its header above everything, the heads of the two columns, the note's
// column, its findings under the items; the buttons that open one.
void TfrmCalculadora::montaNotaAberta() {
  setAcceptDrops(true);
  // a file dropped over a field opens the note rather than writing its path into the field
  for (QLineEdit* campo : findChildren<QLineEdit*>())
    campo->setAcceptDrops(false);
  lblCabecalhoNota_ = new QLabel(this);
  lblCabecalhoNota_->setObjectName(QStringLiteral("lblCabecalhoNota"));
  lblCabecalhoNota_->setTextFormat(Qt::PlainText);
  lblCabecalhoNota_->setWordWrap(true);
  lblCabecalhoNota_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  lblCabecalhoNota_->hide();
  ui->lytJanela->insertWidget(0, lblCabecalhoNota_);

  QWidget* painel = ui->grdResultados->parentWidget();
  lblPelaLei_ = new QLabel(QStringLiteral("Pela lei"), painel);
  lblPelaLei_->setObjectName(QStringLiteral("lblPelaLei"));
  lblNaNota_ = new QLabel(QStringLiteral("Na nota"), painel);
  lblNaNota_->setObjectName(QStringLiteral("lblNaNota"));
  for (QLabel* rotulo : {lblPelaLei_, lblNaNota_}) {
    QFont negrito = rotulo->font();
    negrito.setBold(true);
    rotulo->setFont(negrito);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rotulo->hide();
  }
  ui->grdResultados->addWidget(lblPelaLei_, 0, 2);
  ui->grdResultados->addWidget(lblNaNota_, 0, 1);
  // Row 0 holds the two headings, so the fields start at row 1. naNota_ and legendasGrupo_ are
  // filled in the order of camposGrupo(), and mostraNaNota and mostraColunaDaNota index them by
  // that order: the lists must stay the same length and in step.
  int linha = 1;
  for (const TCampoGrupo& campo : camposGrupo()) {
    auto* edt = new QLineEdit(painel);
    // Object names are built from the tag with its first letter raised: vICMSUFDest gives
    // edtNaNotaVICMSUFDest here and lblVICMSUFDest for the caption looked up below.
    QString nome = qs(campo.tag);
    nome[0] = nome[0].toUpper();
    edt->setObjectName(QStringLiteral("edtNaNota") + nome);
    edt->setReadOnly(true);
    edt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    edt->setAccessibleName(QStringLiteral("Na nota: ") + qs(campo.tag));
    // The sample includes the "≠ " that mostraNaNota puts before a marked figure, so that marking
    // does not cut the number off.
    larguraParaMostrar(*edt, QStringLiteral("≠ 999.999.999,99"));
    edt->hide();
    ui->grdResultados->addWidget(edt, linha++, 1);
    naNota_.append(edt);
    // The captions are found by object name, so they must exist before this runs. The assertion
    // stops a debug build on a missing one; the code that shows and hides them later uses the
    // pointers without testing them.
    legendasGrupo_.append(findChild<QLabel*>(QStringLiteral("lbl") + nome));
    Q_ASSERT(legendasGrupo_.last());
  }

  lstAchados_ = new TListaAchados(ui->grpItens);
  lstAchados_->setObjectName(QStringLiteral("lstAchados"));
  lstAchados_->setAccessibleName(QStringLiteral("Achados da nota"));
  lstAchados_->hide();
  // a few findings in view, the window scrolling rather than the list shrinking to none
  lstAchados_->setMinimumHeight(lstAchados_->horizontalHeader()->sizeHint().height() +
                                4 * lstAchados_->verticalHeader()->defaultSectionSize() +
                                2 * lstAchados_->frameWidth());
  ui->lytItens->addWidget(lstAchados_);
  connect(lstAchados_, &TListaAchados::achadoEscolhido, this, [this](int nItem, const QString& tag) {
    executaManipulador([this, nItem, &tag] { escolheAchado(nItem, tag); });
  });

  connect(btnAbrirNota_, &QPushButton::clicked, this, [this] { executaManipulador([this] { pedeNota(); }); });
  auto* atalho = new QShortcut(QKeySequence::Open, this);
  connect(atalho, &QShortcut::activated, this, [this] { executaManipulador([this] { pedeNota(); }); });
  connect(btnConferirNotas_, &QPushButton::clicked, this, [this] {
    abreConferirNotas(this, [this](const QString& caminho, const QString& entrada) {
      executaManipulador([this, &caminho, &entrada] {
        abreArquivoNota(caminho, entrada);
        // The note was chosen in the other window, so this one is brought to the front and given
        // the focus.
        raise();
        activateWindow();
      });
    });
  });
  connect(btnCopiarCorretos_, &QPushButton::clicked, this, [this] {
    // The copy follows the method chosen on screen, which may not be the note's own. With no
    // opened item behind the selected row, nothing is copied.
    if (const nfe::TItemAberto* item = itemAberto())
      copia(qs(nfe::textoCopiaCamposCorretos(*item, metodoEscolhido())),
            QStringLiteral("Copiado: campos corretos do item %1").arg(item->nItem));
  });
}

// Anything the user edits leaves the opened view; the method may be switched within it.
void TfrmCalculadora::ligaSaidaDaNota() {
  // Acts once per opened note: saiDaNotaAberta empties notaAberta_, so further edits fall through.
  // The load sets these same inputs, and carregandoNota_ keeps that from counting as an edit.
  const auto saida = [this] {
    if (notaAberta_ && !carregandoNota_)
      executaManipulador([this] { saiDaNotaAberta(); });
  };
  connect(ui->cbxUFRem, &QComboBox::currentIndexChanged, this, saida);
  connect(ui->cbxUFDest, &QComboBox::currentIndexChanged, this, saida);
  connect(ui->edtEmissao, &QLineEdit::textChanged, this, saida);
  for (const TCampoNota& campo : camposNota_)
    connect(campo.edt, &QLineEdit::textChanged, this, saida);
  connect(tabela_, &TTabelaItens::itensAlterados, this, saida);
}

const nfe::TTabelaVigencias& TfrmCalculadora::vigenciasDaNota() {
  // Static, because the function returns a reference: the empty table standing in for a missing
  // one must outlive the call.
  static const nfe::TTabelaVigencias vazia;
  const nfe::TTabelaVigencias* vigencias = tabelas_->vigencias();
  return vigencias ? *vigencias : vazia;
}

bool TfrmCalculadora::podeSubstituirNota() {
  // Asks only when typed values would be lost. An opened note is replaced without a question,
  // since the first edit would already have turned it into a typed one, and so is a window without
  // values. The order matters: the question appears only if both earlier tests fail.
  return notaAberta_ || !temValores() || perguntaSimNao(perguntaAbrir);
}

void TfrmCalculadora::pedeNota() {
  if (!podeSubstituirNota())
    return;
  std::optional<nfe::TNotaAberta> aberta = abreNotaPedida(this, vigenciasDaNota());
  if (!aberta)
    return;
  // Two outcomes leave the window as it was: no value at all ends silently, while a note that
  // could not be read gives its reason in the message line. The inputs are replaced only once a
  // note has been read.
  if (!aberta->lida) {
    defineTexto(ui->lblAviso, textoNotaNaoAberta(*aberta));
    return;
  }
  mostraNotaAberta(std::move(*aberta));
}

void TfrmCalculadora::abreArquivoNota(const QString& caminho, const QString& entradaZip) {
  if (!podeSubstituirNota())
    return;
  std::optional<nfe::TNotaAberta> aberta;
  if (entradaZip.isEmpty()) {
    aberta = abreNotaDoArquivo(this, caminho, vigenciasDaNota());
  } else {
    try {
      aberta = nfe::abreArquivoNota(caminhoPadrao(caminho), entradaZip.toStdString(), vigenciasDaNota());
    } catch (const std::exception& erro) {
      // An exception becomes an unread note carrying a reason, so it reaches the user through the
      // same message as any other failure below. This relies on a newly made TNotaAberta having
      // lida false.
      aberta.emplace();
      aberta->motivo = std::string("Erro interno ao abrir a nota: ") + erro.what();
    }
  }
  if (!aberta)
    return;
  if (!aberta->lida) {
    defineTexto(ui->lblAviso, textoNotaNaoAberta(*aberta));
    return;
  }
  mostraNotaAberta(std::move(*aberta));
}

// The window's inputs take the note's: the states, the date, the method its base matches, no note-level amount,
// one row per item with its figures as the note carries them.
void TfrmCalculadora::mostraNotaAberta(nfe::TNotaAberta aberta) {
  // The old note goes first: while the inputs are being replaced, rows of the new note must not be
  // matched with items of the old one, nor the changes be taken for edits of it.
  notaAberta_.reset();
  carregandoNota_ = true;
  {
    // Lowers the flag at the end of the block, even if an exception leaves it. The block must
    // close before recalcula() below, which returns at once while the flag is up.
    const struct TFimCarga {
      bool& carregando;
      ~TFimCarga() { carregando = false; }
    } fim{carregandoNota_};
    while (tabela_->quantidadeItens() > 1)
      tabela_->modelo()->removeLinha(tabela_->quantidadeItens() - 1);
    tabela_->modelo()->removeLinha(0);
    // The items bring their own freight, insurance, other costs and discount. An amount left here
    // would be spread over the rows and shown in place of those figures.
    for (const TCampoNota& campo : camposNota_)
      campo.edt->clear();
    // findText gives -1 for a state that is not in the list, which leaves the box without a
    // choice; recalcula then asks for the states instead of calculating.
    ui->cbxUFRem->setCurrentIndex(ui->cbxUFRem->findText(qs(aberta.ufEmitente)));
    ui->cbxUFDest->setCurrentIndex(ui->cbxUFDest->findText(qs(aberta.ufDestino)));
    if (aberta.emissao.valida())
      ui->edtEmissao->setText(QStringLiteral("%1/%2/%3")
                                  .arg(aberta.emissao.dia, 2, 10, QLatin1Char('0'))
                                  .arg(aberta.emissao.mes, 2, 10, QLatin1Char('0'))
                                  .arg(aberta.emissao.ano));
    const QString dica = dicaDaBase(aberta);
    // The first item with the group decides the method; a note without any group opens por fora.
    bool porDentro = false;
    for (const nfe::TItemAberto& item : aberta.itens)
      if (item.temGrupo) {
        porDentro = item.metodoDaNota == TMetodoBase::porDentro;
        break;
      }
    (porDentro ? ui->rdbPorDentro : ui->rdbPorFora)->setChecked(true);
    preencheItensDaNota(aberta);
    // Written last in the load, because this label is shared with the destination's tip, which
    // saiDaNotaAberta puts back when the note is left.
    defineTexto(ui->lblDicaMetodo, dica);
  }
  const char separador = configuracoesRegionais().separadorDecimal;
  lblCabecalhoNota_->setText(QStringLiteral("NF-e nº %1, série %2, emitida em %3/%4/%5, de %6 para %7 — chave %8")
                                 .arg(qs(aberta.nNF), qs(aberta.serie))
                                 .arg(aberta.emissao.dia, 2, 10, QLatin1Char('0'))
                                 .arg(aberta.emissao.mes, 2, 10, QLatin1Char('0'))
                                 .arg(aberta.emissao.ano)
                                 .arg(qs(aberta.ufEmitente), qs(aberta.ufDestino), chaveEmGrupos(aberta.chave)));
  lblCabecalhoNota_->setToolTip(qs(aberta.descricao));
  lblCabecalhoNota_->show();
  lstAchados_->mostra(aberta.achados, QChar::fromLatin1(separador));
  lstAchados_->setVisible(true);
  // Everything above still reads aberta, which is emptied here. The move must also come before
  // recalcula(), since the marks and the selected item's panel look at notaAberta_ to add the
  // note's side.
  notaAberta_ = std::move(aberta);
  btnCopiarCorretos_->show();
  mostraColunaDaNota(true);
  defineTexto(ui->lblAviso, QString());
  recalcula();
  tabela_->selecionaCelula(0, colDescricao);
  // Called directly so that the panel shows the first item whether or not the selection has just
  // changed.
  mostraItem();
}

// The items as the note carries them, pasted as a user would: each cell read as typed.
void TfrmCalculadora::preencheItensDaNota(const nfe::TNotaAberta& aberta) {
  const char separador = configuracoesRegionais().separadorDecimal;
  const auto valor = [separador](TCentavos v) { return QString::fromStdString(formataValorCopia(v, separador)); };
  const auto taxa = [separador](TPercentual p) { return QString::fromStdString(formataPercentualExato(p, separador)); };
  QStringList linhas;
  for (const nfe::TItemAberto& item : aberta.itens) {
    const TItemDetalhado& e = item.entrada;
    // cola places cells by position from column 0, so these ten must keep the order of the table's
    // columns. An item without origem still gives an empty cell; leaving it out would move every
    // later figure one column to the left.
    linhas << QStringList{celula(item.xProd),  item.origem ? QString::number(*item.origem) : QString(),
                          valor(e.produtos),   valor(e.ipi),
                          valor(e.frete),      valor(e.seguro),
                          valor(e.outras),     valor(e.desconto),
                          taxa(e.pICMSUFDest), taxa(e.pFCPUFDest)}
                  .join(u'\t');
  }
  if (!linhas.isEmpty())
    tabela_->modelo()->cola(0, 0, linhas.join(u'\n'));
}

void TfrmCalculadora::saiDaNotaAberta() {
  // Emptied before the rest, so that a signal raised by the clean-up finds no note to leave. The
  // typed inputs are not touched: the user goes on from the note's figures.
  notaAberta_.reset();
  lblCabecalhoNota_->hide();
  lstAchados_->limpa();
  lstAchados_->hide();
  btnCopiarCorretos_->hide();
  // mostraNaNota returns early once no note is open, so the figures, tooltips and red marks have
  // to be removed here.
  for (QLineEdit* edt : naNota_) {
    edt->clear();
    edt->setToolTip(QString());
    edt->setStyleSheet(QString());
    edt->setProperty("marcado", false);
  }
  mostraColunaDaNota(false);
  const int dest = ui->cbxUFDest->currentIndex();
  // Puts back the tip for the chosen destination in place of the one about the note's base.
  // Without a destination the index is -1, which must not reach UFs; the empty text hides the
  // label.
  defineTexto(ui->lblDicaMetodo, dest >= 0 ? qs(dicaMetodoDestino(UFs[static_cast<std::size_t>(dest)])) : QString());
  defineTexto(ui->lblAviso, avisoSaida);
  avisoDeSaidaPendente_ = true;
}

// While a note is open its figures take the captions' place, beside the law's: the panel keeps its width on a small
// screen; a caption stays as its tag's tooltip.
void TfrmCalculadora::mostraColunaDaNota(bool mostra) {
  int i = 0;
  for (const TCampoGrupo& campo : camposGrupo()) {
    QString nome = qs(campo.tag);
    nome[0] = nome[0].toUpper();
    if (auto* tag = findChild<QLabel*>(QStringLiteral("lblTag") + nome))
      tag->setToolTip(mostra ? qs(campo.legenda) : QString());
    // Only hiding is done here for each field. When the column is shown, mostraNaNota decides
    // between figure and caption, because that depends on what the selected item's group lists; a
    // call with true therefore needs mostraItem after it.
    if (!mostra) {
      naNota_[i]->hide();
      legendasGrupo_[i]->show();
    }
    ++i;
  }
  lblPelaLei_->setVisible(mostra);
  lblNaNota_->setVisible(mostra);
}

TMetodoBase TfrmCalculadora::metodoEscolhido() const {
  return ui->rdbPorDentro->isChecked() ? TMetodoBase::porDentro : TMetodoBase::porFora;
}

const nfe::TItemAberto* TfrmCalculadora::itemAberto() const {
  if (!notaAberta_)
    return nullptr;
  // Row and item share an index, because preencheItensDaNota pastes the items in order from row 0
  // and a change to the items closes the opened view. The pointer goes into notaAberta_ and is
  // good only until that is replaced or emptied.
  const int linha = tabela_->linhaSelecionada();
  if (linha < 0 || static_cast<std::size_t>(linha) >= notaAberta_->itens.size())
    return nullptr;
  return &notaAberta_->itens[static_cast<std::size_t>(linha)];
}

// Beside each field the note's figure; one that differs from the law's, or that a rule spoke of, is marked in red
// and with "≠", its rules in its tooltip.
void TfrmCalculadora::mostraNaNota() {
  if (!notaAberta_)
    return;
  const nfe::TItemAberto* item = itemAberto();
  // True when the method on screen is not the item's own, as when an item matched por dentro is
  // viewed por fora; marcado and difere take it into account.
  const bool outro = item && metodoEscolhido() != item->metodoDaNota;
  btnCopiarCorretos_->setEnabled(item && item->resultadoPelaLei(metodoEscolhido()).has_value());
  const char separador = configuracoesRegionais().separadorDecimal;
  int i = 0;
  for (const TCampoGrupo& campo : camposGrupo()) {
    QLineEdit* edt = naNota_[i];
    const nfe::TCampoAberto* aberto = item ? item->campo(campo.tag) : nullptr;
    // a field the note's group does not list keeps its caption
    edt->setVisible(aberto != nullptr);
    legendasGrupo_[i]->setVisible(aberto == nullptr);
    ++i;
    QString texto;
    QStringList dicas;
    bool marcado = false;
    if (aberto) {
      marcado = aberto->marcado(outro);
      // Three cases: a field listed but not present reads "ausente"; one that was read as a number
      // is formatted, so 12345 centavos show as 123,45 with a decimal comma; otherwise the note's
      // own text is shown as it stands.
      texto = !aberto->presente ? QStringLiteral("ausente")
              : aberto->naNota  ? textoDoCampo(campo, *aberto->naNota, separador)
                                : qs(aberto->textoNaNota);
      for (const nfe::TAchado& achado : aberto->achados)
        dicas << textoDoAchado(achado);
      // The plain remark is added only when no rule has spoken, as a finding already explains the
      // field.
      if (aberto->difere(outro) && aberto->achados.empty())
        dicas << QStringLiteral("Difere do valor pela lei.");
    }
    if (marcado)
      texto = QStringLiteral("≠ ") + texto;
    // Setting the same text again would drop the user's selection and move the cursor, so an
    // unchanged figure is left alone.
    if (edt->text() != texto)
      edt->setText(texto);
    edt->setToolTip(dicas.join(u'\n'));
    edt->setProperty("marcado", marcado);
    edt->setStyleSheet(marcado ? QStringLiteral("QLineEdit { color: #a00000; border: 2px solid #c00000; }")
                               : QString());
  }
}

// An item the checker marked is marked on its description, with what was found.
void TfrmCalculadora::acrescentaMarcasDaNota(std::vector<TMarcaCalculo>& marcas) const {
  if (!notaAberta_)
    return;
  const TMetodoBase metodo = metodoEscolhido();
  // These marks join the calculation's before mostraMarcas compares them with those on show, so
  // switching the method redraws the cells only if the reasons changed. An item's reasons go into
  // a single mark, one per line, and an item without any gets none.
  for (std::size_t i = 0; i < notaAberta_->itens.size(); ++i) {
    const nfe::TItemAberto& item = notaAberta_->itens[i];
    const bool outro = metodo != item.metodoDaNota;
    QStringList motivos;
    for (const nfe::TAchado& achado : item.achados)
      motivos << textoDoAchado(achado);
    for (const nfe::TCampoAberto& campo : item.campos) {
      for (const nfe::TAchado& achado : campo.achados)
        motivos << textoDoAchado(achado);
      if (campo.difere(outro) && campo.achados.empty())
        motivos << QStringLiteral("%1 difere do valor pela lei.").arg(qs(campo.tag));
    }
    if (!motivos.isEmpty())
      marcas.push_back({static_cast<int>(i), colDescricao, motivos.join(u'\n')});
  }
}

// A finding chosen in the list: its item's row, and its field in the panel (or among the totals).
void TfrmCalculadora::escolheAchado(int nItem, const QString& tag) {
  if (!notaAberta_)
    return;
  if (nItem > 0)
    for (std::size_t i = 0; i < notaAberta_->itens.size(); ++i)
      if (notaAberta_->itens[i].nItem == nItem) {
        // The row is found by the note's own item number rather than assumed to be nItem - 1. It
        // is selected before the focus moves, because the panel shows the selected item's fields.
        tabela_->selecionaCelula(static_cast<int>(i), colDescricao);
        break;
      }
  TLinhasResultado* linhas = nItem > 0 ? linhasItem_ : linhasTotais_;
  for (int i = 0; i < linhas->quantidade(); ++i)
    if (linhas->tag(i) == tag) {
      // linhasItem_ has two more rows than the group, the differences between methods, which have
      // no field of the note beside them; the size test sends those, and the totals, to the
      // result's own field.
      QWidget* alvo = nItem > 0 && i < naNota_.size() ? static_cast<QWidget*>(naNota_[i]) : linhas->campo(i);
      alvo->setFocus(Qt::OtherFocusReason);
      return;
    }
}

void TfrmCalculadora::dragEnterEvent(QDragEnterEvent* evento) {
  if (evento->mimeData() && arquivoArrastado(*evento->mimeData()))
    evento->acceptProposedAction();
  else
    QWidget::dragEnterEvent(evento);
}

void TfrmCalculadora::dropEvent(QDropEvent* evento) {
  const std::optional<QString> arquivo = evento->mimeData() ? arquivoArrastado(*evento->mimeData()) : std::nullopt;
  if (!arquivo) {
    QWidget::dropEvent(evento);
    return;
  }
  // The drop is answered before the note is opened, since opening may stop at the question in
  // podeSubstituirNota.
  evento->acceptProposedAction();
  executaManipulador([this, &arquivo] { abreArquivoNota(*arquivo); });
}
