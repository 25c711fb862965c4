// Every modal box of the program (message box, error box, password prompt) goes through here,
// so that tests can answer them in advance and fail on a box they did not expect.
#pragma once

#include <QList>
#include <QString>
#include <optional>

// The application's title: caption of every box (set by start-up, like the application object's title).
void defineTituloAplicacao(const QString& titulo);
QString tituloAplicacao();

// Modal box: the application title, the text, OK. Returns when the user closes it.
void mostraMensagem(const QString& texto);
// The application's error box: title, error icon, textoCaixaErro(mensagem), OK.
void mostraErro(const QString& mensagem);
// The message with a full stop added when its last character's code is above that of ".".
QString textoCaixaErro(const QString& mensagem);
// How many message and error boxes have been shown so far, recorded ones too: a window compares the count before and
// after a handler to know whether it answered the user with a box. (The password prompt is the engine's question in
// the middle of a request that goes on, and is not counted.)
int caixasMostradas();
// The table engine's password prompt; nullopt when the user cancels.
std::optional<QString> pedeSenha(const QString& nomeTabela);
// A yes/no question: the application title, the text, "Sim" and "Não" (the default, so that Enter never throws
// anything away). True for Sim. Counted like the message boxes.
bool perguntaSimNao(const QString& texto);

// Test seam: once active, no box is shown; each one is recorded and answered at once
// (OK for messages and errors, the next queued answer for a password prompt or a question; Cancel or Não when none
// is queued).
namespace caixasDeTeste {
enum class TTipoCaixa { mensagem, erro, senha, pergunta };
struct TCaixaVista {
  TTipoCaixa tipo;
  QString texto; // the text shown (for an error, after the full-stop rule; for a prompt, the table name)
  bool operator==(const TCaixaVista&) const = default;
};
void ativa();
void enfileiraSenha(std::optional<QString> resposta);
void enfileiraResposta(bool sim);
QList<TCaixaVista> vistas();
void limpa();
} // namespace caixasDeTeste
