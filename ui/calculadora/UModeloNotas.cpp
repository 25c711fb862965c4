/*
 * Holds the list's rows and answers for each cell its text, tooltip and alignment, and for two
 * rows which comes first. Batches go in at the end through acrescenta and rows leave only all
 * together through limpa, so a row keeps its number until the list is cleared. Dates and amounts
 * stay as numbers in the rows and become text only when shown; vemAntes compares the stored
 * values, not the formatted texts.
 */
#include "UModeloNotas.h"

#include <QDate>

#include "UValorDecimal.h"

namespace {

QString textoValor(const std::optional<std::int64_t>& valor) {
  // No value gives a blank cell, which keeps a note without the sum apart from one whose sum is
  // zero.
  return valor ? QString::fromStdString(nota::formataValorAgrupado(*valor, ',')) : QString();
}

QString textoData(std::int32_t data) {
  if (data == 0)
    return {};
  // 20260305 % 100 is 5, 20260305 / 100 % 100 is 3 and 20260305 / 10000 is 2026: with the zeros
  // filled in, "05/03/2026".
  return QStringLiteral("%1/%2/%3")
      .arg(data % 100, 2, 10, QLatin1Char('0'))
      .arg(data / 100 % 100, 2, 10, QLatin1Char('0'))
      .arg(data / 10000, 4, 10, QLatin1Char('0'));
}

// Outside text (file names, the files' own values) is never markup, not even in a tooltip.
QString dicaSimples(const QString& texto) {
  // Wrapping an empty text would make it non-empty, and the view would open a blank tooltip.
  if (texto.isEmpty())
    return {};
  // Escaping has to come before the line breaks are put in, or the breaks would be escaped as well
  // and show as text.
  return QStringLiteral("<p style=\"white-space:pre\">") +
         texto.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")) + QStringLiteral("</p>");
}

// nNF is a whole number of up to nine digits; anything else sorts after the numbers, as text.
std::optional<qlonglong> numeroDaNota(const QString& texto) {
  bool ok = false;
  const qlonglong n = texto.toLongLong(&ok);
  return ok ? std::optional<qlonglong>(n) : std::nullopt;
}

template <typename T> bool menorOpcional(const std::optional<T>& a, const std::optional<T>& b) {
  // An empty value comes before a filled one. Two empty ones give false both ways, so they count
  // as equal, as a sort needs.
  if (!a || !b)
    return !a && b;
  return *a < *b;
}

} // namespace

int TModeloNotas::rowCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int TModeloNotas::columnCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : totalColunas;
}

QVariant TModeloNotas::data(const QModelIndex& indice, int papel) const {
  // linha does not check its index, so the row is checked here first.
  if (!indice.isValid() || indice.row() >= rowCount())
    return {};
  const TLinhaNota& l = linha(indice.row());
  switch (papel) {
  case Qt::DisplayRole:
    switch (indice.column()) {
    case colSituacao:
      return textoSituacao(l.situacao);
    case colArquivo:
      return l.descricao();
    case colNumero:
      return l.numero;
    case colEmissao:
      return textoData(l.data);
    case colUFEmitente:
      return l.ufEmitente;
    case colUFDestino:
      return l.ufDestino;
    case colItens:
      // -1 marks an input without a note and is left blank; a count of 0 would be shown.
      return l.itens < 0 ? QString() : QString::number(l.itens);
    case colDifalNota:
      return textoValor(l.difalNota);
    case colDifalLei:
      return textoValor(l.difalLei);
    case colFcpNota:
      return textoValor(l.fcpNota);
    case colFcpLei:
      return textoValor(l.fcpLei);
    default:
      return {};
    }
  case Qt::ToolTipRole:
    // The cell shows only the part below the folder chosen, so its tooltip gives the whole path,
    // followed by the detail. The other columns give the detail alone.
    if (indice.column() == colArquivo) {
      QString dica = l.arquivo();
      if (!l.entradaZip.isEmpty())
        dica += QStringLiteral(" › ") + l.entradaZip;
      if (!l.detalhe.isEmpty())
        dica += u'\n' + l.detalhe;
      return dicaSimples(dica);
    }
    return dicaSimples(l.detalhe);
  case Qt::TextAlignmentRole:
    // The amounts are the last columns of TColuna, so one comparison covers them; a column added
    // after them would be aligned to the right too.
    if (indice.column() == colNumero || indice.column() == colItens || indice.column() >= colDifalNota)
      return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (indice.column() == colUFEmitente || indice.column() == colUFDestino)
      return QVariant::fromValue(Qt::AlignHCenter | Qt::AlignVCenter);
    return {};
  default:
    return {};
  }
}

QVariant TModeloNotas::headerData(int secao, Qt::Orientation orientacao, int papel) const {
  if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
    return QAbstractTableModel::headerData(secao, orientacao, papel);
  // In the order of TColuna, which the section number indexes.
  static const QStringList titulos{
      QStringLiteral("Situação"),    QStringLiteral("Arquivo"),       QStringLiteral("Número"),
      QStringLiteral("Emissão"),     QStringLiteral("UF emit."),      QStringLiteral("UF dest."),
      QStringLiteral("Itens"),       QStringLiteral("DIFAL na nota"), QStringLiteral("DIFAL pela lei"),
      QStringLiteral("FCP na nota"), QStringLiteral("FCP pela lei")};
  return secao >= 0 && secao < titulos.size() ? titulos.at(secao) : QVariant();
}

void TModeloNotas::acrescenta(std::vector<TLinhaNota>&& linhas) {
  // beginInsertRows takes the first and last row, both included, so an empty batch would put the
  // last before the first.
  if (linhas.empty())
    return;
  const int primeira = rowCount();
  // Three rows added to ten are announced as rows 10 to 12. The notice has to come before the
  // vector changes.
  beginInsertRows({}, primeira, primeira + static_cast<int>(linhas.size()) - 1);
  // The rows' texts are moved, not copied, so the caller's batch should not be read afterwards.
  linhas_.insert(linhas_.end(), std::make_move_iterator(linhas.begin()), std::make_move_iterator(linhas.end()));
  endInsertRows();
}

void TModeloNotas::limpa() {
  beginResetModel();
  // clear() would keep the vector's capacity; the swap gives back the memory of a large run.
  std::vector<TLinhaNota>().swap(linhas_);
  endResetModel();
}

// A strict order, as a sort needs: rows equal in the column give false both ways. Both numbers
// must be rows that exist, since linha does not check them.
bool TModeloNotas::vemAntes(int a, int b, int coluna) const {
  const TLinhaNota& x = linha(a);
  const TLinhaNota& y = linha(b);
  switch (coluna) {
  case colSituacao:
    // In the order the enumeration declares them, from semAchados to evento, not by the alphabet.
    return x.situacao < y.situacao;
  case colArquivo: {
    // By the folder shown, then the name, then the zip entry: no text is made for the comparison.
    if (const int c = QStringView(x.pasta)
                          .mid(x.inicioMostrado)
                          .compare(QStringView(y.pasta).mid(y.inicioMostrado), Qt::CaseInsensitive))
      return c < 0;
    if (const int c = x.nome.compare(y.nome, Qt::CaseInsensitive))
      return c < 0;
    return x.entradaZip.compare(y.entradaZip, Qt::CaseInsensitive) < 0;
  }
  case colNumero: {
    // Empty cells come first, then numbers by value, then other text. "9" comes before "10", which
    // a comparison as text would turn round.
    if (x.numero.isEmpty() || y.numero.isEmpty())
      return x.numero.isEmpty() && !y.numero.isEmpty();
    const auto nx = numeroDaNota(x.numero), ny = numeroDaNota(y.numero);
    if (nx && ny)
      return *nx < *ny;
    if (nx || ny)
      return nx.has_value(); // numbers before other text
    return x.numero < y.numero;
  }
  case colEmissao:
    // The packed date puts the year first, so comparing the numbers compares the dates; rows
    // without a date hold 0 and come first.
    return x.data < y.data;
  case colUFEmitente:
    return x.ufEmitente < y.ufEmitente;
  case colUFDestino:
    return x.ufDestino < y.ufDestino;
  case colItens:
    // Rows without a note hold -1 and so come before a note with any count of items.
    return x.itens < y.itens;
  case colDifalNota:
    return menorOpcional(x.difalNota, y.difalNota);
  case colDifalLei:
    return menorOpcional(x.difalLei, y.difalLei);
  case colFcpNota:
    return menorOpcional(x.fcpNota, y.fcpNota);
  case colFcpLei:
    return menorOpcional(x.fcpLei, y.fcpLei);
  default:
    return false;
  }
}
