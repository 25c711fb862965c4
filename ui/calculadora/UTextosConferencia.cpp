/*
 * Turns a run's progress and totals into the Portuguese sentences the window shows. Each public
 * function works only from the figures it is given and keeps nothing between calls, so they may be
 * called in any order. Counts pass through contagem, directly or by way of plural, which joins the
 * number to its noun; the remaining time alone is formatted apart.
 */
#include "UTextosConferencia.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "URelatorios.h"

namespace {

// The rate is shown once this much of the run has gone by: before it, a few notes would give any figure.
constexpr double segundosAntesDaTaxa = 0.5;

QString contagem(std::size_t n) {
  const std::string texto = nfe::textoContagem(n);
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

// Only exactly 1 takes the singular, so zero is worded with the plural.
QString plural(std::size_t n, const QString& um, const QString& varios) {
  return contagem(n) + u' ' + (n == 1 ? um : varios);
}

} // namespace

QString textoAndamento(const TAndamento& andamento) {
  if (andamento.total == 0)
    return andamento.feitos == 0
               ? QStringLiteral("Contando as notas…")
               : plural(andamento.feitos, QStringLiteral("nota conferida…"), QStringLiteral("notas conferidas…"));
  QString texto = contagem(andamento.feitos) + QStringLiteral(" de ") +
                  plural(andamento.total, QStringLiteral("nota"), QStringLiteral("notas"));
  const double segundos = std::chrono::duration<double>(andamento.decorrido).count();
  // With feitos above zero the rate below is positive, so dividing by it stays finite.
  if (andamento.feitos == 0 || segundos < segundosAntesDaTaxa)
    return texto;
  const double porSegundo = static_cast<double>(andamento.feitos) / segundos;
  texto +=
      QStringLiteral(" · ") + contagem(static_cast<std::size_t>(std::llround(porSegundo))) + QStringLiteral(" notas/s");
  // Should feitos exceed total, min makes this 0 rather than letting the unsigned subtraction
  // wrap.
  const std::size_t restantes = andamento.total - std::min(andamento.feitos, andamento.total);
  // Uses the unrounded rate: 1000 of 5000 done in 2 s gives 500 a second, and the 4000 left take 8
  // s.
  const auto faltam = static_cast<long long>(std::ceil(static_cast<double>(restantes) / porSegundo));
  if (faltam < 60)
    return texto + QStringLiteral(" · faltam %1 s").arg(faltam);
  // The seconds are padded to two digits: 125 gives "2 min 05 s".
  return texto + QStringLiteral(" · faltam %1 min %2 s").arg(faltam / 60).arg(faltam % 60, 2, 10, QLatin1Char('0'));
}

QString textoConclusao(const nfe::TResumoConferencia& resumo) {
  const nfe::TContagemConferencia& c = resumo.contagem();
  // A run that met only events or unreadable entries goes on to the full sentence, starting from
  // zero notes.
  if (c.notas + c.eventos + c.ilegiveis == 0)
    return QStringLiteral("Conferência concluída: nenhuma nota encontrada.");
  QString texto = QStringLiteral("Conferência concluída: ") +
                  plural(c.notas, QStringLiteral("nota conferida"), QStringLiteral("notas conferidas"));
  if (c.notas > 0) {
    QStringList partes{contagem(c.comRejeicao) + QStringLiteral(" com rejeição"),
                       contagem(c.comDivergencia) + QStringLiteral(" com divergência"),
                       contagem(c.soAvisos) + QStringLiteral(" só com avisos"),
                       contagem(c.semAchados) + QStringLiteral(" sem achados")};
    // The four parts above appear even at zero; this one only when it has something to count.
    if (c.canceladas > 0)
      partes << plural(c.canceladas, QStringLiteral("cancelada"), QStringLiteral("canceladas"));
    texto += QStringLiteral(": ") + partes.join(QStringLiteral(", "));
  }
  if (c.eventos > 0)
    texto += QStringLiteral("; ") + plural(c.eventos, QStringLiteral("evento"), QStringLiteral("eventos"));
  if (c.ilegiveis > 0)
    texto += QStringLiteral("; ") +
             plural(c.ilegiveis, QStringLiteral("entrada ilegível"), QStringLiteral("entradas ilegíveis"));
  return texto + u'.';
}

QString textoCancelamento(const TAndamento& andamento) {
  if (andamento.total == 0) // stopped before the inputs were counted
    return QStringLiteral("Conferência cancelada: ") +
           plural(andamento.feitos, QStringLiteral("nota conferida."), QStringLiteral("notas conferidas."));
  return QStringLiteral("Conferência cancelada: %1 de %2 notas conferidas.")
      .arg(contagem(andamento.feitos), contagem(andamento.total));
}

QString textoLinhasMostradas(std::size_t mostradas, std::size_t todas) {
  if (todas == 0)
    return {};
  if (mostradas == todas)
    return plural(todas, QStringLiteral("entrada"), QStringLiteral("entradas"));
  return QStringLiteral("%1 de %2 entradas").arg(contagem(mostradas), contagem(todas));
}
