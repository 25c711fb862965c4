#include "UConsultaAliquotas.h"

#include <cmath>

#include "EDBEngineError.h"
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

// A percentage is a finite number from 0 to 100, or a blank (0). Anything else is a malformed table: shown as a
// result it would become "INF%" or a negative tax, so it is refused as the engine refuses a text that is no number.
double leAliquota(const TQuery& qryAliquota, const QString& campo, const QString& tabela, const QString& pUF) {
  const auto contexto = [&] { return QStringList{QStringLiteral("Tabela: ") + tabela, QStringLiteral("UF: ") + pUF}; };
  const TField valor = qryAliquota.FieldByName(campo);
  double aliquota = 0;
  try {
    aliquota = valor.AsFloat();
  } catch (const EDBEngineError& erro) {
    if (erro.codigo() != codigoValorNaoNumerico)
      throw;
    throw EDBEngineError(erro.codigo(), erro.linhas() + contexto());
  }
  if (!std::isfinite(aliquota) || aliquota < 0 || aliquota > 100)
    throw EDBEngineError(
        codigoAliquotaInvalida,
        QStringList{QStringLiteral("A alíquota %1 do campo %2 não está entre 0 e 100.").arg(valor.AsString(), campo)} +
            contexto());
  return aliquota;
}

} // namespace

TAliquotasUFDest consultaAliquotasUFDest(QObject* dono, const QString& pastaDados, const QString& pUF) {
  using namespace tabelasAliquotas;
  // Built once: the texts never change.
  static const QString instrucaoFCP = instrucao(campoFCP, tabelaFCP);
  static const QString instrucaoInterna = instrucao(campoInterna, tabelaICMS);
  TAliquotasUFDest resultado;
  // Owned by dono: when the engine raises, the query stays with its owner until the owner goes.
  auto* qryAliquota = new TQuery(dono);
  try {
    qryAliquota->DatabaseName = pastaDados;

    if (!abreConsulta(qryAliquota, instrucaoFCP, pUF)) {
      resultado.resultado = TResultadoConsulta::fcpNaoEncontrado;
    } else {
      const double aliquotaFCP = leAliquota(*qryAliquota, campoFCP, tabelaFCP, pUF);
      if (!abreConsulta(qryAliquota, instrucaoInterna, pUF)) {
        resultado.resultado = TResultadoConsulta::internaNaoEncontrada;
      } else {
        resultado.aliquotaInterna = leAliquota(*qryAliquota, campoInterna, tabelaICMS, pUF);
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
