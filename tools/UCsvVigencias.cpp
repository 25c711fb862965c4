#include "UCsvVigencias.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>

#include "UCsvRegistros.h"
#include "UEstados.h"
#include "UValorDecimal.h"

using nota::formataPercentualExato;
using nota::lePercentual;
using nota::TLeituraPercentual;
using nota::TPercentual;
using nota::umPorCento;

namespace {

const QStringList cabecalhoEsperado = {
    QStringLiteral("UF"),          QStringLiteral("inicio"), QStringLiteral("fim"),   QStringLiteral("aliquotaInterna"),
    QStringLiteral("aliquotaFCP"), QStringLiteral("lei"),    QStringLiteral("fonte"), QStringLiteral("confianca"),
    QStringLiteral("observacao")};

const QDate inicioDaPartilha(2016, 1, 1);

QDate qData(const nfe::TData& data) {
  return QDate(data.ano, data.mes, data.dia);
}

QString texto(const nfe::TData& data) {
  return qData(data).toString(Qt::ISODate);
}

QString texto(const std::string& texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

QString texto(TPercentual percentual) {
  return QString::fromStdString(formataPercentualExato(percentual, '.'));
}

nfe::TData leData(const QString& caminho, int linha, const QString& nome, const QString& lido) {
  static const QRegularExpression formato(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
  const QDate data = QDate::fromString(lido, Qt::ISODate);
  if (!formato.match(lido).hasMatch() || !data.isValid())
    falhaCsv(caminho, linha, QStringLiteral("%1 \"%2\" não é uma data AAAA-MM-DD").arg(nome, lido));
  return {data.year(), data.month(), data.day()};
}

TPercentual lePercentualExato(const QString& caminho, int linha, const QString& nome, const QString& lido) {
  static const QRegularExpression formato(QStringLiteral("^[0-9]+(\\.[0-9]+)?$"));
  const TLeituraPercentual valor = lePercentual(lido.toStdString(), '.');
  if (!formato.match(lido).hasMatch() || !valor.valor)
    falhaCsv(caminho, linha,
             QStringLiteral("%1 \"%2\" não é um percentual entre 0 e 100 com ponto decimal e até quatro decimais")
                 .arg(nome, lido));
  return *valor.valor;
}

QString leObrigatorio(const QString& caminho, int linha, const QString& nome, const QString& lido) {
  if (lido.isEmpty())
    falhaCsv(caminho, linha, QStringLiteral("%1 vazio: toda linha diz a lei e a fonte").arg(nome));
  return lido;
}

TVigenciaCsv leLinha(const QString& caminho, const TRegistroCsv& r) {
  auto campo = [&](int i) { return r.campos.at(i).trimmed(); };
  TVigenciaCsv lida;
  lida.linha = r.linha;
  nfe::TVigencia& v = lida.dados.vigencia;
  const QString uf = campo(0);
  static const QRegularExpression formatoUF(QStringLiteral("^[A-Z]{2}$"));
  if (!formatoUF.match(uf).hasMatch() || ufToCuf(uf.toStdString()) == 0)
    falhaCsv(caminho, r.linha, QStringLiteral("UF \"%1\" não é uma UF").arg(r.campos.at(0)));
  v.uf = uf.toStdString();
  v.inicio = leData(caminho, r.linha, QStringLiteral("inicio"), campo(1));
  if (!campo(2).isEmpty()) {
    v.fim = leData(caminho, r.linha, QStringLiteral("fim"), campo(2));
    if (*v.fim < v.inicio)
      falhaCsv(caminho, r.linha, QStringLiteral("fim %1 antes do início %2").arg(campo(2), campo(1)));
  }
  v.interna = lePercentualExato(caminho, r.linha, QStringLiteral("aliquotaInterna"), campo(3));
  v.fcp = lePercentualExato(caminho, r.linha, QStringLiteral("aliquotaFCP"), campo(4));
  v.lei = leObrigatorio(caminho, r.linha, QStringLiteral("lei"), campo(5)).toStdString();
  v.fonte = leObrigatorio(caminho, r.linha, QStringLiteral("fonte"), campo(6)).toStdString();
  const QString confianca = campo(7);
  if (confianca != QStringLiteral("alta") && confianca != QStringLiteral("média") &&
      confianca != QStringLiteral("baixa"))
    falhaCsv(caminho, r.linha, QStringLiteral("confianca \"%1\" não é alta, média nem baixa").arg(r.campos.at(7)));
  v.confianca = confianca.toStdString();
  lida.dados.observacao = campo(8);
  return lida;
}

// Each state's rows, by start: from 2016-01-01 to today without a day missing or counted twice.
void confereContinuidade(const QString& caminho, const std::vector<TVigenciaCsv>& vigencias) {
  std::map<std::string, std::vector<const TVigenciaCsv*>> porUF;
  for (const TVigenciaCsv& v : vigencias)
    porUF[v.dados.vigencia.uf].push_back(&v);
  QStringList faltam;
  for (std::string_view uf : UFs)
    if (!porUF.contains(std::string(uf)))
      faltam << QString::fromLatin1(uf.data(), static_cast<qsizetype>(uf.size()));
  if (!faltam.isEmpty())
    falhaCsv(caminho, 1,
             QStringLiteral("sem linhas de %1: toda UF tem suas alíquotas desde %2")
                 .arg(faltam.join(QStringLiteral(", ")), inicioDaPartilha.toString(Qt::ISODate)));

  for (auto& [uf, linhas] : porUF) {
    std::stable_sort(linhas.begin(), linhas.end(), [](const TVigenciaCsv* a, const TVigenciaCsv* b) {
      return a->dados.vigencia.inicio < b->dados.vigencia.inicio;
    });
    const TVigenciaCsv& primeira = *linhas.front();
    if (qData(primeira.dados.vigencia.inicio) != inicioDaPartilha)
      falhaCsv(caminho, primeira.linha,
               QStringLiteral("a primeira linha de %1 começa em %2: as alíquotas vão de %3 em diante")
                   .arg(texto(uf), texto(primeira.dados.vigencia.inicio), inicioDaPartilha.toString(Qt::ISODate)));
    for (std::size_t i = 1; i < linhas.size(); ++i) {
      const TVigenciaCsv& antes = *linhas[i - 1];
      const TVigenciaCsv& depois = *linhas[i];
      const nfe::TVigencia& a = antes.dados.vigencia;
      const nfe::TVigencia& d = depois.dados.vigencia;
      if (!a.fim || !(*a.fim < d.inicio)) {
        const QString periodo = a.fim ? texto(a.inicio) + QStringLiteral(" a ") + texto(*a.fim)
                                      : QStringLiteral("desde ") + texto(a.inicio) + QStringLiteral(", sem fim");
        falhaCsv(caminho, depois.linha,
                 QStringLiteral("começa em %1, dentro do período da linha %2 de %3 (%4): feche o fim da linha "
                                "anterior na véspera")
                     .arg(texto(d.inicio))
                     .arg(antes.linha)
                     .arg(texto(uf), periodo));
      }
      const QDate seguinte = qData(*a.fim).addDays(1);
      if (qData(d.inicio) != seguinte)
        falhaCsv(caminho, depois.linha,
                 QStringLiteral("começa em %1, mas a linha %2 de %3 termina em %4: faltam os dias de %5 a %6")
                     .arg(texto(d.inicio))
                     .arg(antes.linha)
                     .arg(texto(uf), texto(*a.fim), seguinte.toString(Qt::ISODate),
                          qData(d.inicio).addDays(-1).toString(Qt::ISODate)));
    }
    const TVigenciaCsv& ultima = *linhas.back();
    if (ultima.dados.vigencia.fim)
      falhaCsv(caminho, ultima.linha,
               QStringLiteral("a última linha de %1 termina em %2: a linha em vigor fica sem fim")
                   .arg(texto(uf), texto(*ultima.dados.vigencia.fim)));
  }
}

// A figure of today's CSV as an exact percentage; nullopt when it has more than four decimals.
std::optional<TPercentual> percentualAtual(const std::optional<double>& valor) {
  const double escalado = valor.value_or(0) * umPorCento;
  const double inteiro = std::round(escalado);
  if (std::abs(escalado - inteiro) > 1e-6)
    return std::nullopt;
  return static_cast<TPercentual>(inteiro);
}

} // namespace

QString csvVigenciasAoLado(const QString& caminhoCsvAtual) {
  return QFileInfo(caminhoCsvAtual).dir().filePath(nomeCsvVigencias);
}

std::vector<TVigenciaCsv> leCsvVigencias(const QString& caminho) {
  std::vector<TVigenciaCsv> vigencias;
  for (const TRegistroCsv& r : leRegistrosCsv(caminho, cabecalhoEsperado))
    vigencias.push_back(leLinha(caminho, r));
  confereContinuidade(caminho, vigencias);
  return vigencias;
}

void confereVigenciasComAtuais(const std::vector<TVigenciaCsv>& vigencias, const QString& caminhoVigencias,
                               const QList<TAliquotaUF>& atuais, const QString& caminhoAtuais) {
  const QString nomeAtuais = QFileInfo(caminhoAtuais).fileName();
  std::map<QString, const TVigenciaCsv*> emVigor;
  for (const TVigenciaCsv& v : vigencias)
    if (!v.dados.vigencia.fim)
      emVigor[texto(v.dados.vigencia.uf)] = &v;
  for (const TAliquotaUF& a : atuais) {
    const auto achada = emVigor.find(a.uf);
    if (achada == emVigor.end())
      falhaCsv(caminhoAtuais, a.linha,
               QStringLiteral("%1 não tem linha em vigor em %2").arg(a.uf, QFileInfo(caminhoVigencias).fileName()));
    const TVigenciaCsv& linha = *achada->second;
    const nfe::TVigencia& v = linha.dados.vigencia;
    if (percentualAtual(a.aliquotaInterna) != v.interna || percentualAtual(a.aliquotaFCP) != v.fcp)
      falhaCsv(caminhoVigencias, linha.linha,
               QStringLiteral("a linha em vigor de %1 (desde %2) dá %3 e FCP %4, mas %5, linha %6, dá %7 e FCP %8: "
                              "as duas devem concordar")
                   .arg(a.uf, texto(v.inicio), texto(v.interna), texto(v.fcp), nomeAtuais)
                   .arg(a.linha)
                   .arg(QString::number(a.aliquotaInterna.value_or(0)), QString::number(a.aliquotaFCP.value_or(0))));
    const QString inicio = texto(v.inicio);
    const bool soAno = a.vigencia.size() == 4;
    if (!a.vigencia.isEmpty() && a.vigencia != (soAno ? inicio.left(4) : inicio))
      falhaCsv(caminhoVigencias, linha.linha,
               QStringLiteral("a linha em vigor de %1 começa em %2, mas %3, linha %4, dá a vigência %5: as duas "
                              "devem concordar")
                   .arg(a.uf, inicio, nomeAtuais)
                   .arg(a.linha)
                   .arg(a.vigencia));
    emVigor.erase(achada);
  }
  if (!emVigor.empty())
    falhaCsv(caminhoVigencias, emVigor.begin()->second->linha,
             QStringLiteral("%1 não está em %2").arg(emVigor.begin()->first, nomeAtuais));
}
