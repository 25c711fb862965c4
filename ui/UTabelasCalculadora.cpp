#include "UTabelasCalculadora.h"

#include <QDir>
#include <cmath>

#include "Caixas.h"
#include "ConfiguracaoBuild.h"
#include "EDBEngineError.h"
#include "TSession.h"
#include "UArquivoTabela.h"
#include "UConsultaAliquotas.h"
#include "UTabelasAliquotas.h"

namespace {
const QString pecaAsAliquotas = QStringLiteral(" Informe as alíquotas nos campos.");

// The engine's lines in one sentence of the window.
QString avisoDoMotor(const EDBEngineError& erro) {
  QString mensagem = erro.mensagem().replace(QLatin1Char('\n'), QLatin1String(" ")).trimmed();
  while (mensagem.endsWith(QLatin1Char('.')))
    mensagem.chop(1);
  return QStringLiteral("As tabelas de alíquotas não puderam ser lidas: %1.").arg(mensagem) + pecaAsAliquotas;
}
} // namespace

TPercentual percentualDaTabela(double aliquota) {
  return static_cast<TPercentual>(std::llround(aliquota * umPorCento));
}

TTabelasCalculadora::TTabelasCalculadora(QObject* dono, const QString& pasta) : dono_(dono), pasta_(pasta) {
  using namespace tabelasAliquotas;
  QStringList ausentes;
  for (const auto& [tabela, arquivo] : {std::pair{tabelaICMS, arquivoICMS}, std::pair{tabelaFCP, arquivoFCP}})
    if (arquivosDaTabela(pasta_, tabela).isEmpty())
      ausentes << arquivo;
  if (!ausentes.isEmpty()) {
    aviso_ = QStringLiteral("Tabela de alíquotas não encontrada em %1: %2.")
                 .arg(QDir::toNativeSeparators(pasta_), ausentes.join(QStringLiteral(", "))) +
             pecaAsAliquotas;
    return;
  }
  try {
    Session.setProvedorSenha(pedeSenha);
    Session.setNetFileDir(pasta_);
    Session.AddPassword(QString::fromLatin1(configuracaoBuild::senhaTabelas));
  } catch (const EDBEngineError& erro) {
    aviso_ = avisoDoMotor(erro);
  }
}

TAliquotasTabela TTabelasCalculadora::consulta(const QString& uf) {
  TAliquotasTabela aliquotas;
  if (!disponiveis()) {
    aliquotas.aviso = aviso_;
    return aliquotas;
  }
  try {
    const TAliquotasUFDest lidas = consultaAliquotasUFDest(dono_, pasta_, uf);
    switch (lidas.resultado) {
    case TResultadoConsulta::encontrado:
      aliquotas.interna = percentualDaTabela(lidas.aliquotaInterna);
      aliquotas.fcp = percentualDaTabela(lidas.aliquotaFCP);
      break;
    case TResultadoConsulta::fcpNaoEncontrado:
      aliquotas.aviso = QStringLiteral("A tabela não tem a alíquota de FCP de %1: informe as alíquotas.").arg(uf);
      break;
    case TResultadoConsulta::internaNaoEncontrada:
      aliquotas.aviso = QStringLiteral("A tabela não tem a alíquota interna de %1: informe as alíquotas.").arg(uf);
      break;
    }
  } catch (const EDBEngineError& erro) {
    aviso_ = avisoDoMotor(erro);
    aliquotas.aviso = aviso_;
  }
  return aliquotas;
}
