/*
 * Loads Qt's translation and installs it once.
 */
#include "UTraducoes.h"

#include <QCoreApplication>
#include <QTranslator>

bool carregaTraducoesQt() {
  static QTranslator* traducao = nullptr;
  if (traducao)
    return true;
  auto* nova = new QTranslator(QCoreApplication::instance());
  if (!nova->load(QStringLiteral(":/traducoes/qtbase_pt_BR.qm")) || !QCoreApplication::installTranslator(nova)) {
    delete nova;
    return false;
  }
  // Set only on success, so a failed call can be retried.
  traducao = nova;
  return true;
}
