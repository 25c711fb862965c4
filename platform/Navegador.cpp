#include "Navegador.h"

#include <QDesktopServices>
#include <QUrl>

namespace {
std::function<void(const QString&)>& aberturaDeTeste() {
  static std::function<void(const QString&)> abertura;
  return abertura;
}
} // namespace

void abreEndereco(const QString& endereco) {
  if (const auto& abertura = aberturaDeTeste()) {
    abertura(endereco);
    return;
  }
  // The outcome is ignored: a missing browser is not the program's concern.
  QDesktopServices::openUrl(QUrl(endereco));
}

void defineAberturaDeEndereco(std::function<void(const QString&)> abertura) {
  aberturaDeTeste() = std::move(abertura);
}
