#include "TSession.h"

#include "TConexoesTabelas.h"

TSession Session;

TSession::TSession() : conexoes_(new TConexoesTabelas) {}

TSession::~TSession() {
  delete conexoes_;
}

void TSession::setNetFileDir(const QString& pasta) {
  conexoes_->netFileDir = pasta;
}

QString TSession::NetFileDir() const {
  return conexoes_->netFileDir;
}

void TSession::setPrivateDir(const QString& pasta) {
  conexoes_->definePastaPrivada(pasta);
}

QString TSession::PrivateDir() const {
  return conexoes_->privateDir;
}

void TSession::AddPassword(const QString& senha) {
  conexoes_->inicia();
  conexoes_->registraSenha(senha);
}

bool TSession::Active() const {
  return conexoes_->ativa();
}

void TSession::setProvedorSenha(TProvedorSenha provedor) {
  conexoes_->provedorSenha = std::move(provedor);
}

void TSession::Close() {
  conexoes_->encerra();
}

int TSession::aberturasDeTabela() const {
  return conexoes_->aberturas();
}

TConexoesTabelas& TSession::conexoes() {
  return *conexoes_;
}
