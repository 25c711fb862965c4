#include "Caixas.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QQueue>
#include <cstdio>

namespace {
struct TEstadoCaixas {
  QString titulo;
  bool teste = false;
  QQueue<std::optional<QString>> senhas;
  QQueue<bool> respostas;
  QList<caixasDeTeste::TCaixaVista> vistas;
  int mostradas = 0;
};

TEstadoCaixas& estado() {
  static TEstadoCaixas e;
  return e;
}

// Boxes need the widget application; without one (a tool, a unit test) the text goes to stderr instead.
bool temAplicacaoGrafica() {
  return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void caixaSemJanela(const QString& texto) {
  std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
}

void mostraCaixa(QMessageBox::Icon icone, const QString& texto) {
  QMessageBox caixa(icone, estado().titulo, texto, QMessageBox::Ok, QApplication::activeWindow());
  caixa.setTextFormat(Qt::PlainText); // outside text (file names, values typed) is never markup
  caixa.setDefaultButton(QMessageBox::Ok);
  caixa.exec();
}
} // namespace

void defineTituloAplicacao(const QString& titulo) {
  estado().titulo = titulo;
}

QString tituloAplicacao() {
  return estado().titulo;
}

void mostraMensagem(const QString& texto) {
  ++estado().mostradas;
  if (estado().teste) {
    estado().vistas.append({caixasDeTeste::TTipoCaixa::mensagem, texto});
    return;
  }
  if (!temAplicacaoGrafica())
    return caixaSemJanela(texto);
  mostraCaixa(QMessageBox::NoIcon, texto);
}

QString textoCaixaErro(const QString& mensagem) {
  if (!mensagem.isEmpty() && mensagem.back().unicode() > u'.')
    return mensagem + u'.';
  return mensagem;
}

void mostraErro(const QString& mensagem) {
  ++estado().mostradas;
  const QString texto = textoCaixaErro(mensagem);
  if (estado().teste) {
    estado().vistas.append({caixasDeTeste::TTipoCaixa::erro, texto});
    return;
  }
  if (!temAplicacaoGrafica())
    return caixaSemJanela(texto);
  mostraCaixa(QMessageBox::Critical, texto);
}

int caixasMostradas() {
  return estado().mostradas;
}

std::optional<QString> pedeSenha(const QString& nomeTabela) {
  if (estado().teste) {
    estado().vistas.append({caixasDeTeste::TTipoCaixa::senha, nomeTabela});
    return estado().senhas.isEmpty() ? std::nullopt : estado().senhas.dequeue();
  }
  if (!temAplicacaoGrafica())
    return std::nullopt;

  QInputDialog dialogo(QApplication::activeWindow());
  dialogo.setWindowTitle(QStringLiteral("Senha da tabela"));
  dialogo.setLabelText(QStringLiteral("A tabela \"%1\" está protegida por senha.\nDigite a senha:").arg(nomeTabela));
  dialogo.setInputMode(QInputDialog::TextInput);
  dialogo.setTextEchoMode(QLineEdit::Password);
  dialogo.setOkButtonText(QStringLiteral("OK"));
  dialogo.setCancelButtonText(QStringLiteral("Cancelar"));
  dialogo.setWindowModality(Qt::ApplicationModal);
  if (dialogo.exec() != QDialog::Accepted)
    return std::nullopt;
  return dialogo.textValue();
}

bool perguntaSimNao(const QString& texto) {
  ++estado().mostradas;
  if (estado().teste) {
    estado().vistas.append({caixasDeTeste::TTipoCaixa::pergunta, texto});
    return estado().respostas.isEmpty() ? false : estado().respostas.dequeue();
  }
  if (!temAplicacaoGrafica()) {
    caixaSemJanela(texto);
    return false;
  }
  QMessageBox caixa(QMessageBox::Question, estado().titulo, texto, QMessageBox::NoButton, QApplication::activeWindow());
  caixa.setTextFormat(Qt::PlainText);
  QPushButton* sim = caixa.addButton(QStringLiteral("Sim"), QMessageBox::YesRole);
  QPushButton* nao = caixa.addButton(QStringLiteral("Não"), QMessageBox::NoRole);
  caixa.setDefaultButton(nao);
  caixa.setEscapeButton(nao);
  caixa.exec();
  return caixa.clickedButton() == sim;
}

namespace caixasDeTeste {
void ativa() {
  estado().teste = true;
}

void enfileiraSenha(std::optional<QString> resposta) {
  estado().senhas.enqueue(std::move(resposta));
}

void enfileiraResposta(bool sim) {
  estado().respostas.enqueue(sim);
}

QList<TCaixaVista> vistas() {
  return estado().vistas;
}

void limpa() {
  estado().vistas.clear();
  estado().senhas.clear();
  estado().respostas.clear();
}
} // namespace caixasDeTeste
