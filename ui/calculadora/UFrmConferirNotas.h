// The detailed calculator's "Conferir notas…" window: a folder, files or zips of issued NF-e checked off the window's
// thread, each input listed with its situation and sums, the apuração by destination state and month below, and the
// console checker's two CSV reports to export. Its layout lives in UFrmConferirNotas.ui.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

namespace Ui {
class TfrmConferirNotas;
}
namespace nfe {
class TTabelaVigencias;
class TResumoConferencia;
} // namespace nfe
class QTimer;
class TConferenciaEmAndamento;
struct TColheita;
class TModeloNotas;
class TFiltroNotas;
class TModeloApuracao;

class TfrmConferirNotas : public QWidget {
  Q_OBJECT
public:
  // The dated rates are read here, once, from the executable's folder.
  explicit TfrmConferirNotas(QWidget* parent = nullptr);
  // A run under way is cancelled and its thread waited for.
  ~TfrmConferirNotas() override;

  // Checks these files, folders and zips (what the buttons and a drop do). Ignored while a run goes on.
  void confere(const QStringList& caminhos);
  bool emAndamento() const;
  // Threads for the next runs; 0 for every core.
  void defineTarefas(int tarefas) { tarefas_ = tarefas; }

signals:
  // The user asked to see this note (double click or Enter on its row): its file, and its entry when inside a zip
  // (empty for a plain file).
  void notaEscolhida(const QString& caminho, const QString& entradaZip);

protected:
  void closeEvent(QCloseEvent* evento) override;
  void dragEnterEvent(QDragEnterEvent* evento) override;
  void dropEvent(QDropEvent* evento) override;
  bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
  void leVigencias();
  void ligaSinais();
  void escolheArquivos();
  void escolhePasta();
  void cancela();
  void colhe();
  void termina(const TColheita& colheita);
  void mostraAndamento(const TColheita& colheita);
  void mostraContagem();
  void escolheLinha(const QModelIndex& indice);
  void exportaRelatorio();
  void exportaApuracao();
  // Asks where to save and writes bytes there whole, or says why not.
  void exporta(const QString& titulo, const QString& sugerido, const std::string& bytes);
  void atualizaBotoes();

  std::unique_ptr<Ui::TfrmConferirNotas> ui;
  std::shared_ptr<const nfe::TTabelaVigencias> vigencias_;
  std::unique_ptr<TConferenciaEmAndamento> conferencia_;
  // The last run that ended whole: what the exports write.
  std::unique_ptr<nfe::TResumoConferencia> resumo_;
  std::string csvAchados_;
  TModeloNotas* modelo_;
  TFiltroNotas* filtro_;
  TModeloApuracao* apuracao_;
  QTimer* relogio_;
  QString pastaRelatorios_; // where the save dialogs start
  int tarefas_ = 0;
};

// Opens the checker's window over dono (one per owner: a second call brings the open one forward) and returns it. The
// window goes when closed, or with its owner. aoEscolherNota, when given, is connected to notaEscolhida once, when
// the window is made.
TfrmConferirNotas*
abreConferirNotas(QWidget* dono,
                  const std::function<void(const QString& caminho, const QString& entradaZip)>& aoEscolherNota = {});
