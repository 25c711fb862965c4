// Writes TabFCPUFDest.db and TabICMSUFDest.db from the rate CSV and TabVigenciaUFDest.db from the dated CSV beside
// it, encrypted with the build's table password (or, with --senha-da-entrada, a password read from the first line of
// standard input, for fixtures).
#include <QString>
#include <cstdio>
#include <iostream>
#include <string>

#include "ConfiguracaoBuild.h"
#include "UCsvAliquotas.h"

namespace {

int usoIncorreto() {
  std::cerr << "Uso: geraTabelasAliquotas <aliquotasUF.csv> <pasta de saída> [--senha-da-entrada]\n"
               "  (as alíquotas datadas vêm de aliquotasVigencia.csv, na pasta de aliquotasUF.csv)\n"
               "  --senha-da-entrada  lê a senha das tabelas da primeira linha da entrada padrão\n"
               "                      (sem ela, usa a senha definida na compilação)\n";
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4)
    return usoIncorreto();
  QString senha = QString::fromUtf8(configuracaoBuild::senhaTabelas);
  if (argc == 4) {
    if (std::string(argv[3]) != "--senha-da-entrada")
      return usoIncorreto();
    std::string linha;
    if (!std::getline(std::cin, linha) || linha.empty()) {
      std::cerr << "geraTabelasAliquotas: nenhuma senha na entrada padrão\n";
      return 1;
    }
    if (!linha.empty() && linha.back() == '\r')
      linha.pop_back();
    senha = QString::fromUtf8(linha);
  }
  try {
    geraTabelasAliquotas(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), senha);
  } catch (const EErroTabelas& erro) {
    std::cerr << "geraTabelasAliquotas: " << erro.what() << '\n';
    return 1;
  }
  return 0;
}
