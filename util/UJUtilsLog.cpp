// The event log: one time-stamped line appended per call, the whole file rewritten.
#include "Arquivos.h"
#include "ConfiguracoesRegionais.h"
#include "Relogio.h"
#include "UCarimboTempo.h"
#include "UJUtils.h"

#include <QStringList>

namespace {
// Lines end at CR LF, a lone CR or a lone LF; a break at the very end opens no further line.
QStringList linhas(const QString& texto) {
  QStringList lista;
  QString atual;
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto[i];
    if (c == u'\r' || c == u'\n') {
      lista.append(atual);
      atual.clear();
      if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')
        ++i;
    } else {
      atual += c;
    }
  }
  if (!atual.isEmpty())
    lista.append(atual);
  return lista;
}
} // namespace

bool gravaLog(const QString& mensagem) try {
  QStringList lista;
  if (arquivoExiste(caminhoLog()))
    lista = linhas(leTextoArquivo(caminhoLog()));
  lista.append(carimboTempo(agoraLocal(), configuracoesRegionais()) + QStringLiteral(" - ") + mensagem);

  QString texto;
  for (const QString& linha : lista)
    texto += linha + QStringLiteral("\r\n");
  // Written beside the log and renamed over it, so a failure (disk full, the process killed) keeps the old log.
  gravaTextoArquivo(caminhoLog(), texto);
  return true;
} catch (const std::exception&) {
  // On a first run the log's folder does not exist yet; a folder or file error is reported the same way.
  return false;
}
