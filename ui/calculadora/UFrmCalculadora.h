// The detailed DIFAL calculator's window: a whole note of up to 990 items, each with its NF-e group and the note's
// totals, recalculated at every change, with each value ready to copy. Its layout lives in UFrmCalculadora.ui (the
// rows of results are made from the core's table of fields); it shares no code path with the main window.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "TModeloItens.h"
#include "UCalculoDetalhado.h"
#include "ULeituraData.h"
#include "UNotaAberta.h"
#include "UNotaDetalhada.h"

namespace Ui {
class TfrmCalculadora;
}
class QLabel;
class QLineEdit;
class QPushButton;
class TListaAchados;
class QTimer;
class TCalendarioData;
class TLinhasResultado;
class TTabelaItens;
class TTabelasCalculadora;

class TfrmCalculadora : public QWidget {
  Q_OBJECT
public:
  explicit TfrmCalculadora(QWidget* parent = nullptr);
  ~TfrmCalculadora() override;

  // The selected item's results, of the chosen method (nullopt while nothing is shown).
  const std::optional<nota::TResultadoDetalhado>& resultado() const { return resultado_; }
  // The whole note as last calculated, of the chosen method (nullopt while something keeps it from being calculated).
  const std::optional<nota::TResultadoNota>& nota() const { return nota_; }
  TTabelaItens* tabelaItens() const { return tabela_; }
  // The text said briefly after a copy ("" once it has gone).
  QString avisoDeCopia() const;

  // The issued note shown, while the view is the opened note's (nullopt once anything is edited).
  const std::optional<nfe::TNotaAberta>& notaAberta() const { return notaAberta_; }
  // Opens the note in that file (an .xml, or a zip: entradaZip, or asked for when it holds several) in this window,
  // as "Abrir NF-e…", a drop and "Conferir notas…" do. What cannot be read is said in the message line.
  void abreArquivoNota(const QString& caminho, const QString& entradaZip = {});

protected:
  void keyPressEvent(QKeyEvent* evento) override;
  void changeEvent(QEvent* evento) override;
  void closeEvent(QCloseEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;
  void dragEnterEvent(QDragEnterEvent* evento) override;
  void dropEvent(QDropEvent* evento) override;

private:
  // A note-level amount typed once for the whole note, the note beside it, and the items' column it is spread over.
  struct TCampoNota {
    QLineEdit* edt;
    QLabel* lblErro;
    int coluna;
  };
  // A refusal of the calculation marked on an item's cell.
  struct TMarcaCalculo {
    int linha;
    int coluna;
    QString motivo;
    bool operator==(const TMarcaCalculo&) const = default;
  };

  void encaixaTabela();
  void montaBotoes();
  void montaResultados();
  void preencheListas();
  void ligaSinais();
  void ligaAtalhosDasColunas();
  void defineOrdemDeTabulacao();
  void destinoEscolhido();
  void dataDigitada();
  void dataEscolhida();
  void abreCalendario();
  void formataAoSair(QLineEdit* campo);
  bool temValores() const;

  void recalcula();
  std::optional<nota::TAcrescimosNota> leAcrescimos(char separador);
  void mostraRateios(const std::vector<TItemLido>& lidos, const nota::TResultadoNota* nota);
  void mostraRecusas(bool descontoDaNota);
  void mostraMarcas(std::vector<TMarcaCalculo> marcas);
  static void defineTexto(QLabel* rotulo, const QString& texto);
  void marca(QLineEdit* campo, QLabel* nota, const QString& motivo, bool invalido);
  static void marcaBorda(QLineEdit* campo, bool invalido);
  void mostraItem();
  void mostraTotais();
  void limpaResultados();
  void copia(const QString& texto, const QString& oQue);

  // The opened note (UFrmCalculadoraNota.cpp).
  void montaNotaAberta();
  void ligaSaidaDaNota();
  void pedeNota();
  bool podeSubstituirNota();
  void mostraNotaAberta(nfe::TNotaAberta aberta);
  void preencheItensDaNota(const nfe::TNotaAberta& aberta);
  void saiDaNotaAberta();
  void escolheAchado(int nItem, const QString& tag);
  const nfe::TItemAberto* itemAberto() const;
  nota::TMetodoBase metodoEscolhido() const;
  void mostraNaNota();
  void mostraColunaDaNota(bool mostra);
  void acrescentaMarcasDaNota(std::vector<TMarcaCalculo>& marcas) const;
  const nfe::TTabelaVigencias& vigenciasDaNota();

  // What does not read is said in red; a field only waiting to be filled is said in the usual colour.
  static const QColor corDeErro;

  std::unique_ptr<Ui::TfrmCalculadora> ui;
  std::unique_ptr<TTabelasCalculadora> tabelas_;
  TTabelaItens* tabela_ = nullptr;
  TCalendarioData* calendario_ = nullptr;
  TLinhasResultado* linhasItem_ = nullptr;   // the selected item's group, one row per field of nota::camposGrupo()
  TLinhasResultado* linhasTotais_ = nullptr; // the note's totals
  QList<QLineEdit*> notaInteira_;            // beside three totals: the whole note rounded at once
  int diferencaValor_ = 0;                   // rows of linhasItem_ after the group's fields
  int diferencaPercentual_ = 0;
  QTimer* temporizadorCopia_ = nullptr;
  QList<TCampoNota> camposNota_;

  std::optional<nota::TDataDigitada> data_;       // the issue date as typed, when it reads
  QString erroData_;                              // else why not
  std::optional<nota::TDataDigitada> dataTabela_; // the date the table's figures were looked up for
  std::optional<nota::TResultadoNota> nota_;
  std::optional<nota::TResultadoNota> notaPorFora_; // beside a por dentro note, to show how far apart they are
  std::optional<nota::TResultadoDetalhado> resultado_;
  QString mensagemNota_; // what keeps the note from being calculated, or its first refusal
  bool recalculando_ = false;
  // what the table was last told, so that only a change is told
  std::array<std::optional<std::vector<nota::TCentavos>>, 4> rateiosMostrados_;
  std::vector<TMarcaCalculo> marcasMostradas_;

  std::optional<nfe::TNotaAberta> notaAberta_;
  bool carregandoNota_ = false; // the window filling itself from a note: no edit of the user's
  bool avisoDeSaidaPendente_ = false;
  QPushButton* btnAbrirNota_ = nullptr;
  QPushButton* btnConferirNotas_ = nullptr;
  QPushButton* btnCopiarCorretos_ = nullptr;
  QLabel* lblCabecalhoNota_ = nullptr;
  QLabel* lblPelaLei_ = nullptr;
  QLabel* lblNaNota_ = nullptr;
  QList<QLineEdit*> naNota_;     // beside each field of the group: what the note carries
  QList<QLabel*> legendasGrupo_; // the captions they stand in for
  TListaAchados* lstAchados_ = nullptr;
};
