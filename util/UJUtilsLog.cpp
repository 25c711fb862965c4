// The event log: one time-stamped line appended per call, the whole file rewritten.
#include "Arquivos.h"
#include "ConfiguracoesRegionais.h"
#include "Relogio.h"
#include "UCarimboTempo.h"
#include "UJUtils.h"

bool gravaLog(const QString& mensagem) try {
  // Earlier lines are copied byte for byte, whatever their encoding: only the new entry is encoded.
  acrescentaLinhaArquivo(caminhoLog(),
                         carimboTempo(agoraLocal(), configuracoesRegionais()) + QStringLiteral(" - ") + mensagem);
  return true;
} catch (const std::exception&) {
  // On a first run the log's folder does not exist yet; a folder or file error is reported the same way.
  return false;
}
