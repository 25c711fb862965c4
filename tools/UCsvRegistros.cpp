#include "UCsvRegistros.h"

#include <QFile>

#include "UTabelaCifrada.h"

namespace {

// RFC 4180: fields may be quoted, a quote inside is doubled, and a quoted field may span lines.
QList<TRegistroCsv> separaRegistros(const QString& caminho, const QString& texto) {
  QList<TRegistroCsv> registros;
  TRegistroCsv atual;
  QString campo;
  bool entreAspas = false;
  bool campoComAspas = false;
  int linha = 1;
  atual.linha = 1;
  auto fechaCampo = [&] {
    atual.campos.append(campo);
    campo.clear();
    campoComAspas = false;
  };
  auto fechaRegistro = [&] {
    fechaCampo();
    if (!(atual.campos.size() == 1 && atual.campos.first().isEmpty()))
      registros.append(atual);
    atual = TRegistroCsv{linha, {}};
  };
  for (qsizetype i = 0; i < texto.size(); ++i) {
    const QChar c = texto.at(i);
    if (entreAspas) {
      if (c == QLatin1Char('"')) {
        if (i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('"')) {
          campo.append(c);
          ++i;
        } else {
          entreAspas = false;
        }
      } else {
        if (c == QLatin1Char('\n'))
          ++linha;
        campo.append(c);
      }
    } else if (c == QLatin1Char('"')) {
      if (!campo.isEmpty() || campoComAspas)
        falhaCsv(caminho, linha, QStringLiteral("aspas no meio de um campo"));
      entreAspas = true;
      campoComAspas = true;
    } else if (c == QLatin1Char(',')) {
      fechaCampo();
    } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
      if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto.at(i + 1) == QLatin1Char('\n'))
        ++i;
      ++linha;
      fechaRegistro();
    } else {
      if (campoComAspas)
        falhaCsv(caminho, linha, QStringLiteral("texto depois das aspas de fechamento"));
      campo.append(c);
    }
  }
  if (entreAspas)
    falhaCsv(caminho, atual.linha, QStringLiteral("aspas sem fechamento"));
  fechaRegistro();
  return registros;
}

} // namespace

void falhaCsv(const QString& caminho, int linha, const QString& motivo) {
  throw EErroTabelas(QStringLiteral("%1, linha %2: %3").arg(caminho).arg(linha).arg(motivo).toStdString());
}

QList<TRegistroCsv> leRegistrosCsv(const QString& caminho, const QStringList& cabecalho) {
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::ReadOnly))
    throw EErroTabelas(QStringLiteral("Não foi possível ler %1: %2").arg(caminho, arquivo.errorString()).toStdString());
  QString texto = QString::fromUtf8(arquivo.readAll());
  if (texto.startsWith(QChar(0xFEFF)))
    texto.remove(0, 1);

  QList<TRegistroCsv> registros = separaRegistros(caminho, texto);
  if (registros.isEmpty() || registros.first().campos != cabecalho)
    falhaCsv(caminho, 1, QStringLiteral("o cabeçalho deve ser: ") + cabecalho.join(QLatin1Char(',')));
  registros.removeFirst();
  for (const TRegistroCsv& r : registros)
    if (r.campos.size() != cabecalho.size())
      falhaCsv(caminho, r.linha, QStringLiteral("%1 campos em vez de %2").arg(r.campos.size()).arg(cabecalho.size()));
  return registros;
}
