#include "UCsvAliquotas.h"

#include <QDate>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <cmath>

#include "UCsvRegistros.h"
#include "UCsvVigencias.h"
#include "UTabelasAliquotas.h"

namespace {

const QStringList cabecalhoEsperado = {QStringLiteral("UF"),          QStringLiteral("aliquotaInterna"),
                                       QStringLiteral("aliquotaFCP"), QStringLiteral("vigencia"),
                                       QStringLiteral("fonteLegal"),  QStringLiteral("confirmado"),
                                       QStringLiteral("observacao")};

std::optional<double> lePercentual(const QString& caminho, int linha, const QString& nome, const QString& texto) {
  const QString limpo = texto.trimmed();
  if (limpo.isEmpty())
    return std::nullopt;
  static const QRegularExpression formato(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
  bool ok = false;
  const double valor = limpo.toDouble(&ok); // QString::toDouble ignores the locale: '.' is the decimal point
  if (!formato.match(limpo).hasMatch() || !ok || !std::isfinite(valor) || valor > 100)
    falhaCsv(caminho, linha,
             QStringLiteral("%1 \"%2\" não é um percentual entre 0 e 100 com ponto decimal").arg(nome, texto));
  return valor;
}

QString leVigencia(const QString& caminho, int linha, const QString& texto) {
  const QString limpo = texto.trimmed();
  static const QRegularExpression ano(QStringLiteral("^[0-9]{4}$"));
  if (limpo.isEmpty() || ano.match(limpo).hasMatch())
    return limpo;
  if (!QDate::fromString(limpo, Qt::ISODate).isValid() || limpo.size() != 10)
    falhaCsv(caminho, linha, QStringLiteral("vigencia \"%1\" não é AAAA-MM-DD nem AAAA").arg(texto));
  return limpo;
}

bool leConfirmado(const QString& caminho, int linha, const QString& texto) {
  const QString limpo = texto.trimmed().toLower();
  if (limpo == QStringLiteral("sim"))
    return true;
  if (limpo == QStringLiteral("nao") || limpo == QStringLiteral("não"))
    return false;
  falhaCsv(caminho, linha, QStringLiteral("confirmado \"%1\" não é sim nem nao").arg(texto));
}

} // namespace

QList<TAliquotaUF> leCsvAliquotas(const QString& caminhoCsv) {
  static const QRegularExpression formatoUF(QStringLiteral("^[A-Z]{2}$"));
  QList<TAliquotaUF> aliquotas;
  QSet<QString> vistas;
  for (const TRegistroCsv& r : leRegistrosCsv(caminhoCsv, cabecalhoEsperado)) {
    TAliquotaUF a;
    a.linha = r.linha;
    a.uf = r.campos.at(0).trimmed();
    if (!formatoUF.match(a.uf).hasMatch())
      falhaCsv(caminhoCsv, r.linha, QStringLiteral("UF \"%1\" não tem duas letras maiúsculas").arg(r.campos.at(0)));
    if (vistas.contains(a.uf))
      falhaCsv(caminhoCsv, r.linha, QStringLiteral("UF %1 repetida").arg(a.uf));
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
  // Both files are read and checked before anything is written: a fault in the data leaves the tables as they were.
  const QList<TAliquotaUF> aliquotas = leCsvAliquotas(caminhoCsv);
  const QString caminhoVigencias = csvVigenciasAoLado(caminhoCsv);
  const std::vector<TVigenciaCsv> vigencias = leCsvVigencias(caminhoVigencias);
  confereVigenciasComAtuais(vigencias, caminhoVigencias, aliquotas, caminhoCsv);

  QList<TLinhaTabela> fcp;
  QList<TLinhaTabela> interna;
  for (const TAliquotaUF& a : aliquotas) {
    fcp.append({a.uf, a.aliquotaFCP});
    interna.append({a.uf, a.aliquotaInterna});
  }
  QList<TLinhaVigenciaTabela> datadas;
  for (const TVigenciaCsv& v : vigencias)
    datadas.append(v.dados);
  const QDir pasta(pastaSaida);
  using namespace tabelasAliquotas;
  gravaTabelaAliquotas(pasta.filePath(arquivoFCP), campoFCP, fcp, senha);
  gravaTabelaAliquotas(pasta.filePath(arquivoICMS), campoInterna, interna, senha);
  gravaTabelaVigencias(pasta.filePath(arquivoVigencia), datadas, senha);
}
