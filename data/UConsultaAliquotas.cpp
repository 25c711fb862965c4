#include "UConsultaAliquotas.h"

#include "Caixas.h"
#include "TQuery.h"

namespace {

// Runs one of the two statements for pUF; false when it found no row (its message shown, the query released).
bool abreConsulta(TQuery* qryAliquota, const QString& instrucao, const QString& pUF) {
  qryAliquota->Close();
  qryAliquota->setSQL(instrucao);
  qryAliquota->ParamByName(QStringLiteral("pUF")).setAsString(pUF);
  qryAliquota->Open();
  return qryAliquota->RecordCount() > 0;
}

} // namespace

TAliquotasUFDest consultaAliquotasUFDest(QObject* dono, const QString& pastaDados, const QString& pUF) {
  TAliquotasUFDest resultado;
  // Owned by dono: when the engine raises, the query stays with its owner until the owner goes.
  auto* qryAliquota = new TQuery(dono);
  try {
    qryAliquota->DatabaseName = pastaDados;

    if (!abreConsulta(qryAliquota, QStringLiteral("SELECT aliquotaFCP FROM tabFCPUFDest WHERE UF = :pUF"), pUF)) {
      mostraMensagem(QStringLiteral("Não foi localizada a alíquota de FCP da UF do Destinatário!"));
      qryAliquota->Close();
      delete qryAliquota;
      resultado.resultado = TResultadoConsulta::fcpNaoEncontrado;
      return resultado;
    }
    const double aliquotaFCP = qryAliquota->FieldByName(QStringLiteral("aliquotaFCP")).AsFloat();

    if (!abreConsulta(qryAliquota, QStringLiteral("SELECT aliquotaInterna FROM tabICMSUFDest WHERE UF = :pUF"), pUF)) {
      mostraMensagem(QStringLiteral("Não foi localizada a alíquota Interna da UF do Destinatário!"));
      qryAliquota->Close();
      delete qryAliquota;
      resultado.resultado = TResultadoConsulta::internaNaoEncontrada;
      return resultado;
    }
    resultado.aliquotaInterna = qryAliquota->FieldByName(QStringLiteral("aliquotaInterna")).AsFloat();
    resultado.aliquotaFCP = aliquotaFCP;

    qryAliquota->Close();
    delete qryAliquota;
    return resultado;
  } catch (...) {
    // Without an owner nothing would ever release it.
    if (!dono)
      delete qryAliquota;
    throw;
  }
}
