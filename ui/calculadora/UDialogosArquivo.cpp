/*
 * Each function here asks for one kind of file name, either through a real Qt dialog or, in test
 * mode, through respostaDeTeste. Both routes give the caller the same kind of value, with a cancel
 * as an empty result or nullopt. Test mode, the queued answers and the record of dialogs live in
 * the single object returned by estado(). A test calls ativa and enfileira before the code that
 * asks, then reads vistos.
 */
#include "UDialogosArquivo.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QQueue>

namespace {

struct TEstadoDialogos {
  bool teste = false;
  QQueue<QStringList> respostas;
  QList<dialogosDeTeste::TDialogoVisto> vistos;
};

// Built on first use, so it does not depend on the order in which static objects of other files
// are initialised.
TEstadoDialogos& estado() {
  static TEstadoDialogos e;
  return e;
}

// The request is recorded even when no answer is queued. Answers leave in the order they were
// queued, whatever the dialog's type, so a test must queue them in the order the dialogs will come
// up.
QStringList respostaDeTeste(dialogosDeTeste::TTipoDialogo tipo, const QString& titulo, const QString& sugerido = {}) {
  estado().vistos.append({tipo, titulo, sugerido});
  return estado().respostas.isEmpty() ? QStringList() : estado().respostas.dequeue();
}

const QString tituloArquivos = QStringLiteral("Escolher notas a conferir");
const QString tituloPasta = QStringLiteral("Escolher a pasta das notas");
const QString tituloAbrir = QStringLiteral("Abrir NF-e");

// Only the first path counts; further ones in the same answer are ignored.
std::optional<QString> umaResposta(const QStringList& resposta) {
  if (resposta.isEmpty())
    return std::nullopt;
  return resposta.constFirst();
}

} // namespace

QStringList escolheArquivosNotas(QWidget* dono) {
  if (estado().teste)
    return respostaDeTeste(dialogosDeTeste::TTipoDialogo::arquivos, tituloArquivos);
  return QFileDialog::getOpenFileNames(dono, tituloArquivos, {},
                                       QStringLiteral("Notas e zips de notas (*.xml *.zip);;Todos os arquivos (*)"));
}

QString escolhePastaNotas(QWidget* dono) {
  // value(0) gives an empty QString for an empty list, so a queued cancel looks like a real one.
  if (estado().teste)
    return respostaDeTeste(dialogosDeTeste::TTipoDialogo::pasta, tituloPasta).value(0);
  return QFileDialog::getExistingDirectory(dono, tituloPasta);
}

QString escolheArquivoRelatorio(QWidget* dono, const QString& titulo, const QString& sugerido) {
  if (estado().teste)
    return respostaDeTeste(dialogosDeTeste::TTipoDialogo::salvar, titulo, sugerido).value(0);
  // A dialog object is used rather than a static call so that a default suffix can be set:
  // "relatorio" typed without an extension comes back as "relatorio.csv".
  QFileDialog dialogo(dono, titulo, sugerido, QStringLiteral("Planilha CSV (*.csv)"));
  dialogo.setAcceptMode(QFileDialog::AcceptSave);
  dialogo.setFileMode(QFileDialog::AnyFile);
  dialogo.setDefaultSuffix(QStringLiteral("csv"));
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
    return {};
  return dialogo.selectedFiles().constFirst();
}

std::optional<QString> pedeArquivoNota(QWidget* dono) {
  if (estado().teste)
    return umaResposta(respostaDeTeste(dialogosDeTeste::TTipoDialogo::nota, tituloAbrir));
  const QString arquivo = QFileDialog::getOpenFileName(dono, tituloAbrir, QString(),
                                                       QStringLiteral("NF-e (*.xml *.zip);;Todos os arquivos (*)"));
  if (arquivo.isEmpty())
    return std::nullopt;
  return arquivo;
}

std::optional<QString> pedeEntradaZip(QWidget* dono, const QStringList& nomes) {
  if (estado().teste)
    return umaResposta(
        respostaDeTeste(dialogosDeTeste::TTipoDialogo::entradaZip, tituloAbrir, nomes.join(QStringLiteral(", "))));
  // The flag tells a cancel from a choice; the returned text alone cannot be relied on for that.
  bool escolheu = false;
  const QString nome =
      QInputDialog::getItem(dono, tituloAbrir, QStringLiteral("O zip tem %1 notas. Qual abrir?").arg(nomes.size()),
                            nomes, 0, false, &escolheu);
  if (!escolheu)
    return std::nullopt;
  return nome;
}

namespace dialogosDeTeste {

void ativa() {
  estado().teste = true;
}

void enfileira(const QStringList& resposta) {
  estado().respostas.enqueue(resposta);
}

QList<TDialogoVisto> vistos() {
  return estado().vistos;
}

// Drops unused answers and the record, so one test does not affect the next; test mode itself
// stays on.
void limpa() {
  estado().respostas.clear();
  estado().vistos.clear();
}

} // namespace dialogosDeTeste
