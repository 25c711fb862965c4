#include "TConexoesTabelas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "EDBEngineError.h"
#include "UArquivoTabela.h"
#include "UInstrucaoTabela.h"

namespace {

[[noreturn]] void erroInicializacao(int codigo) {
  throw EDBEngineError(
      codigo, {QStringLiteral("An error occurred while attempting to initialize the database engine (error %1)")
                   .arg(codigoHexadecimal(codigo))});
}

[[noreturn]] void erroSqlCipher(int rc, const TBaseSqlCipher& base, const QString& arquivo) {
  throw EDBEngineError(codigoBaseSqlCipher + (rc & 0xFF),
                       {base.mensagemErro(), QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(arquivo)});
}

void apagaSenha(QByteArray& senha) {
  senha.fill('\0');
  senha.clear();
}

} // namespace

TConexoesTabelas::~TConexoesTabelas() {
  encerra();
}

void TConexoesTabelas::inicia() {
  if (ativa_)
    return;
  if (sqlite3_initialize() != SQLITE_OK)
    erroInicializacao(codigoErroInicializacao);
  // Without the cipher a key would be ignored in silence: refuse to start rather than read tables unprotected.
  TBaseSqlCipher memoria;
  if (memoria.abreMemoria() != SQLITE_OK)
    erroInicializacao(codigoErroInicializacao);
  {
    TInstrucaoSqlCipher versao;
    if (versao.prepara(memoria.handle(), "PRAGMA cipher_version") != SQLITE_OK || versao.passo() != SQLITE_ROW ||
        versao.valorColuna(0).toString().isEmpty())
      erroInicializacao(codigoErroInicializacao);
  }
  for (const QString& pasta : {netFileDir, privateDir}) {
    if (!pasta.isEmpty() && !QFileInfo(pasta).isDir())
      throw EDBEngineError(codigoPastaInvalida, {QStringLiteral("A pasta não existe ou não é acessível."),
                                                 QStringLiteral("Pasta: ") + QDir::toNativeSeparators(pasta)});
  }
  aplicaPastaPrivada();
  ativa_ = true;
}

// SQLite's temporary files (large sorts, temporary tables) go to the private folder, like the engine's own.
void TConexoesTabelas::aplicaPastaPrivada() {
  sqlite3_free(sqlite3_temp_directory);
  sqlite3_temp_directory = nullptr;
  if (!privateDir.isEmpty())
    sqlite3_temp_directory = sqlite3_mprintf("%s", QDir(privateDir).absolutePath().toUtf8().constData());
}

void TConexoesTabelas::definePastaPrivada(const QString& pasta) {
  privateDir = pasta;
  if (ativa_)
    aplicaPastaPrivada();
}

void TConexoesTabelas::registraSenha(const QString& senha) {
  const QByteArray chave = senha.toUtf8();
  if (!senhas_.contains(chave))
    senhas_.append(chave);
}

void TConexoesTabelas::encerra() {
  abertas_.clear();
  analises_.clear();
  pastaPedida_.clear();
  pastaAbsoluta_.clear();
  for (QByteArray& senha : senhas_)
    apagaSenha(senha);
  senhas_.clear();
  netFileDir.clear();
  privateDir.clear();
  provedorSenha = nullptr;
  if (ativa_) {
    sqlite3_free(sqlite3_temp_directory);
    sqlite3_temp_directory = nullptr;
  }
  ativa_ = false;
  aberturas_ = 0;
}

QString TConexoesTabelas::localizaArquivo(const QString& pasta, const QString& nomeTabela) const {
  const QStringList achados = arquivosDaTabela(pasta, nomeTabela);
  if (achados.size() > 1) {
    QStringList linhas{QStringLiteral("Mais de um arquivo corresponde à tabela %1.").arg(nomeTabela)};
    for (const QString& arquivo : achados)
      linhas.append(QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(arquivo));
    throw EDBEngineError(codigoNomeAmbiguo, linhas);
  }
  if (achados.isEmpty())
    throw EDBEngineError(codigoTabelaInexistente,
                         {QStringLiteral("A tabela não existe."), QStringLiteral("Tabela: ") + nomeTabela,
                          QStringLiteral("Arquivo: ") +
                              QDir::toNativeSeparators(QDir(pasta).filePath(nomeTabela + QStringLiteral(".db")))});
  return achados.first();
}

const TAnaliseInstrucao& TConexoesTabelas::analisa(const QString& sql) {
  auto it = analises_.find(sql);
  if (it != analises_.end())
    return it->second;
  // The program has a handful of texts; a caller that builds new ones must not make this grow without end.
  if (analises_.size() >= 64)
    analises_.clear();
  TInstrucaoTabela instrucao = analisaInstrucao(sql);
  QString nomeMinusculo = instrucao.nomeTabela.toLower();
  return analises_.emplace(sql, TAnaliseInstrucao{std::move(instrucao), std::move(nomeMinusculo)}).first->second;
}

const QString& TConexoesTabelas::pastaAbsoluta(const QString& pasta) {
  if (pasta != pastaPedida_ || !QDir::isAbsolutePath(pasta)) {
    pastaAbsoluta_ = QDir(pasta).absolutePath();
    pastaPedida_ = pasta;
  }
  return pastaAbsoluta_;
}

TTabelaAberta& TConexoesTabelas::tabela(const QString& pasta, const TAnaliseInstrucao& analise) {
  std::pair<QString, QString> chave{pasta, analise.nomeMinusculo};
  auto it = abertas_.find(chave);
  if (it != abertas_.end()) {
    // The user may have fixed or replaced the table since it was opened, and a connection survives its file's
    // removal or replacement on some systems: it would go on reading the old file, or fail on a rewritten one.
    if (it->second->identidade && identidadeArquivo(it->second->caminhoNativo) == it->second->identidade)
      return *it->second;
    abertas_.erase(it);
  }
  const QString arquivo = localizaArquivo(pasta, analise.instrucao.nomeTabela);
  const TCaminhoNativo caminhoNativo(arquivo);
  // Taken before opening: a change while it opens shows at the next request, never hides.
  const std::optional<TIdentidadeArquivo> identidade = identidadeArquivo(caminhoNativo);
  auto aberta = abreTabela(arquivo);
  aberta->caminhoNativo = caminhoNativo;
  aberta->identidade = identidade;
  TTabelaAberta& referencia = *aberta;
  abertas_[std::move(chave)] = std::move(aberta);
  return referencia;
}

bool TConexoesTabelas::tentaSenha(TTabelaAberta& tabela, const QByteArray& senha) {
  int rc = tabela.base.abreSomenteLeitura(tabela.arquivo);
  if (rc != SQLITE_OK)
    erroSqlCipher(rc, tabela.base, tabela.arquivo);
  rc = tabela.base.defineChave(senha);
  if (rc != SQLITE_OK)
    erroSqlCipher(rc, tabela.base, tabela.arquivo);
  // The key is only tried by the first read.
  TInstrucaoSqlCipher consulta;
  rc = consulta.prepara(tabela.base.handle(), "SELECT name FROM sqlite_master WHERE type = 'table'");
  QStringList nomes;
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = consulta.passo();
    if (rc == SQLITE_ROW)
      nomes.append(consulta.valorColuna(0).toString());
  }
  if (rc == SQLITE_NOTADB) {
    tabela.base.fecha();
    return false;
  }
  if (rc != SQLITE_DONE)
    erroSqlCipher(rc, tabela.base, tabela.arquivo);

  // The file is the table: the one named after the file, or else the file's only table.
  const QString nomeArquivo = QFileInfo(tabela.arquivo).completeBaseName();
  for (const QString& nome : nomes) {
    if (nome.compare(nomeArquivo, Qt::CaseInsensitive) == 0)
      tabela.nomeTabela = nome;
  }
  if (tabela.nomeTabela.isEmpty() && nomes.size() == 1)
    tabela.nomeTabela = nomes.first();
  if (tabela.nomeTabela.isEmpty())
    throw EDBEngineError(codigoTabelaInexistente,
                         {QStringLiteral("O arquivo não contém a tabela %1.").arg(nomeArquivo),
                          QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(tabela.arquivo)});
  return true;
}

std::unique_ptr<TTabelaAberta> TConexoesTabelas::abreTabela(const QString& arquivo) {
  auto tabela = std::make_unique<TTabelaAberta>();
  tabela->arquivo = arquivo;
  const QString nomeArquivo = QFileInfo(arquivo).fileName();
  bool aberta = false;
  for (const QByteArray& senha : senhas_) {
    if (tentaSenha(*tabela, senha)) {
      aberta = true;
      break;
    }
  }
  // No registered password fits: ask, register what was typed and try again, until it fits or the user cancels.
  while (!aberta) {
    const std::optional<QString> digitada = provedorSenha ? provedorSenha(nomeArquivo) : std::nullopt;
    if (!digitada)
      throw EDBEngineError(codigoSenhaInvalida, {QStringLiteral("Senha inválida."),
                                                 QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(arquivo)});
    registraSenha(*digitada);
    QByteArray chave = digitada->toUtf8();
    aberta = tentaSenha(*tabela, chave);
    apagaSenha(chave);
  }
  ++aberturas_;
  return tabela;
}
