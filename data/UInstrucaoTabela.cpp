#include "UInstrucaoTabela.h"

#include "EDBEngineError.h"

namespace {

bool inicioDeNome(QChar c) {
  return c.isLetter() || c == QLatin1Char('_');
}
bool parteDeNome(QChar c) {
  return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Index just after the quoted text that starts at i; -1 when its closing quote is missing.
qsizetype fimDoCitado(const QString& sql, qsizetype i) {
  const QChar fecho = sql.at(i) == QLatin1Char('[') ? QLatin1Char(']') : sql.at(i);
  qsizetype j = i + 1;
  while (j < sql.size()) {
    if (sql.at(j) == fecho) {
      if (fecho != QLatin1Char(']') && j + 1 < sql.size() && sql.at(j + 1) == fecho) {
        j += 2;
        continue;
      }
      return j + 1;
    }
    ++j;
  }
  return -1;
}

// Index just after the quoted text, comment or single character that starts at i.
qsizetype pulaElemento(const QString& sql, qsizetype i) {
  const QChar c = sql.at(i);
  if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
    const qsizetype fim = fimDoCitado(sql, i);
    return fim < 0 ? sql.size() : fim;
  }
  if (c == QLatin1Char('-') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('-')) {
    const qsizetype fim = sql.indexOf(QLatin1Char('\n'), i);
    return fim < 0 ? sql.size() : fim + 1;
  }
  if (c == QLatin1Char('/') && i + 1 < sql.size() && sql.at(i + 1) == QLatin1Char('*')) {
    const qsizetype fim = sql.indexOf(QStringLiteral("*/"), i + 2);
    return fim < 0 ? sql.size() : fim + 2;
  }
  return i + 1;
}

[[noreturn]] void naoSuportada(const QString& sql) {
  throw EDBEngineError(codigoInstrucaoNaoSuportada,
                       {QStringLiteral("Instrução SQL não suportada pelo motor de tabelas."), sql.simplified()});
}

// The words of the statement at the top level (outside quotes, comments and parentheses), with their positions.
struct TPalavra {
  qsizetype inicio;
  qsizetype fim;
};

QList<TPalavra> palavrasDoNivelSuperior(const QString& sql) {
  QList<TPalavra> palavras;
  int profundidade = 0;
  qsizetype i = 0;
  while (i < sql.size()) {
    const QChar c = sql.at(i);
    if (inicioDeNome(c)) {
      qsizetype j = i + 1;
      while (j < sql.size() && parteDeNome(sql.at(j)))
        ++j;
      const bool marcador = i > 0 && (sql.at(i - 1) == QLatin1Char(':') || sql.at(i - 1) == QLatin1Char('@'));
      if (profundidade == 0 && !marcador)
        palavras.append({i, j});
      i = j;
    } else if (c.isDigit()) {
      qsizetype j = i + 1;
      while (j < sql.size() && parteDeNome(sql.at(j)))
        ++j;
      i = j;
    } else {
      if (c == QLatin1Char('('))
        ++profundidade;
      else if (c == QLatin1Char(')'))
        --profundidade;
      i = pulaElemento(sql, i);
    }
  }
  return palavras;
}

} // namespace

TInstrucaoTabela analisaInstrucao(const QString& sql) {
  const QList<TPalavra> palavras = palavrasDoNivelSuperior(sql);
  auto texto = [&](const TPalavra& p) { return QStringView(sql).mid(p.inicio, p.fim - p.inicio); };
  if (palavras.isEmpty() || texto(palavras.first()).compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0)
    naoSuportada(sql);
  qsizetype from = -1;
  for (qsizetype k = 1; k < palavras.size(); ++k) {
    if (texto(palavras.at(k)).compare(QLatin1String("FROM"), Qt::CaseInsensitive) == 0) {
      from = k;
      break;
    }
  }
  if (from < 0)
    naoSuportada(sql);

  qsizetype i = palavras.at(from).fim;
  while (i < sql.size() && sql.at(i).isSpace())
    ++i;
  if (i >= sql.size())
    naoSuportada(sql);
  TInstrucaoTabela resultado;
  resultado.antes = sql.left(i);
  qsizetype fim = i;
  if (sql.at(i) == QLatin1Char('"')) {
    fim = fimDoCitado(sql, i);
    if (fim < 0 || fim - i < 3)
      naoSuportada(sql);
    resultado.nomeTabela = sql.mid(i + 1, fim - i - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
  } else if (inicioDeNome(sql.at(i))) {
    while (fim < sql.size() && parteDeNome(sql.at(fim)))
      ++fim;
    resultado.nomeTabela = sql.mid(i, fim - i);
  } else {
    naoSuportada(sql);
  }
  // One plain table of the folder: no schema prefix, no second table after a comma.
  qsizetype k = fim;
  while (k < sql.size() && sql.at(k).isSpace())
    ++k;
  if (k < sql.size() && (sql.at(k) == QLatin1Char('.') || sql.at(k) == QLatin1Char(',')))
    naoSuportada(sql);
  resultado.depois = sql.mid(fim);
  return resultado;
}

QStringList parametrosDaInstrucao(const QString& sql) {
  QStringList nomes;
  qsizetype i = 0;
  while (i < sql.size()) {
    const QChar c = sql.at(i);
    if (c == QLatin1Char(':') && i + 1 < sql.size() && parteDeNome(sql.at(i + 1)) &&
        (i == 0 || sql.at(i - 1) != QLatin1Char(':'))) {
      qsizetype j = i + 1;
      while (j < sql.size() && parteDeNome(sql.at(j)))
        ++j;
      const QString nome = sql.mid(i + 1, j - i - 1);
      if (!nomes.contains(nome, Qt::CaseInsensitive))
        nomes.append(nome);
      i = j;
    } else {
      i = pulaElemento(sql, i);
    }
  }
  return nomes;
}

QString identificadorSql(const QString& nome) {
  QString entre = nome;
  entre.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + entre + QLatin1Char('"');
}
