#include "UConsultaVigencias.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <vector>

#include "EDBEngineError.h"
#include "UArquivoTabela.h"
#include "UEstados.h"
#include "USqlCipher.h"
#include "UTabelasAliquotas.h"
#include "UValorDecimal.h"

using nota::lePercentual;
using nota::TLeituraPercentual;
using nota::TPercentual;

namespace {

using namespace tabelasAliquotas;

QString linhaArquivo(const QString& arquivo) {
  return QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(arquivo);
}

[[noreturn]] void erroSqlCipher(int rc, const TBaseSqlCipher& base, const QString& arquivo) {
  throw EDBEngineError(codigoBaseSqlCipher + (rc & 0xFF), {base.mensagemErro(), linhaArquivo(arquivo)});
}

QString localizaArquivo(const QString& pasta) {
  const QStringList achados = arquivosDaTabela(pasta, tabelaVigencia);
  if (achados.size() > 1) {
    QStringList linhas{QStringLiteral("Mais de um arquivo corresponde à tabela %1.").arg(tabelaVigencia)};
    for (const QString& arquivo : achados)
      linhas.append(linhaArquivo(arquivo));
    throw EDBEngineError(codigoNomeAmbiguo, linhas);
  }
  if (achados.isEmpty())
    throw EDBEngineError(codigoTabelaInexistente,
                         {QStringLiteral("A tabela não existe."), QStringLiteral("Tabela: ") + tabelaVigencia,
                          linhaArquivo(QDir(pasta).filePath(arquivoVigencia))});
  return achados.first();
}

// Opens the file with the key and checks the key at once (SQLCipher only finds a wrong one at the first read).
// Returns the name of the table inside: the one named after the file, or else the file's only table.
QString abreComChave(TBaseSqlCipher& base, const QString& arquivo, const QString& senha) {
  int rc = base.abreSomenteLeitura(arquivo);
  if (rc != SQLITE_OK)
    erroSqlCipher(rc, base, arquivo);
  rc = base.defineChave(senha.toUtf8());
  if (rc != SQLITE_OK)
    erroSqlCipher(rc, base, arquivo);
  {
    // Without the cipher the key would be ignored and a file in the clear read as if it were ours.
    TInstrucaoSqlCipher versao;
    if (versao.prepara(base.handle(), "PRAGMA cipher_version") != SQLITE_OK || versao.passo() != SQLITE_ROW ||
        versao.valorColuna(0).toString().isEmpty())
      throw EDBEngineError(codigoErroInicializacao,
                           {QStringLiteral("An error occurred while attempting to initialize the database engine "
                                           "(error %1)")
                                .arg(codigoHexadecimal(codigoErroInicializacao))});
  }
  TInstrucaoSqlCipher tabelas;
  rc = tabelas.prepara(base.handle(), "SELECT name FROM sqlite_master WHERE type = 'table'");
  QStringList nomes;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = tabelas.passo();
    if (rc == SQLITE_ROW)
      nomes.append(tabelas.valorColuna(0).toString());
  }
  if (rc == SQLITE_NOTADB)
    throw EDBEngineError(codigoSenhaInvalida, {QStringLiteral("Senha inválida."), linhaArquivo(arquivo)});
  if (rc != SQLITE_DONE)
    erroSqlCipher(rc, base, arquivo);
  const QString nomeArquivo = QFileInfo(arquivo).completeBaseName();
  for (const QString& nome : nomes)
    if (nome.compare(nomeArquivo, Qt::CaseInsensitive) == 0)
      return nome;
  if (nomes.size() == 1)
    return nomes.first();
  throw EDBEngineError(codigoTabelaInexistente,
                       {QStringLiteral("O arquivo não contém a tabela %1.").arg(nomeArquivo), linhaArquivo(arquivo)});
}

QString identificador(const QString& nome) {
  QString entre = nome;
  entre.replace(QLatin1Char('"'), QStringLiteral("\"\""));
  return QLatin1Char('"') + entre + QLatin1Char('"');
}

// The fields of one row, read in the order of the statement, each checked as the table tool writes it.
class TLeitorLinha {
public:
  TLeitorLinha(const TInstrucaoSqlCipher& instrucao, const QString& arquivo, int linha)
      : instrucao_(instrucao), arquivo_(arquivo), linha_(linha) {}

  // A text field; nullopt for NULL when it may be missing.
  std::optional<QString> texto(int coluna, const QString& campo, bool obrigatorio) const {
    const QVariant valor = instrucao_.valorColuna(coluna);
    if (!valor.isValid()) {
      if (obrigatorio)
        recusa(campo, QString(), QStringLiteral("está vazio"));
      return std::nullopt;
    }
    if (valor.typeId() != QMetaType::QString)
      recusa(campo, valor.toString(), QStringLiteral("não é texto"));
    const QString lido = valor.toString();
    if (obrigatorio && lido.trimmed().isEmpty())
      recusa(campo, lido, QStringLiteral("está vazio"));
    return lido;
  }

  nfe::TData data(int coluna, const QString& campo) const { return dataDe(*texto(coluna, campo, true), campo); }

  std::optional<nfe::TData> dataOpcional(int coluna, const QString& campo) const {
    const std::optional<QString> lido = texto(coluna, campo, false);
    if (!lido)
      return std::nullopt;
    return dataDe(*lido, campo);
  }

  // An exact decimal from 0 to 100 with at most four places, a point before them.
  TPercentual percentual(int coluna, const QString& campo) const {
    const QString lido = *texto(coluna, campo, true);
    static const QRegularExpression formato(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,4})?$"));
    const TLeituraPercentual valor = lePercentual(lido.toStdString(), '.');
    if (!formato.match(lido).hasMatch() || !valor.valor)
      recusa(campo, lido, QStringLiteral("não é uma alíquota entre 0 e 100 com até quatro decimais"));
    return *valor.valor;
  }

  [[noreturn]] void recusa(const QString& campo, const QString& valor, const QString& motivo) const {
    throw EDBEngineError(codigoAliquotaInvalida,
                         {QStringLiteral("Linha %1 da tabela de vigências: o campo %2 (\"%3\") %4.")
                              .arg(linha_)
                              .arg(campo, valor, motivo),
                          linhaArquivo(arquivo_)});
  }

private:
  nfe::TData dataDe(const QString& lido, const QString& campo) const {
    static const QRegularExpression formato(QStringLiteral("^[0-9]{4}-[0-9]{2}-[0-9]{2}$"));
    const QDate data = QDate::fromString(lido, Qt::ISODate);
    if (!formato.match(lido).hasMatch() || !data.isValid())
      recusa(campo, lido, QStringLiteral("não é uma data AAAA-MM-DD"));
    return {data.year(), data.month(), data.day()};
  }

  const TInstrucaoSqlCipher& instrucao_;
  const QString& arquivo_;
  int linha_;
};

nfe::TVigencia leLinha(const TLeitorLinha& leitor) {
  nfe::TVigencia v;
  const QString uf = *leitor.texto(0, campoUF, true);
  if (uf.size() != 2 || ufToCuf(uf.toStdString()) == 0)
    leitor.recusa(campoUF, uf, QStringLiteral("não é uma UF"));
  v.uf = uf.toStdString();
  v.inicio = leitor.data(1, campoInicio);
  v.fim = leitor.dataOpcional(2, campoFim);
  if (v.fim && *v.fim < v.inicio)
    leitor.recusa(campoFim, *leitor.texto(2, campoFim, false), QStringLiteral("é anterior ao início"));
  v.interna = leitor.percentual(3, campoInterna);
  v.fcp = leitor.percentual(4, campoFCP);
  v.lei = leitor.texto(5, campoLei, true)->toStdString();
  v.fonte = leitor.texto(6, campoFonte, true)->toStdString();
  const QString confianca = *leitor.texto(7, campoConfianca, true);
  if (confianca != QStringLiteral("alta") && confianca != QStringLiteral("média") &&
      confianca != QStringLiteral("baixa"))
    leitor.recusa(campoConfianca, confianca, QStringLiteral("não é alta, média nem baixa"));
  v.confianca = confianca.toStdString();
  leitor.texto(8, campoObservacao, false); // only its form: the core keeps no note
  return v;
}

QString textoData(const nfe::TData& data) {
  return QDate(data.ano, data.mes, data.dia).toString(QStringLiteral("dd/MM/yyyy"));
}

// Two rows of one state in force on the same day would make the lookup's answer depend on their order.
void recusaSobreposicao(const nfe::TTabelaVigencias& tabela, const QString& arquivo) {
  const std::vector<nfe::TVigencia>& linhas = tabela.linhas();
  for (std::size_t i = 1; i < linhas.size(); ++i) {
    const nfe::TVigencia& antes = linhas[i - 1];
    const nfe::TVigencia& depois = linhas[i];
    if (antes.uf == depois.uf && (!antes.fim || !(*antes.fim < depois.inicio)))
      throw EDBEngineError(codigoAliquotaInvalida,
                           {QStringLiteral("A tabela de vigências tem duas linhas de %1 em vigor em %2.")
                                .arg(QString::fromStdString(depois.uf), textoData(depois.inicio)),
                            linhaArquivo(arquivo)});
  }
}

} // namespace

nfe::TTabelaVigencias leTabelaVigencias(const QString& pasta, const QString& senha) {
  const QString arquivo = localizaArquivo(pasta);
  TBaseSqlCipher base;
  const QString tabela = abreComChave(base, arquivo, senha);

  QStringList campos;
  for (const QString& campo :
       {campoUF, campoInicio, campoFim, campoInterna, campoFCP, campoLei, campoFonte, campoConfianca, campoObservacao})
    campos << identificador(campo);
  std::vector<nfe::TVigencia> linhas;
  {
    TInstrucaoSqlCipher consulta;
    int rc = consulta.prepara(base.handle(), QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                                 .arg(campos.join(QStringLiteral(", ")), identificador(tabela))
                                                 .toUtf8());
    if (rc != SQLITE_OK)
      erroSqlCipher(rc, base, arquivo);
    int numero = 0;
    while ((rc = consulta.passo()) == SQLITE_ROW)
      linhas.push_back(leLinha(TLeitorLinha(consulta, arquivo, ++numero)));
    if (rc != SQLITE_DONE)
      erroSqlCipher(rc, base, arquivo);
  }
  nfe::TTabelaVigencias vigencias(std::move(linhas));
  recusaSobreposicao(vigencias, arquivo);
  return vigencias;
}
