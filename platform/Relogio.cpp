#include "Relogio.h"

namespace {
std::function<QDateTime()>& relogioDeTeste() {
  static std::function<QDateTime()> relogio;
  return relogio;
}
} // namespace

QDateTime agoraLocal() {
  if (const auto& relogio = relogioDeTeste())
    return relogio();
  return QDateTime::currentDateTime();
}

void defineRelogio(std::function<QDateTime()> relogio) {
  relogioDeTeste() = std::move(relogio);
}
