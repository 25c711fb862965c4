#include "EDBEngineError.h"

namespace {

QString compoeMensagem(int codigo, const QStringList& linhas) {
  QStringList distintas;
  for (const QString& linha : linhas) {
    if (!linha.isEmpty() && !distintas.contains(linha))
      distintas.append(linha);
  }
  if (distintas.isEmpty())
    return QStringLiteral("Database engine error ") + codigoHexadecimal(codigo);
  return distintas.join(QLatin1Char('\n'));
}

} // namespace

QString codigoHexadecimal(int codigo) {
  return QLatin1Char('$') + QString::number(unsigned(codigo), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

EDBEngineError::EDBEngineError(int codigo, const QStringList& linhas)
    : std::runtime_error(compoeMensagem(codigo, linhas).toStdString()), codigo_(codigo), linhas_(linhas) {}

QString EDBEngineError::mensagem() const {
  return compoeMensagem(codigo_, linhas_);
}
