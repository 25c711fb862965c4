/*
 * Keeps the items of a note as texts with the numbers read from them, and presents them as an
 * editable Qt table. Typed and pasted text goes through escreve, which reads and reformats it and
 * records the error; itens turns the rows into numbers again. Three things lie over the cells: the
 * table's rates where none was typed, the apportioned parts of a column, and the calculation's
 * marks. Edits, pastes and row changes emit itensAlterados, while new table rates, parts and marks
 * emit just dataChanged. Code that reads or formats numbers calls confereSeparador first.
 */
#include "TModeloItens.h"

#include <QFont>
#include <algorithm>

#include "ConfiguracoesRegionais.h"
#include "UColagemItens.h"
#include "UMarcasItens.h"

namespace {
const QString msgInformeProdutos = QStringLiteral("Informe o valor dos produtos.");
const QString msgInformeAliquota = QStringLiteral("Informe a alíquota.");
const QString msgOrigem = QStringLiteral("A origem é um código de 0 a 8.");
const QString msgRateada = QStringLiteral("Parte do valor informado para a nota toda.");

QString qs(std::string_view texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

QString formataValor(std::int64_t valor, int coluna, char separador) {
  return QString::fromStdString(TModeloItens::colunaPercentual(coluna) ? formataPercentual(valor, separador)
                                                                       : formataValorAgrupado(valor, separador));
}

// valor is empty when no number was read, and erro carries the core's message. With both empty it
// stands for an empty cell, as escreve uses it.
struct TLeitura {
  std::optional<std::int64_t> valor;
  QString erro;
};

// A money or rate cell's text, read by the core.
TLeitura leNumero(int coluna, const QString& texto, char separador) {
  const std::string lido = texto.trimmed().toStdString();
  if (TModeloItens::colunaPercentual(coluna)) {
    const TLeituraPercentual leitura = lePercentual(lido, separador);
    return {leitura.valor, QString::fromStdString(leitura.erro)};
  }
  const TLeituraValor leitura = leValorMonetario(lido, separador);
  return {leitura.valor, QString::fromStdString(leitura.erro)};
}

// An origin as typed or pasted: the code alone, the code followed by its text ("1 - Estrangeira..."), or the
// official text alone.
std::optional<int> leOrigem(const QString& texto) {
  const QString t = texto.trimmed();
  // An empty text means origin 0, the code a new row starts with.
  if (t.isEmpty())
    return 0;
  if (t.front().isDigit()) {
    qsizetype fim = 1;
    while (fim < t.size() && t[fim].isDigit())
      ++fim;
    const QString resto = t.mid(fim).trimmed();
    bool numero = false;
    const int codigo = t.left(fim).toInt(&numero);
    // "1 - Estrangeira" gives code 1 and the rest "- Estrangeira", which passes for its dash; the
    // words after the dash are not compared. "12" fails as out of range, "1x" for what follows the
    // digit, and a number too long for an int leaves numero false.
    if (numero && codigo < quantidadeOrigens && (resto.isEmpty() || resto.front() == u'-' || resto.front() == u'–'))
      return codigo;
    return std::nullopt;
  }
  for (int origem = 0; origem < quantidadeOrigens; ++origem)
    if (t.compare(qs(textoOrigem(origem)), Qt::CaseInsensitive) == 0)
      return origem;
  return std::nullopt;
}
} // namespace

TModeloItens::TModeloItens(QObject* parent)
    : QAbstractTableModel(parent), separador_(configuracoesRegionais().separadorDecimal) {
  // The table starts with one row and removeLinha never goes below one. cola depends on this when
  // it takes rowCount() - 1 as a valid row.
  linhas_.push_back(linhaNova());
}

bool TModeloItens::colunaDeRateio(int coluna) {
  return coluna == colFrete || coluna == colSeguro || coluna == colOutras || coluna == colDesconto;
}

QString TModeloItens::tituloColuna(int coluna) {
  static const std::array<QString, quantidadeColunasItens> titulos{QStringLiteral("Descrição"),
                                                                   QStringLiteral("Origem"),
                                                                   QStringLiteral("Produtos"),
                                                                   QStringLiteral("IPI"),
                                                                   QStringLiteral("Frete"),
                                                                   QStringLiteral("Seguro"),
                                                                   QStringLiteral("Outras despesas"),
                                                                   QStringLiteral("Desconto"),
                                                                   QStringLiteral("Alíquota interna"),
                                                                   QStringLiteral("FCP")};
  return coluna >= 0 && coluna < quantidadeColunasItens ? titulos[static_cast<std::size_t>(coluna)] : QString();
}

QString TModeloItens::textoOrigemItem(int origem) {
  return QStringLiteral("%1 - %2").arg(origem).arg(qs(textoOrigem(origem)));
}

TModeloItens::TLinha TModeloItens::linhaNova() const {
  TLinha linha;
  // The origin has its default code from the start, with an empty text, so linhaTemValores does
  // not take a new row for a filled one.
  linha.celulas[colOrigem].valor = 0;
  return linha;
}

int TModeloItens::rowCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int TModeloItens::columnCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : quantidadeColunasItens;
}

std::optional<TPercentual> TModeloItens::figuraTabela(int coluna) const {
  // A column other than colInterna gets the FCP figure, so callers check colunaPercentual first.
  return coluna == colInterna ? internaTabela_ : fcpTabela_;
}

bool TModeloItens::colunaRateada(int coluna) const {
  return colunaDeRateio(coluna) && rateios_[static_cast<std::size_t>(coluna)].has_value();
}

// The texts were formatted and read with the decimal separator of their time: a new one rewrites what read and
// reads again what did not.
void TModeloItens::confereSeparador() const {
  // This runs inside const methods such as data, and it sends no signal: the new texts are
  // returned as the view asks for them.
  const char separador = configuracoesRegionais().separadorDecimal;
  if (separador == separador_)
    return;
  separador_ = separador;
  // The description and the origin come before colProdutos and hold no decimal separator, so the
  // loop starts after them.
  for (TLinha& linha : linhas_)
    for (int coluna = colProdutos; coluna < quantidadeColunasItens; ++coluna) {
      TCelula& celula = linha.celulas[static_cast<std::size_t>(coluna)];
      if (celula.texto.isEmpty())
        continue;
      if (celula.valor) {
        celula.texto = formataValor(*celula.valor, coluna, separador);
        continue;
      }
      // A text refused under the old separator may be a number under the new one, so the value and
      // the error are both renewed.
      TLeitura leitura = leNumero(coluna, celula.texto, separador);
      celula.valor = leitura.valor;
      celula.erro = std::move(leitura.erro);
      if (celula.valor)
        celula.texto = formataValor(*celula.valor, coluna, separador);
    }
}

// Returns whether the cell changed, so that setData can stay silent when it did not. The
// calculation's mark is carried over into the new cell: dropping it here would leave
// marcasCalculo_ counting a mark that is gone.
bool TModeloItens::escreve(TCelula& celula, int coluna, const QString& texto) {
  const char separador = separador_;
  if (coluna == colDescricao) {
    if (celula.texto == texto)
      return false;
    celula.texto = texto;
    return true;
  }
  if (coluna == colOrigem) {
    const std::optional<int> origem = leOrigem(texto);
    // An origin that was read is kept as its code alone; one that was not keeps the typed text,
    // which stays visible for correction beside its error.
    const QString guardado = origem ? QString() : texto;
    if (celula.valor == origem && celula.texto == guardado)
      return false;
    celula.valor = origem;
    celula.texto = guardado;
    celula.erro = origem ? QString() : msgOrigem;
    return true;
  }
  const bool vazio = texto.trimmed().isEmpty();
  TLeitura leitura = vazio ? TLeitura{} : leNumero(coluna, texto, separador);
  // A number is stored in its formatted form, so the same value typed in another way compares
  // equal below and is no change. A text that could not be read is kept as typed.
  const QString novo = leitura.valor ? formataValor(*leitura.valor, coluna, separador) : vazio ? QString() : texto;
  if (colunaPercentual(coluna)) {
    // Emptied, or typed as the table's own figure: the cell follows the table (again).
    const std::optional<TPercentual> figura = figuraTabela(coluna);
    // With a table rate of 18%, typing 18 over a typed 12 leaves the cell following the table, so
    // it also moves when the table's rate later becomes 20%.
    if (vazio || (figura && leitura.valor == figura)) {
      if (!celula.digitada)
        return false;
      celula = TCelula{{}, {}, {}, false, celula.marcaCalculo};
      return true;
    }
    if (celula.digitada && celula.texto == novo)
      return false;
    // digitada is set even for a text that could not be read, so the cell shows that text and its
    // error instead of the table's figure.
    celula = TCelula{novo, leitura.valor, std::move(leitura.erro), true, celula.marcaCalculo};
    return true;
  }
  if (celula.texto == novo)
    return false;
  // digitada serves the rate columns; a money cell counts as filled by its text, so it stays false
  // here.
  celula = TCelula{novo, leitura.valor, std::move(leitura.erro), false, celula.marcaCalculo};
  return true;
}

QString TModeloItens::textoMostrado(int linha, int coluna) const {
  const TCelula& celula = linhas_[static_cast<std::size_t>(linha)].celulas[static_cast<std::size_t>(coluna)];
  if (coluna == colOrigem)
    return celula.valor ? textoOrigemItem(static_cast<int>(*celula.valor)) : celula.texto;
  // The parts come before the cell's own text, which is kept underneath. A row beyond the end of
  // the parts shows empty.
  if (colunaRateada(coluna)) {
    const std::vector<TCentavos>& partes = *rateios_[static_cast<std::size_t>(coluna)];
    return static_cast<std::size_t>(linha) < partes.size()
               ? formataValor(partes[static_cast<std::size_t>(linha)], coluna, separador_)
               : QString();
  }
  if (colunaPercentual(coluna) && !celula.digitada) {
    const std::optional<TPercentual> figura = figuraTabela(coluna);
    return figura ? formataValor(*figura, coluna, separador_) : QString();
  }
  return celula.texto;
}

// The first case that applies wins. A reading error is passed over while the column is
// apportioned, because the cell's own text is then not in use, but a mark from the calculation
// still shows over a part.
TModeloItens::TEstado TModeloItens::estado(int linha, int coluna) const {
  const TCelula& celula = linhas_[static_cast<std::size_t>(linha)].celulas[static_cast<std::size_t>(coluna)];
  const bool rateada = colunaRateada(coluna);
  if (!rateada && !celula.erro.isEmpty())
    return {TMarcaCelula::invalida, celula.erro};
  if (!celula.marcaCalculo.isEmpty())
    return {TMarcaCelula::invalida, celula.marcaCalculo};
  if (rateada)
    return {TMarcaCelula::rateada, msgRateada};
  if (coluna == colProdutos && celula.texto.isEmpty())
    return {TMarcaCelula::pendente, msgInformeProdutos};
  if (colunaPercentual(coluna)) {
    const std::optional<TPercentual> figura = figuraTabela(coluna);
    if (!celula.digitada && !figura)
      return {TMarcaCelula::pendente, msgInformeAliquota};
    // A typed rate can equal the table's here, although escreve drops such a rate, because the
    // table's figure may change after the typing. It then gets no mark, yet remains typed.
    if (celula.digitada && figura && celula.valor && *celula.valor != *figura)
      return {TMarcaCelula::difereDaTabela,
              QStringLiteral("Difere da tabela (%1)").arg(formataValor(*figura, coluna, separador_))};
  }
  return {};
}

QVariant TModeloItens::data(const QModelIndex& indice, int papel) const {
  if (!indice.isValid() || indice.row() >= rowCount() || indice.column() >= quantidadeColunasItens)
    return {};
  confereSeparador();
  const int linha = indice.row();
  const int coluna = indice.column();
  switch (papel) {
  case Qt::DisplayRole:
    return textoMostrado(linha, coluna);
  case Qt::EditRole: {
    const TCelula& celula = linhas_[static_cast<std::size_t>(linha)].celulas[static_cast<std::size_t>(coluna)];
    // The origin goes out as an int, from which the delegate picks the list entry; one that could
    // not be read goes as its text.
    if (coluna == colOrigem && celula.valor)
      return static_cast<int>(*celula.valor);
    return textoMostrado(linha, coluna);
  }
  case Qt::TextAlignmentRole:
    return coluna >= colProdutos ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
  // The marks, reasons, icons and colours all come from estado, so they agree for a given cell.
  case papelMarca:
    return static_cast<int>(estado(linha, coluna).marca);
  case papelMotivo:
    return estado(linha, coluna).motivo;
  case Qt::ToolTipRole: {
    const TEstado e = estado(linha, coluna);
    if (!e.motivo.isEmpty())
      return e.motivo;
    // the long official texts and descriptions do not fit the column: whole on hovering
    if (coluna == colOrigem || coluna == colDescricao)
      return textoMostrado(linha, coluna);
    return {};
  }
  case Qt::DecorationRole:
    return iconeMarca(estado(linha, coluna).marca);
  case Qt::BackgroundRole:
    return fundoMarca(estado(linha, coluna).marca);
  case Qt::ForegroundRole:
    return textoMarca(estado(linha, coluna).marca);
  case Qt::FontRole:
    if (colunaRateada(coluna)) {
      QFont fonte;
      fonte.setItalic(true);
      return fonte;
    }
    return {};
  case Qt::AccessibleTextRole: {
    const QString mostrado = textoMostrado(linha, coluna);
    QString texto =
        tituloColuna(coluna) + QStringLiteral(": ") + (mostrado.isEmpty() ? QStringLiteral("vazio") : mostrado);
    if (const TEstado e = estado(linha, coluna); !e.motivo.isEmpty())
      texto += QStringLiteral(". ") + e.motivo;
    return texto;
  }
  case Qt::AccessibleDescriptionRole:
    return estado(linha, coluna).motivo;
  default:
    return {};
  }
}

bool TModeloItens::setData(const QModelIndex& indice, const QVariant& valor, int papel) {
  // flags withholds ItemIsEditable from apportioned columns, so a write to them is refused here as
  // well.
  if (papel != Qt::EditRole || !indice.isValid() || !(flags(indice) & Qt::ItemIsEditable))
    return false;
  confereSeparador();
  const int coluna = indice.column();
  TCelula& celula = linhas_[static_cast<std::size_t>(indice.row())].celulas[static_cast<std::size_t>(coluna)];
  // The origin's list sends its index as an int; its digits then pass through leOrigem like typed
  // text.
  const QString texto =
      coluna == colOrigem && valor.typeId() == QMetaType::Int ? QString::number(valor.toInt()) : valor.toString();
  if (escreve(celula, coluna, texto)) {
    emit dataChanged(indice, indice);
    emit itensAlterados();
  }
  // An edit that changes nothing is still accepted, though no signal goes out for it.
  return true;
}

Qt::ItemFlags TModeloItens::flags(const QModelIndex& indice) const {
  if (!indice.isValid())
    return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  if (!colunaRateada(indice.column()))
    f |= Qt::ItemIsEditable;
  return f;
}

QVariant TModeloItens::headerData(int secao, Qt::Orientation orientacao, int papel) const {
  if (orientacao == Qt::Horizontal && (papel == Qt::DisplayRole || papel == Qt::AccessibleTextRole))
    return tituloColuna(secao);
  if (orientacao == Qt::Vertical && papel == Qt::AccessibleTextRole)
    return QStringLiteral("Item %1").arg(secao + 1);
  return QAbstractTableModel::headerData(secao, orientacao, papel);
}

bool TModeloItens::insereLinha(int posicao) {
  if (rowCount() >= maximoItens)
    return false;
  // A position equal to rowCount() appends, and one outside the range goes to the nearest end.
  posicao = std::clamp(posicao, 0, rowCount());
  beginInsertRows({}, posicao, posicao);
  linhas_.insert(linhas_.begin() + posicao, linhaNova());
  endInsertRows();
  // Sent after endInsertRows, so a listener that calls itens already finds the new row.
  emit itensAlterados();
  return true;
}

bool TModeloItens::duplicaLinha(int linha) {
  if (rowCount() >= maximoItens || linha < 0 || linha >= rowCount())
    return false;
  // The copy takes texts, values, reading errors and typed rates. Its marks are cleared because
  // marcasCalculo_ has not counted them.
  TLinha copia = linhas_[static_cast<std::size_t>(linha)];
  for (TCelula& celula : copia.celulas)
    celula.marcaCalculo.clear(); // the calculation marks the copy anew
  beginInsertRows({}, linha + 1, linha + 1);
  linhas_.insert(linhas_.begin() + linha + 1, std::move(copia));
  endInsertRows();
  emit itensAlterados();
  return true;
}

void TModeloItens::removeLinha(int linha) {
  if (linha < 0 || linha >= rowCount())
    return;
  // The row's marks go with it, so they leave the count that limpaMarcasDoCalculo consults.
  for (const TCelula& celula : linhas_[static_cast<std::size_t>(linha)].celulas)
    if (!celula.marcaCalculo.isEmpty())
      --marcasCalculo_;
  // The only row is emptied instead of removed. The number of rows then stays the same, which is
  // why this branch sends dataChanged and not a removal.
  if (rowCount() == 1) {
    linhas_[0] = linhaNova();
    emit dataChanged(index(0, 0), index(0, quantidadeColunasItens - 1));
  } else {
    beginRemoveRows({}, linha, linha);
    linhas_.erase(linhas_.begin() + linha);
    endRemoveRows();
  }
  emit itensAlterados();
}

bool TModeloItens::linhaTemValores(int linha) const {
  if (linha < 0 || linha >= rowCount())
    return false;
  const TLinha& l = linhas_[static_cast<std::size_t>(linha)];
  for (int coluna = 0; coluna < quantidadeColunasItens; ++coluna) {
    const TCelula& celula = l.celulas[static_cast<std::size_t>(coluna)];
    // A rate that follows the table does not count as filled in, since nobody typed it; a text
    // that could not be read does count.
    if (colunaPercentual(coluna) ? celula.digitada : !celula.texto.isEmpty())
      return true;
  }
  // Origin 0 is the default and does not count. One that could not be read has already been found
  // by its text in the loop.
  return l.celulas[colOrigem].valor != 0;
}

bool TModeloItens::temValores() const {
  for (int linha = 0; linha < rowCount(); ++linha)
    if (linhaTemValores(linha))
      return true;
  return false;
}

void TModeloItens::avisaColuna(int coluna, int primeira, int ultima) {
  // The callers pass rowCount() - 1 as the last row; an empty range sends nothing.
  if (primeira <= ultima)
    emit dataChanged(index(primeira, coluna), index(ultima, coluna));
}

// Typed rates survive this call and at most change their mark, unlike in substituiAliquotasTabela.
void TModeloItens::defineAliquotasTabela(std::optional<TPercentual> interna, std::optional<TPercentual> fcp) {
  confereSeparador();
  if (interna == internaTabela_ && fcp == fcpTabela_)
    return;
  internaTabela_ = interna;
  fcpTabela_ = fcp;
  // Following cells and the marks of typed ones both depend on the figures: the two columns whole.
  avisaColuna(colInterna, 0, rowCount() - 1);
  avisaColuna(colFCP, 0, rowCount() - 1);
}

// Makes typed rates follow the new figures and returns how many rows, not cells, lost a rate that
// differed.
int TModeloItens::substituiAliquotasTabela(std::optional<TPercentual> interna, std::optional<TPercentual> fcp) {
  confereSeparador();
  int substituidas = 0;
  for (TLinha& linha : linhas_) {
    bool perdeu = false;
    for (int coluna : {colInterna, colFCP}) {
      TCelula& celula = linha.celulas[static_cast<std::size_t>(coluna)];
      const std::optional<TPercentual>& nova = coluna == colInterna ? interna : fcp;
      // Where the new figure is absent the typed rate stays, as there is nothing to put in its
      // place.
      if (!celula.digitada || !nova)
        continue;
      // A typed 18% replaced by a table rate of 18% is dropped without being counted; a row that
      // loses both its rates counts once.
      perdeu = perdeu || celula.valor != nova;
      celula = TCelula{{}, {}, {}, false, celula.marcaCalculo};
    }
    if (perdeu)
      ++substituidas;
  }
  internaTabela_ = interna;
  fcpTabela_ = fcp;
  avisaColuna(colInterna, 0, rowCount() - 1);
  avisaColuna(colFCP, 0, rowCount() - 1);
  return substituidas;
}

bool TModeloItens::aliquotaDigitada(int linha, int coluna) const {
  return linha >= 0 && linha < rowCount() && colunaPercentual(coluna) &&
         linhas_[static_cast<std::size_t>(linha)].celulas[static_cast<std::size_t>(coluna)].digitada;
}

bool TModeloItens::voltaATabela(int linha, int coluna) {
  if (!aliquotaDigitada(linha, coluna))
    return false;
  TCelula& celula = linhas_[static_cast<std::size_t>(linha)].celulas[static_cast<std::size_t>(coluna)];
  // The cell shows the table's figure from now on, or turns empty and pending when the table has
  // none.
  celula = TCelula{{}, {}, {}, false, celula.marcaCalculo};
  emit dataChanged(index(linha, coluna), index(linha, coluna));
  emit itensAlterados();
  return true;
}

void TModeloItens::mostraRateio(int coluna, std::optional<std::vector<TCentavos>> partes) {
  if (!colunaDeRateio(coluna))
    return;
  confereSeparador();
  std::optional<std::vector<TCentavos>>& atual = rateios_[static_cast<std::size_t>(coluna)];
  if (atual == partes)
    return;
  // An empty optional gives the column back to the cells' own values, which were kept meanwhile,
  // and makes it editable again.
  atual = std::move(partes);
  avisaColuna(coluna, 0, rowCount() - 1);
}

void TModeloItens::marcaCelula(int linha, int coluna, const QString& motivo) {
  if (linha < 0 || linha >= rowCount() || coluna < 0 || coluna >= quantidadeColunasItens)
    return;
  QString& marca = linhas_[static_cast<std::size_t>(linha)].celulas[static_cast<std::size_t>(coluna)].marcaCalculo;
  if (marca == motivo)
    return;
  // From no mark to a reason the count changes by 1 - 0, from a reason to none by 0 - 1, and from
  // one reason to another by 0 - 0. An unchanged mark has already returned above.
  marcasCalculo_ += (marca.isEmpty() ? 1 : 0) - (motivo.isEmpty() ? 1 : 0);
  marca = motivo;
  emit dataChanged(index(linha, coluna), index(linha, coluna));
}

void TModeloItens::limpaMarcasDoCalculo() {
  // The count spares a walk over the whole table when no cell is marked.
  if (marcasCalculo_ == 0)
    return;
  for (int linha = 0; linha < rowCount(); ++linha)
    for (int coluna = 0; coluna < quantidadeColunasItens; ++coluna) {
      QString& marca = linhas_[static_cast<std::size_t>(linha)].celulas[static_cast<std::size_t>(coluna)].marcaCalculo;
      if (!marca.isEmpty()) {
        marca.clear();
        emit dataChanged(index(linha, coluna), index(linha, coluna));
      }
    }
  marcasCalculo_ = 0;
}

TModeloItens::TResultadoColagem TModeloItens::cola(int linha, int coluna, const QString& texto) {
  confereSeparador();
  TResultadoColagem resultado;
  const QList<QStringList> bloco = divideColagem(texto);
  if (bloco.isEmpty() || linha < 0 || coluna < 0 || coluna >= quantidadeColunasItens)
    return resultado;
  // A row past the end becomes the last one, so the paste starts on an existing row.
  linha = std::min(linha, rowCount() - 1);
  // With linha two below maximoItens and a block of five rows, cabem is 2 and the other 3 are
  // reported as beyond the limit.
  const int cabem = std::min<int>(static_cast<int>(bloco.size()), maximoItens - linha);
  resultado.linhasAlemDoLimite = static_cast<int>(bloco.size()) - cabem;
  if (linha + cabem > rowCount()) {
    // The missing rows are added in one go before any cell is written, so the reference destino is
    // not invalidated. With 3 rows, pasting 4 at index 2 adds the rows 2 + 1 to 2 + 4 - 1, that is
    // 3 to 5.
    beginInsertRows({}, rowCount(), linha + cabem - 1);
    while (rowCount() < linha + cabem)
      linhas_.push_back(linhaNova());
    endInsertRows();
  }
  int ultimaColuna = coluna;
  for (int i = 0; i < cabem; ++i) {
    const QStringList& celulas = bloco[i];
    TLinha& destino = linhas_[static_cast<std::size_t>(linha + i)];
    for (qsizetype j = 0; j < celulas.size(); ++j) {
      const int c = coluna + static_cast<int>(j);
      if (c >= quantidadeColunasItens) {
        resultado.colunasAlemDaUltima = true;
        break;
      }
      if (colunaRateada(c)) {
        // The pasted cell is skipped but still uses up its column, so the cells after it stay
        // aligned.
        resultado.colunaRateadaIgnorada = true;
        continue;
      }
      TCelula& celula = destino.celulas[static_cast<std::size_t>(c)];
      // a description may come with line breaks of its own (a quoted cell): one line here
      escreve(celula, c, c == colDescricao ? QString(celulas[j]).replace(u'\n', u' ') : celulas[j]);
      // Asked of the cell itself and not of escreve's result: pasting the same bad text again
      // changes nothing but is still counted.
      if (!celula.erro.isEmpty())
        ++resultado.celulasInvalidas;
      ultimaColuna = std::max(ultimaColuna, c);
    }
  }
  // One signal covers the rectangle from the starting cell to the rightmost column written,
  // instead of one for each cell.
  emit dataChanged(index(linha, coluna), index(linha + cabem - 1, ultimaColuna));
  emit itensAlterados();
  return resultado;
}

// Returns one entry for each row, in order, so an index in the result is also a row number. The
// item inside is filled only when all its figures could be obtained.
std::vector<TItemLido> TModeloItens::itens() const {
  confereSeparador();
  std::vector<TItemLido> lidos;
  lidos.reserve(linhas_.size());
  for (std::size_t i = 0; i < linhas_.size(); ++i) {
    const TLinha& linha = linhas_[i];
    TItemLido lido;
    lido.descricao = linha.celulas[colDescricao].texto;
    lido.temValores = linhaTemValores(static_cast<int>(i));
    TItemDetalhado item;
    bool le = true;
    // Gives the figure in force for a column, in the same order as textoMostrado: part, table
    // rate, own value. It also turns le false when a figure is missing, so le is settled only
    // after all the calls below.
    const auto valor = [&](int coluna) -> std::int64_t {
      const TCelula& celula = linha.celulas[static_cast<std::size_t>(coluna)];
      if (colunaRateada(coluna)) {
        const std::vector<TCentavos>& partes = *rateios_[static_cast<std::size_t>(coluna)];
        // A row without a part counts as 0 and does not keep the item from being read.
        return i < partes.size() ? partes[i] : 0;
      }
      if (colunaPercentual(coluna) && !celula.digitada) {
        const std::optional<TPercentual> figura = figuraTabela(coluna);
        le = le && figura.has_value();
        return figura.value_or(0);
      }
      // An empty money cell means 0, except for the products, which are required. The origin is
      // left out of this test because its text is empty precisely when its code was read.
      if (celula.texto.isEmpty() && coluna != colOrigem) {
        le = le && coluna != colProdutos;
        return 0;
      }
      le = le && celula.valor.has_value();
      return celula.valor.value_or(0);
    };
    item.origem = static_cast<int>(valor(colOrigem));
    item.produtos = valor(colProdutos);
    item.ipi = valor(colIPI);
    item.frete = valor(colFrete);
    item.seguro = valor(colSeguro);
    item.outras = valor(colOutras);
    item.desconto = valor(colDesconto);
    item.pICMSUFDest = valor(colInterna);
    item.pFCPUFDest = valor(colFCP);
    if (le)
      lido.item = item;
    lidos.push_back(std::move(lido));
  }
  return lidos;
}
