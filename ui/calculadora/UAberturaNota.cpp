/*
 * Opens a note file and returns one of three results: nullopt when the user gives up, a note that
 * was read, or a note whose motivo carries the error text. abreNotaPedida asks for the path and
 * passes it to abreNotaDoArquivo, which a path taken by arquivoArrastado can feed as well.
 */
#include "UAberturaNota.h"

#include <QMimeData>
#include <QUrl>
#include <string>

#include "Arquivos.h"
#include "UDialogosArquivo.h"
#include "UEntradas.h"

using namespace nota;

std::optional<nfe::TNotaAberta> abreNotaDoArquivo(QWidget* pai, const QString& caminho,
                                                  const nfe::TTabelaVigencias& vigencias) {
  const std::filesystem::path arquivo = caminhoPadrao(caminho);
  std::string entrada;
  if (caminho.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) {
    // The dialog appears only for two or more names, so a zip with a single note opens without a
    // question.
    const nfe::TEntradasZip lista = nfe::listaEntradasZip(arquivo);
    // One note or none, or a zip that does not list: the core says which, or opens the one.
    if (lista.motivo.empty() && lista.nomes.size() > 1) {
      QStringList nomes;
      for (const std::string& nome : lista.nomes)
        nomes.append(QString::fromStdString(nome));
      const std::optional<QString> escolhida = pedeEntradaZip(pai, nomes);
      if (!escolhida)
        return std::nullopt;
      entrada = escolhida->toStdString();
    }
  }
  try {
    return nfe::abreArquivoNota(arquivo, entrada, vigencias);
  } catch (const std::exception& erro) {
    // The failure travels in motivo rather than as nullopt, which callers read as the user having
    // given up.
    nfe::TNotaAberta naoAberta;
    naoAberta.motivo = std::string("Erro interno ao abrir a nota: ") + erro.what();
    return naoAberta;
  }
}

std::optional<nfe::TNotaAberta> abreNotaPedida(QWidget* pai, const nfe::TTabelaVigencias& vigencias) {
  const std::optional<QString> arquivo = pedeArquivoNota(pai);
  if (!arquivo)
    return std::nullopt;
  return abreNotaDoArquivo(pai, *arquivo, vigencias);
}

std::optional<QString> arquivoArrastado(const QMimeData& dados) {
  // Web addresses are passed over, so a drop that mixes a link and a file still yields the file.
  for (const QUrl& endereco : dados.urls())
    if (endereco.isLocalFile())
      return endereco.toLocalFile();
  return std::nullopt;
}

QString textoNotaNaoAberta(const nfe::TNotaAberta& nota) {
  return QString::fromStdString(nfe::textoNotaNaoLida(nota));
}
