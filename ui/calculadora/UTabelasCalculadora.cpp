/*
 * Finds a state's internal and FCP rates for a date in two steps: today's tables are asked first,
 * and then the row of the dated table in force on that date replaces their figures. The
 * constructor checks that today's tables are there and sets up the shared Session; once aviso_ has
 * a text, consulta returns it without asking the engine. The dated table is read at most once,
 * when consulta or vigencias first needs it. Engine errors caught here become texts for the
 * window.
 */
#include "UTabelasCalculadora.h"

#include <QDir>
#include <cmath>

#include "Caixas.h"
#include "ConfiguracaoBuild.h"
#include "EDBEngineError.h"
#include "TSession.h"
#include "UArquivoTabela.h"
#include "UConsultaAliquotas.h"
#include "UConsultaVigencias.h"
#include "UTabelasAliquotas.h"

using nota::TPercentual;
using nota::umPorCento;

namespace {
// These endings start with a space because they are joined to a finished sentence.
const QString pecaAsAliquotas = QStringLiteral(" Informe as alíquotas nos campos.");
const QString pecaDeHoje = QStringLiteral(" As alíquotas são as de hoje, não as da data de emissão: confira-as.");

// The engine's lines in one sentence of the window.
QString mensagemEmUmaLinha(const EDBEngineError& erro) {
  QString mensagem = erro.mensagem().replace(QLatin1Char('\n'), QLatin1String(" ")).trimmed();
  // The sentences that take this message put their own full stop after it.
  while (mensagem.endsWith(QLatin1Char('.')))
    mensagem.chop(1);
  return mensagem;
}

QString avisoDoMotor(const EDBEngineError& erro) {
  return QStringLiteral("As tabelas de alíquotas não puderam ser lidas: %1.").arg(mensagemEmUmaLinha(erro)) +
         pecaAsAliquotas;
}
} // namespace

TPercentual percentualDaTabela(double aliquota) {
  // Rounded, not cut: a double product can fall just below the whole number meant, and a plain
  // cast would lose one unit.
  return static_cast<TPercentual>(std::llround(aliquota * umPorCento));
}

TTabelasCalculadora::TTabelasCalculadora(QObject* dono, const QString& pasta) : dono_(dono), pasta_(pasta) {
  using namespace tabelasAliquotas;
  // Both names are gathered before the notice is written, so one message tells all that is
  // missing. Session is not touched in that case.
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
  // The prompt set here holds its own share of the list of typed passwords, not a pointer to this
  // object, so what Session keeps does not depend on how long this object lives.
  try {
    // The prompt as before; what the user types is kept for the dated table too.
    Session.setProvedorSenha([digitadas = senhasDigitadas_](const QString& nomeTabela) {
      std::optional<QString> senha = pedeSenha(nomeTabela);
      if (senha)
        digitadas->append(*senha);
      return senha;
    });
    Session.setNetFileDir(pasta_);
    Session.AddPassword(QString::fromLatin1(configuracaoBuild::senhaTabelas));
  } catch (const EDBEngineError& erro) {
    aviso_ = avisoDoMotor(erro);
  }
}

void TTabelasCalculadora::leVigencias() {
  // Set before the reading, so that a failure counts as read too: the file is not tried again at
  // each change, and avisoVigencias_ keeps the reason.
  vigenciasLidas_ = true;
  using namespace tabelasAliquotas;
  if (arquivosDaTabela(pasta_, tabelaVigencia).isEmpty()) {
    avisoVigencias_ = QStringLiteral("Tabela de alíquotas por data não encontrada em %1: %2.")
                          .arg(QDir::toNativeSeparators(pasta_), arquivoVigencia) +
                      pecaDeHoje;
    return;
  }
  QStringList senhas{QString::fromLatin1(configuracaoBuild::senhaTabelas)};
  senhas << *senhasDigitadas_;
  // The build's password is tried first, then the typed ones in their order. With one typed there
  // are two tries: a wrong password at i = 0 goes on to the next, while at i = 1 it ends with the
  // notice. The list is never empty, so at least one reading is tried.
  for (qsizetype i = 0; i < senhas.size(); ++i) {
    try {
      vigencias_ = leTabelaVigencias(pasta_, senhas.at(i));
      return;
    } catch (const EDBEngineError& erro) {
      // Another password may open it; any other fault is the file's.
      if (erro.codigo() != codigoSenhaInvalida || i + 1 == senhas.size()) {
        avisoVigencias_ =
            QStringLiteral("A tabela de alíquotas por data não pôde ser lida: %1.").arg(mensagemEmUmaLinha(erro)) +
            pecaDeHoje;
        return;
      }
    }
  }
}

const nfe::TTabelaVigencias* TTabelasCalculadora::vigencias() {
  if (!vigenciasLidas_)
    leVigencias();
  // Points into this object, so it is valid only while the object lives, and the caller must not
  // delete it.
  return vigencias_ ? &*vigencias_ : nullptr;
}

TAliquotasTabela TTabelasCalculadora::consulta(const QString& uf, const QDate& emissao) {
  TAliquotasTabela aliquotas;
  if (!disponiveis()) {
    aliquotas.aviso = aviso_;
    return aliquotas;
  }
  try {
    // This has to run before leVigencias: a password typed at the prompt during this lookup is one
    // of those tried on the dated table.
    const TAliquotasUFDest lidas = consultaAliquotasUFDest(dono_, pasta_, uf);
    switch (lidas.resultado) {
    case TResultadoConsulta::encontrado:
      aliquotas.interna = percentualDaTabela(lidas.aliquotaInterna);
      aliquotas.fcp = percentualDaTabela(lidas.aliquotaFCP);
      break;
    // If either rate is not found, both stay empty, so the window does not get half a pair.
    case TResultadoConsulta::fcpNaoEncontrado:
      aliquotas.aviso = QStringLiteral("A tabela não tem a alíquota de FCP de %1: informe as alíquotas.").arg(uf);
      return aliquotas;
    case TResultadoConsulta::internaNaoEncontrada:
      aliquotas.aviso = QStringLiteral("A tabela não tem a alíquota interna de %1: informe as alíquotas.").arg(uf);
      return aliquotas;
    }
  } catch (const EDBEngineError& erro) {
    // Kept in the member, not just in this result: disponiveis is false from here on.
    aviso_ = avisoDoMotor(erro);
    aliquotas.aviso = aviso_;
    return aliquotas;
  }

  if (!vigenciasLidas_)
    leVigencias();
  // Today's rates are already in the result and stay there; the notice goes out with them.
  if (!vigencias_) {
    aliquotas.aviso = avisoVigencias_;
    return aliquotas;
  }
  const nfe::TVigencia* emVigor =
      vigencias_->emVigor(uf.toStdString(), nfe::TData{emissao.year(), emissao.month(), emissao.day()});
  // Once the dated table has been read it has the last word. With no row for this state and date,
  // today's rates are taken out again, not passed off as those of the date.
  if (!emVigor) {
    aliquotas.interna.reset();
    aliquotas.fcp.reset();
    aliquotas.aviso = QStringLiteral("A tabela não tem as alíquotas de %1 em %2: informe as alíquotas.")
                          .arg(uf, emissao.toString(QStringLiteral("dd/MM/yyyy")));
    return aliquotas;
  }
  // aviso stays empty on this path, which tells the caller that the rates are those of the issue
  // date.
  aliquotas.interna = emVigor->interna;
  aliquotas.fcp = emVigor->fcp;
  return aliquotas;
}
