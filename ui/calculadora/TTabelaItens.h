// The items of the calculator's note, typed like a spreadsheet: one row per item (up to the NF-e's 990), rows added,
// duplicated and removed by buttons and keys, blocks pasted from a spreadsheet, rates that follow the destination's
// table unless typed, note-level amounts shown spread over the items. The window embeds it and reads the items back.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

#include "TModeloItens.h"

class QAction;
class QLabel;
class QPushButton;
class QTableView;
class TVisaoItens;

class TTabelaItens : public QWidget {
  Q_OBJECT
public:
  explicit TTabelaItens(QWidget* parent = nullptr);

  // The table's figures for a new issue date: rates the user typed stay.
  void defineAliquotasTabela(std::optional<TPercentual> interna, std::optional<TPercentual> fcp);
  // The table's figures for a new destination: they replace every rate, typed ones too. Returns how many items had
  // a typed rate replaced (for "As alíquotas digitadas em N itens foram substituídas pelas da tabela.").
  int substituiAliquotasTabela(std::optional<TPercentual> interna, std::optional<TPercentual> fcp);
  // colFrete, colSeguro, colOutras or colDesconto shown as the parts of a note-level amount (read-only), or typed
  // per item again with nullopt. Parts fewer than the rows (a spread refused: none) leave the rest blank.
  void mostraRateio(int coluna, std::optional<std::vector<TCentavos>> partes);
  // A refusal the calculation found, marked on the cell concerned until limpaMarcasDoCalculo.
  void marcaCelula(int linha, int coluna, const QString& motivo);
  void limpaMarcasDoCalculo();

  std::vector<TItemLido> itens() const { return modelo_->itens(); }
  bool temValores() const { return modelo_->temValores(); }
  int quantidadeItens() const { return modelo_->rowCount(); }
  int linhaSelecionada() const;
  void selecionaCelula(int linha, int coluna);

  // The parts the window may place or hide: the grid, the bar of the three row buttons, the status line.
  QTableView* tabela() const;
  QWidget* barraBotoes() const { return barra_; }
  QLabel* rotuloAviso() const { return lblAviso_; }
  TModeloItens* modelo() const { return modelo_; }

  // The user's commands, each also a key on the grid: Insert, Ctrl+D, Delete, Ctrl+V, Ctrl+T.
  QAction* acaoAdicionar() const { return acaoAdicionar_; }
  QAction* acaoDuplicar() const { return acaoDuplicar_; }
  QAction* acaoRemover() const { return acaoRemover_; }
  QAction* acaoColar() const { return acaoColar_; }
  QAction* acaoUsarTabela() const { return acaoUsarTabela_; }

signals:
  // The user changed the items (cells, paste, rows); not emitted for what the window sets through the calls above.
  void itensAlterados();
  void linhaAtual(int linha);
  // A reason said once in the status line (the limit of items, what a paste could not read); "" when it goes.
  void aviso(const QString& texto);

private:
  void adicionaItem();
  void duplicaItem();
  void removeItem();
  void cola();
  void usaAliquotaDaTabela();
  void mostraMenu(const QPoint& ponto);
  void avisa(const QString& texto);
  void vaiPara(int linha, int coluna);

  TModeloItens* modelo_;
  TVisaoItens* tbl_;
  QWidget* barra_;
  QLabel* lblAviso_;
  QAction* acaoAdicionar_;
  QAction* acaoDuplicar_;
  QAction* acaoRemover_;
  QAction* acaoColar_;
  QAction* acaoUsarTabela_;
};
