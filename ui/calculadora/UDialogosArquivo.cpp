#include "UDialogosArquivo.h"

#include <QFileDialog>
#include <QQueue>

namespace {

struct TEstadoDialogos {
  bool teste = false;
  QQueue<QStringList> respostas;
  QList<dialogosDeTeste::TDialogoVisto> vistos;
};

TEstadoDialogos& estado() {
  static TEstadoDialogos e;
  return e;
}

QStringList respostaDeTeste(dialogosDeTeste::TTipoDialogo tipo, const QString& titulo, const QString& sugerido = {}) {
  estado().vistos.append({tipo, titulo, sugerido});
  return estado().respostas.isEmpty() ? QStringList() : estado().respostas.dequeue();
}

const QString tituloArquivos = QStringLiteral("Escolher notas a conferir");
const QString tituloPasta = QStringLiteral("Escolher a pasta das notas");

} // namespace

QStringList escolheArquivosNotas(QWidget* dono) {
  if (estado().teste)
    return respostaDeTeste(dialogosDeTeste::TTipoDialogo::arquivos, tituloArquivos);
  return QFileDialog::getOpenFileNames(dono, tituloArquivos, {},
                                       QStringLiteral("Notas e zips de notas (*.xml *.zip);;Todos os arquivos (*)"));
}

QString escolhePastaNotas(QWidget* dono) {
  if (estado().teste)
    return respostaDeTeste(dialogosDeTeste::TTipoDialogo::pasta, tituloPasta).value(0);
  return QFileDialog::getExistingDirectory(dono, tituloPasta);
}

QString escolheArquivoRelatorio(QWidget* dono, const QString& titulo, const QString& sugerido) {
  if (estado().teste)
    return respostaDeTeste(dialogosDeTeste::TTipoDialogo::salvar, titulo, sugerido).value(0);
  QFileDialog dialogo(dono, titulo, sugerido, QStringLiteral("Planilha CSV (*.csv)"));
  dialogo.setAcceptMode(QFileDialog::AcceptSave);
  dialogo.setFileMode(QFileDialog::AnyFile);
  dialogo.setDefaultSuffix(QStringLiteral("csv"));
  if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
    return {};
  return dialogo.selectedFiles().constFirst();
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

void limpa() {
  estado().respostas.clear();
  estado().vistos.clear();
}

} // namespace dialogosDeTeste
