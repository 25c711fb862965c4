#include "UManipulador.h"

#include <QString>
#include <exception>

#include "Caixas.h"
#include "EDBEngineError.h"

bool executaManipulador(const std::function<void()>& manipulador) {
  try {
    manipulador();
    return true;
  } catch (const EDBEngineError& erro) {
    // the engine's lines, one per line, as the engine composed them
    mostraErro(erro.mensagem());
    return false;
  } catch (const std::exception& erro) {
    mostraErro(QString::fromUtf8(erro.what()));
    return false;
  }
}
