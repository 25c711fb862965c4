#include "UCsvAliquotas.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <cmath>

#include "UTabelasAliquotas.h"

namespace {

const QStringList cabecalhoEsperado = {QStringLiteral("UF"),          QStringLiteral("aliquotaInterna"),
                                       QStringLiteral("aliquotaFCP"), QStringLiteral("vigencia"),
                                       QStringLiteral("fonteLegal"),  QStringLiteral("confirmado"),
                                       QStringLiteral("observacao")};

struct TRegistro {
  int linha = 0; // line where the record starts, 1-based
  QStringList campos;
};

[[noreturn]] void falha(const QString& caminho, int linha, const QString& motivo) {
  throw EErroTabelas(QStringLiteral("%1, linha %2: %3").arg(caminho).arg(linha).arg(motivo).toStdString());
}

// RFC 4180: fields may be quoted, a quote inside is doubled, and a quoted field may span lines.
QList<TRegistro> separaRegistros(const QString& caminho, const QString& texto) {
  QList<TRegistro> registros;
  TRegistro atual;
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
    atual = TRegistro{linha, {}};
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
        falha(caminho, linha, QStringLiteral("aspas no meio de um campo"));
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
        falha(caminho, linha, QStringLiteral("texto depois das aspas de fechamento"));
      campo.append(c);
    }
  }
  if (entreAspas)
    falha(caminho, atual.linha, QStringLiteral("aspas sem fechamento"));
  fechaRegistro();
  return registros;
}

std::optional<double> lePercentual(const QString& caminho, int linha, const QString& nome, const QString& texto) {
  const QString limpo = texto.trimmed();
  if (limpo.isEmpty())
    return std::nullopt;
  static const QRegularExpression formato(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
  bool ok = false;
  const double valor = limpo.toDouble(&ok); // QString::toDouble ignores the locale: '.' is the decimal point
  if (!formato.match(limpo).hasMatch() || !ok || !std::isfinite(valor) || valor > 100)
    falha(caminho, linha,
          QStringLiteral("%1 \"%2\" não é um percentual entre 0 e 100 com ponto decimal").arg(nome, texto));
  return valor;
}

QString leVigencia(const QString& caminho, int linha, const QString& texto) {
  const QString limpo = texto.trimmed();
  static const QRegularExpression ano(QStringLiteral("^[0-9]{4}$"));
  if (limpo.isEmpty() || ano.match(limpo).hasMatch())
    return limpo;
  if (!QDate::fromString(limpo, Qt::ISODate).isValid() || limpo.size() != 10)
    falha(caminho, linha, QStringLiteral("vigencia \"%1\" não é AAAA-MM-DD nem AAAA").arg(texto));
  return limpo;
}

bool leConfirmado(const QString& caminho, int linha, const QString& texto) {
  const QString limpo = texto.trimmed().toLower();
  if (limpo == QStringLiteral("sim"))
    return true;
  if (limpo == QStringLiteral("nao") || limpo == QStringLiteral("não"))
    return false;
  falha(caminho, linha, QStringLiteral("confirmado \"%1\" não é sim nem nao").arg(texto));
}

} // namespace

QList<TAliquotaUF> leCsvAliquotas(const QString& caminhoCsv) {
  QFile arquivo(caminhoCsv);
  if (!arquivo.open(QIODevice::ReadOnly))
    throw EErroTabelas(
        QStringLiteral("Não foi possível ler %1: %2").arg(caminhoCsv, arquivo.errorString()).toStdString());
  QString texto = QString::fromUtf8(arquivo.readAll());
  if (texto.startsWith(QChar(0xFEFF)))
    texto.remove(0, 1);

  const QList<TRegistro> registros = separaRegistros(caminhoCsv, texto);
  if (registros.isEmpty() || registros.first().campos != cabecalhoEsperado)
    falha(caminhoCsv, 1, QStringLiteral("o cabeçalho deve ser: ") + cabecalhoEsperado.join(QLatin1Char(',')));

  static const QRegularExpression formatoUF(QStringLiteral("^[A-Z]{2}$"));
  QList<TAliquotaUF> aliquotas;
  QSet<QString> vistas;
  for (qsizetype i = 1; i < registros.size(); ++i) {
    const TRegistro& r = registros.at(i);
    if (r.campos.size() != cabecalhoEsperado.size())
      falha(caminhoCsv, r.linha,
            QStringLiteral("%1 campos em vez de %2").arg(r.campos.size()).arg(cabecalhoEsperado.size()));
    TAliquotaUF a;
    a.uf = r.campos.at(0).trimmed();
    if (!formatoUF.match(a.uf).hasMatch())
      falha(caminhoCsv, r.linha, QStringLiteral("UF \"%1\" não tem duas letras maiúsculas").arg(r.campos.at(0)));
    if (vistas.contains(a.uf))
      falha(caminhoCsv, r.linha, QStringLiteral("UF %1 repetida").arg(a.uf));
    vistas.insert(a.uf);
    a.aliquotaInterna = lePercentual(caminhoCsv, r.linha, QStringLiteral("aliquotaInterna"), r.campos.at(1));
    a.aliquotaFCP = lePercentual(caminhoCsv, r.linha, QStringLiteral("aliquotaFCP"), r.campos.at(2));
    a.vigencia = leVigencia(caminhoCsv, r.linha, r.campos.at(3));
    a.fonteLegal = r.campos.at(4).trimmed();
    a.confirmado = leConfirmado(caminhoCsv, r.linha, r.campos.at(5));
    a.observacao = r.campos.at(6).trimmed();
    aliquotas.append(a);
  }
  return aliquotas;
}

void geraTabelasAliquotas(const QString& caminhoCsv, const QString& pastaSaida, const QString& senha) {
  const QList<TAliquotaUF> aliquotas = leCsvAliquotas(caminhoCsv);
  QList<TLinhaTabela> fcp;
  QList<TLinhaTabela> interna;
  for (const TAliquotaUF& a : aliquotas) {
    fcp.append({a.uf, a.aliquotaFCP});
    interna.append({a.uf, a.aliquotaInterna});
  }
  const QDir pasta(pastaSaida);
  using namespace tabelasAliquotas;
  gravaTabelaAliquotas(pasta.filePath(arquivoFCP), campoFCP, fcp, senha);
  gravaTabelaAliquotas(pasta.filePath(arquivoICMS), campoInterna, interna, senha);
}
