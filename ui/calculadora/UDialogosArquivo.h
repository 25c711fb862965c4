// Every file dialog of the checker's window goes through here, so that tests answer them in advance and never see a
// real one.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// Notes to check: several .xml and .zip files. Empty when the user cancels.
QStringList escolheArquivosNotas(QWidget* dono);
// A folder of notes (its subfolders too). Empty when the user cancels.
QString escolhePastaNotas(QWidget* dono);
// Where to save a CSV report, starting from sugerido. Empty when the user cancels.
QString escolheArquivoRelatorio(QWidget* dono, const QString& titulo, const QString& sugerido);

// Test seam: once active, no dialog is shown; each one is recorded and answered at once with the next queued answer
// (cancelled when none is queued).
namespace dialogosDeTeste {
enum class TTipoDialogo { arquivos, pasta, salvar };
struct TDialogoVisto {
  TTipoDialogo tipo;
  QString titulo;
  QString sugerido; // the name offered by a save dialog
  bool operator==(const TDialogoVisto&) const = default;
};
void ativa();
// The paths chosen (one for a folder or a save dialog; none for a cancel).
void enfileira(const QStringList& resposta);
QList<TDialogoVisto> vistos();
void limpa();
} // namespace dialogosDeTeste
