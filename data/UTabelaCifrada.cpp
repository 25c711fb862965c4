#include "UTabelaCifrada.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <filesystem>
#include <system_error>

#include "USqlCipher.h"
#include "UTabelasAliquotas.h"
#include "UValorDecimal.h"

using nota::formataPercentualExato;

namespace {

[[noreturn]] void falha(const QString& caminho, const QString& motivo) {
  throw EErroTabelas(QStringLiteral("Não foi possível gravar a tabela %1: %2").arg(caminho, motivo).toStdString());
}

[[noreturn]] void falhaBase(const QString& caminho, const TBaseSqlCipher& base) {
  falha(caminho, base.handle() ? base.mensagemErro() : QStringLiteral("sem memória"));
}

QString identificador(const QString& nome) {
  QString entre = nome;
  entre.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + entre + QLatin1Char('"');
}

void executa(TBaseSqlCipher& base, const QString& caminho, const QString& sql) {
  if (base.executa(sql.toUtf8()) != SQLITE_OK)
    falhaBase(caminho, base);
}

// Without the cipher, a key is silently ignored and the table would be written in the clear.
void exigeCifra(TBaseSqlCipher& base, const QString& caminho) {
  TInstrucaoSqlCipher versao;
  if (versao.prepara(base.handle(), "PRAGMA cipher_version") != SQLITE_OK)
    falhaBase(caminho, base);
  if (versao.passo() != SQLITE_ROW || versao.valorColuna(0).toString().isEmpty())
    falha(caminho, QStringLiteral("o motor de banco de dados não tem cifra"));
}

void escreveBase(const QString& arquivo, const QString& caminho, const QString& tabela,
                 const QList<TColunaTabela>& colunas, const QList<QVariantList>& linhas, const QString& senha) {
  TBaseSqlCipher base;
  if (base.abreEscrita(arquivo) != SQLITE_OK)
    falhaBase(caminho, base);
  if (base.defineChave(senha.toUtf8()) != SQLITE_OK)
    falhaBase(caminho, base);
  exigeCifra(base, caminho);

  QStringList definicoes;
  QStringList marcadores;
  for (const TColunaTabela& coluna : colunas) {
    definicoes << identificador(coluna.nome) + QLatin1Char(' ') + coluna.tipo;
    marcadores << QStringLiteral("?");
  }
  executa(base, caminho,
          QStringLiteral("CREATE TABLE %1 (%2)").arg(identificador(tabela), definicoes.join(QStringLiteral(", "))));
  executa(base, caminho, QStringLiteral("BEGIN"));
  {
    TInstrucaoSqlCipher insercao;
    if (insercao.prepara(base.handle(), QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                            .arg(identificador(tabela), marcadores.join(QStringLiteral(", ")))
                                            .toUtf8()) != SQLITE_OK)
      falhaBase(caminho, base);
    for (const QVariantList& linha : linhas) {
      if (linha.size() != colunas.size())
        falha(caminho, QStringLiteral("uma linha com %1 valores em vez de %2").arg(linha.size()).arg(colunas.size()));
      for (qsizetype i = 0; i < linha.size(); ++i) {
        const int indice = int(i) + 1; // binds are 1-based
        const QVariant& valor = linha.at(i);
        if (!valor.isValid())
          insercao.ligaNulo(indice);
        else if (valor.typeId() == QMetaType::Double)
          insercao.ligaReal(indice, valor.toDouble());
        else
          insercao.ligaTexto(indice, valor.toString());
      }
      if (insercao.passo() != SQLITE_DONE)
        falhaBase(caminho, base);
      insercao.reinicia();
    }
  }
  executa(base, caminho, QStringLiteral("COMMIT"));
  if (base.fechaVerificando() != SQLITE_OK)
    falha(caminho, QStringLiteral("a base não pôde ser fechada"));
}

QString textoData(const nfe::TData& data) {
  return QDate(data.ano, data.mes, data.dia).toString(Qt::ISODate);
}

QString textoUtf8(const std::string& texto) {
  return QString::fromUtf8(texto.data(), static_cast<qsizetype>(texto.size()));
}

} // namespace

void gravaTabelaCifrada(const QString& caminho, const QList<TColunaTabela>& colunas, const QList<QVariantList>& linhas,
                        const QString& senha) {
  const QFileInfo destino(caminho);
  const QString tabela = destino.completeBaseName();
  if (tabela.isEmpty())
    falha(caminho, QStringLiteral("nome de arquivo sem nome de tabela"));
  if (!destino.absoluteDir().exists())
    falha(caminho, QStringLiteral("a pasta não existe"));

  // Written beside the target under a fresh name and renamed over it: the table is either the old or the new one.
  QString arquivoTemporario;
  {
    // The object must go before the rename: its close() keeps the file open, and Windows renames no open file.
    QTemporaryFile temporario(destino.absoluteDir().filePath(destino.fileName() + QStringLiteral(".XXXXXX")));
    temporario.setAutoRemove(false);
    if (!temporario.open())
      falha(caminho, temporario.errorString());
    arquivoTemporario = temporario.fileName();
  }
  try {
    escreveBase(arquivoTemporario, caminho, tabela, colunas, linhas, senha);
    QFile::setPermissions(arquivoTemporario, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::ReadOther);
    std::error_code erro;
    std::filesystem::rename(std::filesystem::path(arquivoTemporario.toStdU16String()),
                            std::filesystem::path(destino.absoluteFilePath().toStdU16String()), erro);
    if (erro)
      falha(caminho, QString::fromLocal8Bit(erro.message()));
  } catch (...) {
    QFile::remove(arquivoTemporario);
    QFile::remove(arquivoTemporario + QStringLiteral("-journal"));
    throw;
  }
}

void gravaTabelaAliquotas(const QString& caminho, const QString& campoValor, const QList<TLinhaTabela>& linhas,
                          const QString& senha) {
  QList<QVariantList> valores;
  for (const TLinhaTabela& linha : linhas)
    valores.append({linha.uf, linha.valor ? QVariant(*linha.valor) : QVariant()});
  gravaTabelaCifrada(caminho,
                     {{tabelasAliquotas::campoUF, QStringLiteral("TEXT")}, {campoValor, QStringLiteral("NUMERIC")}},
                     valores, senha);
}

void gravaTabelaVigencias(const QString& caminho, const QList<TLinhaVigenciaTabela>& linhas, const QString& senha) {
  using namespace tabelasAliquotas;
  const QString texto = QStringLiteral("TEXT");
  QList<QVariantList> valores;
  for (const TLinhaVigenciaTabela& linha : linhas) {
    const nfe::TVigencia& v = linha.vigencia;
    valores.append({textoUtf8(v.uf), textoData(v.inicio), v.fim ? QVariant(textoData(*v.fim)) : QVariant(),
                    QString::fromStdString(formataPercentualExato(v.interna, '.')),
                    QString::fromStdString(formataPercentualExato(v.fcp, '.')), textoUtf8(v.lei), textoUtf8(v.fonte),
                    textoUtf8(v.confianca), linha.observacao.isEmpty() ? QVariant() : QVariant(linha.observacao)});
  }
  gravaTabelaCifrada(caminho,
                     {{campoUF, texto},
                      {campoInicio, texto},
                      {campoFim, texto},
                      {campoInterna, texto},
                      {campoFCP, texto},
                      {campoLei, texto},
                      {campoFonte, texto},
                      {campoConfianca, texto},
                      {campoObservacao, texto}},
                     valores, senha);
}
