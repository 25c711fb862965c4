// Shared set-up of the data and tools tests: a fresh folder with real encrypted tables and a fresh session whose
// password provider records what it is asked.
#pragma once

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "SenhasGravadas.h"
#include "TSession.h"
#include "UTabelaCifrada.h"
#include "UTabelasAliquotas.h"

inline const QString senhaTeste = QStringLiteral("xkcdqrst");

struct TFixtureTabelas {
  QTemporaryDir pasta;
  TSenhasGravadas senhas;

  // The session as start-up leaves it: both folders set, the provider installed, the test password registered.
  void preparaSessao(const QString& senha = senhaTeste) {
    QVERIFY(pasta.isValid());
    Session.Close();
    QVERIFY(QDir(pasta.path()).mkpath(QStringLiteral("temp")));
    Session.setNetFileDir(pasta.path());
    Session.setPrivateDir(pasta.filePath(QStringLiteral("temp")));
    Session.setProvedorSenha(senhas.provedor());
    if (!senha.isEmpty())
      Session.AddPassword(senha);
  }

  void gravaFCP(const QList<TLinhaTabela>& linhas, const QString& senha = senhaTeste,
                const QString& arquivo = tabelasAliquotas::arquivoFCP) {
    gravaTabelaAliquotas(pasta.filePath(arquivo), tabelasAliquotas::campoFCP, linhas, senha);
  }
  void gravaICMS(const QList<TLinhaTabela>& linhas, const QString& senha = senhaTeste,
                 const QString& arquivo = tabelasAliquotas::arquivoICMS) {
    gravaTabelaAliquotas(pasta.filePath(arquivo), tabelasAliquotas::campoInterna, linhas, senha);
  }
};
