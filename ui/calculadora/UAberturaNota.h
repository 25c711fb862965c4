// "Abrir NF-e…" and a file dropped on the calculator: which file, which note of a zip, and the note read and checked
// through the checker's core. Its two dialogs are the calculator's file dialogs (UDialogosArquivo.h), which tests
// answer in advance.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "UNotaAberta.h"
#include "UVigencias.h"

class QMimeData;
class QWidget;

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
