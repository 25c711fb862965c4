#include "UAchado.h"

namespace nfe {

std::string_view textoSeveridade(TSeveridade severidade) {
  switch (severidade) {
  case TSeveridade::rejeicao:
    return "rejeição";
  case TSeveridade::divergencia:
    return "divergência";
  case TSeveridade::aviso:
    return "aviso";
  }
  return "";
}

} // namespace nfe
