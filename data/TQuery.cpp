#include "TQuery.h"

#include <QDir>
#include <cmath>

#include "EDBEngineError.h"
#include "TConexoesTabelas.h"
#include "TSession.h"
#include "UInstrucaoTabela.h"

struct TQuery::TEstado {
  QString sql;
  std::map<QString, TParam> parametros;   // by lower-case name
  QStringList nomesParametros;            // as written in the statement
  std::vector<TParam*> parametrosEmOrdem; // the same, into parametros
  bool ativa = false;
  QStringList colunas;
  std::vector<std::vector<QVariant>> linhas; // the copied result
};

double TField::AsFloat() const {
  switch (valor_.typeId()) {
  case QMetaType::UnknownType:
    return 0;
  case QMetaType::Double:
  case QMetaType::LongLong:
  case QMetaType::Int:
    return valor_.toDouble();
  default:
    break;
  }
  const QString texto = valor_.toString().trimmed();
  if (texto.isEmpty())
    return 0;
  bool ok = false;
  const double valor = texto.toDouble(&ok); // '.' as decimal point, whatever the locale
  if (!ok || !std::isfinite(valor))
    throw EDBEngineError(codigoValorNaoNumerico, {QStringLiteral("'%1' não é um valor numérico válido.").arg(texto)});
  return valor;
}

QString TField::AsString() const {
  if (valor_.typeId() == QMetaType::Double)
    return QString::number(valor_.toDouble(), 'g', 17);
  return valor_.toString();
}

TQuery::TQuery(QObject* owner) : QObject(owner), estado_(std::make_unique<TEstado>()) {}

TQuery::~TQuery() = default;

void TQuery::setSQL(const QString& texto) {
  Close();
  estado_->sql = texto;
  estado_->parametros.clear();
  estado_->parametrosEmOrdem.clear();
  estado_->nomesParametros = parametrosDaInstrucao(texto);
  for (const QString& nome : estado_->nomesParametros)
    estado_->parametrosEmOrdem.push_back(&estado_->parametros[nome.toLower()]);
}

QString TQuery::SQL() const {
  return estado_->sql;
}

TParam& TQuery::ParamByName(const QString& nome) {
  auto it = estado_->parametros.find(nome.toLower());
  if (it == estado_->parametros.end())
    throw EDBEngineError(codigoParametroInexistente,
                         {QStringLiteral("O parâmetro '%1' não existe na instrução.").arg(nome)});
  return it->second;
}

void TQuery::Open() {
  if (estado_->ativa)
    return;
  TConexoesTabelas& conexoes = Session.conexoes();
  // A session that could not start tries again on every access.
  conexoes.inicia();

  const TAnaliseInstrucao& analise = conexoes.analisa(estado_->sql);
  TTabelaAberta& tabela = conexoes.tabela(conexoes.pastaAbsoluta(DatabaseName), analise);

  auto erro = [&](int rc) {
    return EDBEngineError(
        codigoBaseSqlCipher + (rc & 0xFF),
        {tabela.base.mensagemErro(), QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(tabela.arquivo)});
  };
  // Prepared once per connection and text, then reused: the lookup runs the same two statements every time.
  auto preparada = tabela.instrucoes.find(estado_->sql);
  if (preparada == tabela.instrucoes.end()) {
    // The table's name comes from the file, quoted; the rest of the statement is the program's own text.
    const TInstrucaoTabela& instrucao = analise.instrucao;
    const QByteArray textoSql = (instrucao.antes + identificadorSql(tabela.nomeTabela) + instrucao.depois).toUtf8();
    TInstrucaoPreparada nova{std::make_unique<TInstrucaoSqlCipher>(), {}, {}};
    QByteArray resto;
    const int rc = nova.instrucao->prepara(tabela.base.handle(), textoSql, &resto);
    if (rc != SQLITE_OK)
      throw erro(rc);
    if (!resto.trimmed().isEmpty() && resto.trimmed() != ";")
      throw EDBEngineError(codigoInstrucaoNaoSuportada,
                           {QStringLiteral("Apenas uma instrução SQL por consulta."), estado_->sql.simplified()});
    // The same text always declares the same parameters, in the same order.
    for (const QString& nome : estado_->nomesParametros)
      nova.indices.push_back(nova.instrucao->indiceParametro(QByteArray(":") + nome.toUtf8()));
    for (int c = 0; c < nova.instrucao->colunas(); ++c)
      nova.colunas.append(nova.instrucao->nomeColuna(c));
    preparada = tabela.instrucoes.emplace(estado_->sql, std::move(nova)).first;
  }
  TInstrucaoSqlCipher& consulta = *preparada->second.instrucao;
  // However this ends, the statement is left ready for the next query and holds no read lock.
  struct TReinicia {
    TInstrucaoSqlCipher& instrucao;
    ~TReinicia() { instrucao.reinicia(); }
  } reinicia{consulta};
  int rc = SQLITE_OK;

  for (std::size_t p = 0; p < estado_->parametrosEmOrdem.size(); ++p) {
    const int indice = preparada->second.indices[p];
    if (indice == 0)
      continue;
    const QVariant& valor = estado_->parametrosEmOrdem[p]->valor();
    if (!valor.isValid())
      throw EDBEngineError(
          codigoParametroSemValor,
          {QStringLiteral("Nenhum valor para o parâmetro '%1'.").arg(estado_->nomesParametros[qsizetype(p)])});
    rc = consulta.ligaTexto(indice, valor.toString());
    if (rc != SQLITE_OK)
      throw erro(rc);
  }

  const QStringList& colunas = preparada->second.colunas;
  std::vector<std::vector<QVariant>> linhas;
  while ((rc = consulta.passo()) == SQLITE_ROW) {
    std::vector<QVariant> linha;
    linha.reserve(std::size_t(colunas.size()));
    for (int c = 0; c < colunas.size(); ++c)
      linha.push_back(consulta.valorColuna(c));
    linhas.push_back(std::move(linha));
  }
  if (rc != SQLITE_DONE)
    throw erro(rc);

  estado_->colunas = colunas;
  estado_->linhas = std::move(linhas);
  estado_->ativa = true;
}

void TQuery::Close() {
  estado_->ativa = false;
  estado_->colunas.clear();
  estado_->linhas.clear();
}

bool TQuery::Active() const {
  return estado_->ativa;
}

int TQuery::RecordCount() const {
  return estado_->ativa ? int(estado_->linhas.size()) : -1;
}

TField TQuery::FieldByName(const QString& nome) const {
  if (!estado_->ativa)
    throw EDBEngineError(codigoConsultaFechada, {QStringLiteral("Operação não permitida com a consulta fechada.")});
  qsizetype coluna = 0;
  while (coluna < estado_->colunas.size() && estado_->colunas.at(coluna).compare(nome, Qt::CaseInsensitive) != 0)
    ++coluna;
  if (coluna == estado_->colunas.size())
    throw EDBEngineError(codigoCampoInexistente, {QStringLiteral("O campo '%1' não foi encontrado.").arg(nome)});
  // The current row is the first one; an empty result reads as NULL.
  if (estado_->linhas.empty())
    return TField(QVariant());
  return TField(estado_->linhas.front().at(std::size_t(coluna)));
}
