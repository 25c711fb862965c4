#include "UConsultaAliquotas.h"

#include "TQuery.h"
#include "UTabelasAliquotas.h"

namespace {

QString instrucao(const QString& campo, const QString& tabela) {
  return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :pUF").arg(campo, tabela, tabelasAliquotas::campoUF);
}

// Runs one of the two statements for pUF; false when it found no row.
bool abreConsulta(TQuery* qryAliquota, const QString& instrucao, const QString& pUF) {
  qryAliquota->Close();
  qryAliquota->setSQL(instrucao);
  qryAliquota->ParamByName(QStringLiteral("pUF")).setAsString(pUF);
  qryAliquota->Open();
  return qryAliquota->RecordCount() > 0;
}

} // namespace

TAliquotasUFDest consultaAliquotasUFDest(QObject* dono, const QString& pastaDados, const QString& pUF) {
  using namespace tabelasAliquotas;
  TAliquotasUFDest resultado;
  // Owned by dono: when the engine raises, the query stays with its owner until the owner goes.
  auto* qryAliquota = new TQuery(dono);
  try {
    qryAliquota->DatabaseName = pastaDados;

    if (!abreConsulta(qryAliquota, instrucao(campoFCP, tabelaFCP), pUF)) {
      resultado.resultado = TResultadoConsulta::fcpNaoEncontrado;
    } else {
      const double aliquotaFCP = qryAliquota->FieldByName(campoFCP).AsFloat();
      if (!abreConsulta(qryAliquota, instrucao(campoInterna, tabelaICMS), pUF)) {
        resultado.resultado = TResultadoConsulta::internaNaoEncontrada;
      } else {
        resultado.aliquotaInterna = qryAliquota->FieldByName(campoInterna).AsFloat();
        resultado.aliquotaFCP = aliquotaFCP;
      }
    }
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
