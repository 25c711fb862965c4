// The items of the calculator's note as the user typed them: one row per item, each cell's text kept as typed and
// read once when it changes (so that the window's recalculation of 990 items only collects cached values), the
// rates that follow the destination's table, the spreads of note-level amounts and the marks of what does not read.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "UCalculoDetalhado.h"
#include "UNotaDetalhada.h"

// The columns, in the order they are shown and pasted.
enum TColunaItem : int {
  colDescricao,
  colOrigem,
  colProdutos,
  colIPI,
  colFrete,
  colSeguro,
  colOutras,
  colDesconto,
  colInterna,
  colFCP,
  quantidadeColunasItens
};

// The NF-e's limit of items in one note.
inline constexpr int maximoItens = 990;

// One row as the window reads it.
struct TItemLido {
  QString descricao;
  std::optional<TItemDetalhado> item; // nullopt when a cell does not read (that cell is marked)
  bool temValores = false;            // the user typed something in the row (table rates do not count)
};

// What a cell shows besides its text.
enum class TMarcaCelula {
  nenhuma,
  pendente,       // a required cell still empty: said, not an error
  invalida,       // does not read, or the window's calculation refused it
  difereDaTabela, // a rate typed over the table's figure
  rateada         // a note-level amount's part: computed, read-only
};

class TModeloItens : public QAbstractTableModel {
  Q_OBJECT
public:
  // Beyond the usual roles: the cell's mark (an int of TMarcaCelula) and its reason.
  enum { papelMarca = Qt::UserRole + 1, papelMotivo };

  explicit TModeloItens(QObject* parent = nullptr);

  int rowCount(const QModelIndex& pai = {}) const override;
  int columnCount(const QModelIndex& pai = {}) const override;
  QVariant data(const QModelIndex& indice, int papel = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& indice, const QVariant& valor, int papel = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& indice) const override;
  QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;

  // Rows. Adding fails at the limit; removing the only row left clears it instead.
  bool insereLinha(int posicao);
  bool duplicaLinha(int linha);
  void removeLinha(int linha);
  bool linhaTemValores(int linha) const;
  bool temValores() const;

  // The table's figures for the destination and date. Rows whose rate the user did not type follow them; typed
  // rates stay (and are marked where they differ).
  void defineAliquotasTabela(std::optional<TPercentual> interna, std::optional<TPercentual> fcp);
  // A new destination: its figures replace every rate, typed ones too (where it has a figure). Returns how many
  // rows had a typed rate that did not already read as the new figure.
  int substituiAliquotasTabela(std::optional<TPercentual> interna, std::optional<TPercentual> fcp);
  bool aliquotaDigitada(int linha, int coluna) const;
  // The cell's rate back to following the table; false when there was nothing to change.
  bool voltaATabela(int linha, int coluna);

  // A note-level amount spread over the items: the column shows the parts (one per row; rows past the end show
  // nothing) and takes no typing; nullopt gives the column back to the typed texts, kept meanwhile.
  void mostraRateio(int coluna, std::optional<std::vector<TCentavos>> partes);
  bool colunaRateada(int coluna) const;

  void marcaCelula(int linha, int coluna, const QString& motivo);
  void limpaMarcasDoCalculo();

  // A block of rows from a spreadsheet (tab between cells, LF or CR LF between rows) placed from the cell given
  // down and to the right, rows added as needed up to the limit. Each cell is read as if typed.
  struct TResultadoColagem {
    int celulasInvalidas = 0;
    int linhasAlemDoLimite = 0; // rows of the block that did not fit
    bool colunasAlemDaUltima = false;
    bool colunaRateadaIgnorada = false;
  };
  TResultadoColagem cola(int linha, int coluna, const QString& texto);

  std::vector<TItemLido> itens() const;

  static bool colunaMonetaria(int coluna) { return coluna >= colProdutos && coluna <= colDesconto; }
  static bool colunaPercentual(int coluna) { return coluna == colInterna || coluna == colFCP; }
  static bool colunaDeRateio(int coluna);
  static QString tituloColuna(int coluna);
  // "0 - Nacional, exceto..." as the origin cell shows it.
  static QString textoOrigemItem(int origem);

signals:
  // The user changed the items: a cell, a paste, rows added or removed, a rate back to the table. What the window
  // sets itself (the table's figures, the spreads, the marks) is not told back to it.
  void itensAlterados();

private:
  struct TCelula {
    QString texto;                     // as typed; rewritten formatted once it reads
    std::optional<std::int64_t> valor; // its reading: cents, ten-thousandths of a point or the origin code
    QString erro;                      // why it does not read
    bool digitada = false;             // a rate the user typed (else it follows the table)
    QString marcaCalculo;              // set by the window's calculation
  };
  struct TLinha {
    std::array<TCelula, quantidadeColunasItens> celulas;
  };
  struct TEstado {
    TMarcaCelula marca = TMarcaCelula::nenhuma;
    QString motivo;
  };

  TLinha linhaNova() const;
  // Reads text into the cell as the user's typing; false when nothing changed.
  bool escreve(TCelula& celula, int coluna, const QString& texto);
  std::optional<TPercentual> figuraTabela(int coluna) const;
  TEstado estado(int linha, int coluna) const;
  QString textoMostrado(int linha, int coluna) const;
  void confereSeparador() const;
  void avisaColuna(int coluna, int primeira, int ultima);

  mutable std::vector<TLinha> linhas_;
  std::optional<TPercentual> internaTabela_, fcpTabela_;
  std::array<std::optional<std::vector<TCentavos>>, quantidadeColunasItens> rateios_;
  int marcasCalculo_ = 0; // how many cells carry one, so that clearing none costs nothing
  mutable char separador_;
};
