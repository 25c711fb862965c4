// The event log: one time-stamped line appended per call, the whole file rewritten.
#include "Arquivos.h"
#include "Caixas.h"
#include "ConfiguracoesRegionais.h"
#include "Relogio.h"
#include "UCarimboTempo.h"
#include "UJUtils.h"

void gravaLog(const QString& mensagem, bool exibir) {
  // Earlier lines are copied byte for byte, whatever their encoding: only the new entry is encoded.
  acrescentaLinhaArquivo(caminhoLog(),
                         carimboTempo(agoraLocal(), configuracoesRegionais()) + QStringLiteral(" - ") + mensagem);

  if (exibir)
    mostraMensagem(mensagem);
}
