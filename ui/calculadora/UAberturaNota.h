// "Abrir NF-e…" and a file dropped on the calculator: which file, which note of a zip, and the note read and checked
// through the checker's core. The two dialogs go through one seam that tests answer in advance, so that no test ever
// waits on a real one.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "UNotaAberta.h"
#include "UVigencias.h"

class QMimeData;
class QWidget;

// The file to open; nullopt when the user cancels.
std::optional<QString> pedeArquivoNota(QWidget* pai);
// The note to open among a zip's .xml entries; nullopt when the user cancels.
std::optional<QString> pedeEntradaZip(QWidget* pai, const QStringList& nomes);

// The note the file holds (a zip of several notes asks which); nullopt when the user gave up. A file that cannot be
// read gives a note not lida, with its reason: nothing here throws at the window.
std::optional<nfe::TNotaAberta> abreNotaDoArquivo(QWidget* pai, const QString& caminho,
                                                  const nfe::TTabelaVigencias& vigencias);
// "Abrir NF-e…": asks for the file, then as abreNotaDoArquivo.
std::optional<nfe::TNotaAberta> abreNotaPedida(QWidget* pai, const nfe::TTabelaVigencias& vigencias);

// The first local file among what is dragged over the window; nullopt when there is none (the drop is refused).
std::optional<QString> arquivoArrastado(const QMimeData& dados);

// What the window says of a note it could not open: "Não foi possível ler a nota: <motivo> (linha L, coluna C)."
QString textoNotaNaoAberta(const nfe::TNotaAberta& nota);

// Test seam: once active, no dialog is shown; each one is recorded and answered at once with the next queued answer
// (nullopt, as Cancel, when none is queued).
namespace dialogosNotaDeTeste {
void ativa();
void enfileira(std::optional<QString> resposta);
// The dialogs asked for, as "arquivo" and "zip: a.xml, b.xml".
QStringList vistos();
void limpa();
} // namespace dialogosNotaDeTeste
