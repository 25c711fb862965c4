#include "UAberturaNota.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMimeData>
#include <QQueue>
#include <QUrl>
#include <string>

#include "Arquivos.h"
#include "UEntradas.h"

using namespace nota;

namespace {

struct TEstado {
  bool teste = false;
  QQueue<std::optional<QString>> respostas;
  QStringList vistos;
};

TEstado& estado() {
  static TEstado e;
  return e;
}

std::optional<QString> respostaDeTeste(const QString& visto) {
  estado().vistos.append(visto);
  return estado().respostas.isEmpty() ? std::nullopt : estado().respostas.dequeue();
}

const QString tituloAbrir = QStringLiteral("Abrir NF-e");

} // namespace

std::optional<QString> pedeArquivoNota(QWidget* pai) {
  if (estado().teste)
    return respostaDeTeste(QStringLiteral("arquivo"));
  const QString arquivo = QFileDialog::getOpenFileName(pai, tituloAbrir, QString(),
                                                       QStringLiteral("NF-e (*.xml *.zip);;Todos os arquivos (*)"));
  if (arquivo.isEmpty())
    return std::nullopt;
  return arquivo;
}

std::optional<QString> pedeEntradaZip(QWidget* pai, const QStringList& nomes) {
  if (estado().teste)
    return respostaDeTeste(QStringLiteral("zip: ") + nomes.join(QStringLiteral(", ")));
  bool escolheu = false;
  const QString nome =
      QInputDialog::getItem(pai, tituloAbrir, QStringLiteral("O zip tem %1 notas. Qual abrir?").arg(nomes.size()),
                            nomes, 0, false, &escolheu);
  if (!escolheu)
    return std::nullopt;
  return nome;
}

std::optional<nfe::TNotaAberta> abreNotaDoArquivo(QWidget* pai, const QString& caminho,
                                                  const nfe::TTabelaVigencias& vigencias) {
  const std::filesystem::path arquivo = caminhoPadrao(caminho);
  std::string entrada;
  if (caminho.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) {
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
  for (const QUrl& endereco : dados.urls())
    if (endereco.isLocalFile())
      return endereco.toLocalFile();
  return std::nullopt;
}

QString textoNotaNaoAberta(const nfe::TNotaAberta& nota) {
  return QString::fromStdString(nfe::textoNotaNaoLida(nota));
}

namespace dialogosNotaDeTeste {
void ativa() {
  estado().teste = true;
}

void enfileira(std::optional<QString> resposta) {
  estado().respostas.enqueue(std::move(resposta));
}

QStringList vistos() {
  return estado().vistos;
}

void limpa() {
  estado().vistos.clear();
  estado().respostas.clear();
}
} // namespace dialogosNotaDeTeste
