// Every dialog of the calculator's windows that names a file (the notes to check or to open, a zip's entry, where to
// save a report) goes through here, so that tests answer them in advance and never see a real one.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

// Notes to check: several .xml and .zip files. Empty when the user cancels.
QStringList escolheArquivosNotas(QWidget* dono);
// A folder of notes (its subfolders too). Empty when the user cancels.
QString escolhePastaNotas(QWidget* dono);
// Where to save a CSV report, starting from sugerido. Empty when the user cancels.
QString escolheArquivoRelatorio(QWidget* dono, const QString& titulo, const QString& sugerido);
// "Abrir NF-e…": the note (an .xml, or a zip of notes) to open; nullopt when the user cancels.
std::optional<QString> pedeArquivoNota(QWidget* dono);
// The note to open among a zip's .xml entries; nullopt when the user cancels.
std::optional<QString> pedeEntradaZip(QWidget* dono, const QStringList& nomes);

// Test seam: once active, no dialog is shown; each one is recorded and answered at once with the next queued answer
// (cancelled when none is queued).
namespace dialogosDeTeste {
enum class TTipoDialogo { arquivos, pasta, salvar, nota, entradaZip };
struct TDialogoVisto {
  TTipoDialogo tipo;
  QString titulo;
  QString sugerido; // the name offered by a save dialog; a zip's entries, joined by ", "
  bool operator==(const TDialogoVisto&) const = default;
};
void ativa();
// The paths chosen (one for a folder, a save dialog, a note or a zip's entry; none for a cancel).
void enfileira(const QStringList& resposta);
QList<TDialogoVisto> vistos();
void limpa();
} // namespace dialogosDeTeste
