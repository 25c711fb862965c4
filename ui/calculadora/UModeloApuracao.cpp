/*
 * Keeps the apuração as rows of ready texts and amounts in cents, and formats the amounts when the
 * view asks for a cell. define can be called again with newer totals: it compares the new rows'
 * states and months with those held, and either resets the model or changes the figures in place.
 * The rows are copies, so the model does not hold on to the TApuracao it was given.
 */
#include "UModeloApuracao.h"

#include <algorithm>

#include "UApuracao.h"
#include "URelatorios.h"
#include "UTextoQt.h"
#include "UValorDecimal.h"

namespace {

// "AAAA-MM" as "MM/AAAA"; anything else as it is.
QString textoMes(const std::string& anoMes) {
  if (anoMes.size() == 7 && anoMes[4] == '-')
    return qs(anoMes.substr(5, 2) + "/" + anoMes.substr(0, 4));
  return qs(anoMes);
}

} // namespace

int TModeloApuracao::rowCount(const QModelIndex& pai) const {
  // A table's cells have no children, so a valid parent has to be answered with 0.
  return pai.isValid() ? 0 : static_cast<int>(linhas_.size());
}

int TModeloApuracao::columnCount(const QModelIndex& pai) const {
  return pai.isValid() ? 0 : totalColunas;
}

QVariant TModeloApuracao::data(const QModelIndex& indice, int papel) const {
  if (!indice.isValid() || indice.row() >= rowCount())
    return {};
  const TLinha& l = linhas_[static_cast<std::size_t>(indice.row())];
  if (papel == Qt::TextAlignmentRole)
    return indice.column() >= colNotas ? QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
  if (papel != Qt::DisplayRole)
    return {};
  switch (indice.column()) {
  case colUF:
    return l.uf;
  case colMes:
    return l.mes;
  case colNotas:
    return qs(nfe::textoContagem(static_cast<std::size_t>(l.notas)));
  // The six amounts are consecutive columns from colVICMSUFDestNota, so the distance from it is
  // the place in valores: colVICMSUFRemetLei is 8 - 3 = 5, the last. A column put between them
  // needs its place in valores too.
  default:
    return QString::fromStdString(
        nota::formataValorAgrupado(l.valores[static_cast<std::size_t>(indice.column() - colVICMSUFDestNota)], ','));
  }
}

QVariant TModeloApuracao::headerData(int secao, Qt::Orientation orientacao, int papel) const {
  if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
    return QAbstractTableModel::headerData(secao, orientacao, papel);
  // The titles follow the order of TColuna, since the section number is the place in this list.
  static const QStringList titulos{QStringLiteral("UF"),
                                   QStringLiteral("Mês"),
                                   QStringLiteral("Notas"),
                                   QStringLiteral("vICMSUFDest na nota"),
                                   QStringLiteral("vICMSUFDest pela lei"),
                                   QStringLiteral("vFCPUFDest na nota"),
                                   QStringLiteral("vFCPUFDest pela lei"),
                                   QStringLiteral("vICMSUFRemet na nota"),
                                   QStringLiteral("vICMSUFRemet pela lei")};
  return secao >= 0 && secao < titulos.size() ? titulos.at(secao) : QVariant();
}

void TModeloApuracao::define(const nfe::TApuracao& apuracao) {
  std::vector<TLinha> novas;
  for (const auto& [chave, linha] : apuracao.linhas()) {
    const nfe::TSomasDifal& e = linha.encontrado;
    const nfe::TSomasDifal& l = linha.esperado;
    // Note and law alternate, field by field, as the columns do; data finds each amount by its
    // position alone.
    novas.push_back({qs(chave.first),
                     textoMes(chave.second),
                     linha.notas,
                     {e.vICMSUFDest, l.vICMSUFDest, e.vFCPUFDest, l.vFCPUFDest, e.vICMSUFRemet, l.vICMSUFRemet}});
  }
  // The same states and months as before (a run under way): the figures change in place, and the view keeps its
  // selection and scroll.
  const bool mesmasLinhas =
      novas.size() == linhas_.size() && std::equal(novas.begin(), novas.end(), linhas_.begin(),
                                                   [](auto& a, auto& b) { return a.uf == b.uf && a.mes == b.mes; });
  if (!mesmasLinhas) {
    // Rows may have appeared, gone or moved, so the view is told to forget all it knew of them.
    beginResetModel();
    linhas_ = std::move(novas);
    endResetModel();
    return;
  }
  linhas_ = std::move(novas);
  // Two empty tables also count as the same rows, and there the last row would be -1. The state
  // and month have not changed, so the notice starts at colNotas.
  if (!linhas_.empty())
    emit dataChanged(index(0, colNotas), index(rowCount() - 1, totalColunas - 1), {Qt::DisplayRole});
}

void TModeloApuracao::limpa() {
  beginResetModel();
  linhas_.clear();
  endResetModel();
}
