// One running instance per desktop: found by its window title, or by the lock of a start still under way.
#include "Instancia.h"
#include "Processo.h"
#include "UJUtils.h"

namespace {
QString semBrancosNasPontas(const QString& texto) {
  qsizetype inicio = 0;
  qsizetype fim = texto.size();
  while (inicio < fim && texto[inicio].unicode() <= 0x20)
    ++inicio;
  while (fim > inicio && texto[fim - 1].unicode() <= 0x20)
    --fim;
  return texto.mid(inicio, fim - inicio);
}
} // namespace

void verificaInstancia(const QString& titulo) {
  const QString procurado = semBrancosNasPontas(titulo);
  // Two starts at the same moment both miss each other's window; the lock, held for the life of the process,
  // stops the later one. It brings the window forward too when that window is already there.
  const bool travou = obtemTravaInstancia(procurado);
  const bool achou = trazJanelaParaFrente(procurado);
  if (!travou || achou)
    encerraPrograma();
}
