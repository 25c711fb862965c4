// The checker window's exports: the console checker's two CSV reports, written whole or not at all.
#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <sstream>

#include "ArquivoAtomico.h"
#include "Caixas.h"
#include "UDialogosArquivo.h"
#include "UFrmConferirNotas.h"
#include "URelatorios.h"
#include "ui_UFrmConferirNotas.h"

namespace {

// A report named like the inputs would replace a note, or be read as one by the next run.
bool nomeDeEntrada(const QString& caminho) {
  return caminho.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) ||
         caminho.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive);
}

} // namespace

void TfrmConferirNotas::exportaRelatorio() {
  if (!resumo_)
    return;
  exporta(QStringLiteral("Exportar relatório dos achados"),
          QDir(pastaRelatorios_).filePath(QStringLiteral("achados.csv")), csvAchados_);
}

void TfrmConferirNotas::exportaApuracao() {
  if (!resumo_)
    return;
  std::ostringstream csv;
  nfe::escreveApuracaoCsv(csv, resumo_->apuracao());
  exporta(QStringLiteral("Exportar apuração"), QDir(pastaRelatorios_).filePath(QStringLiteral("apuracao.csv")),
          std::move(csv).str());
}

void TfrmConferirNotas::exporta(const QString& titulo, const QString& sugerido, const std::string& bytes) {
  const QString destino = escolheArquivoRelatorio(this, titulo, sugerido);
  if (destino.isEmpty())
    return;
  const QString nativo = QDir::toNativeSeparators(destino);
  if (nomeDeEntrada(destino)) {
    mostraErro(QStringLiteral("O relatório não pode ser gravado num arquivo .xml nem .zip, como as notas: \"%1\"")
                   .arg(nativo));
    return;
  }
  try {
    TArquivoAtomico arquivo(std::filesystem::path(destino.toStdU16String()));
    arquivo.escreve(bytes);
    arquivo.confirma();
  } catch (const EErroArquivo& erro) {
    mostraErro(QString::fromUtf8(erro.what()));
    return;
  }
  pastaRelatorios_ = QFileInfo(destino).absolutePath();
  ui->lblExportado->setText(QStringLiteral("Gravado: %1").arg(nativo));
}
