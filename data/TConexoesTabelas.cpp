#include "TConexoesTabelas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "EDBEngineError.h"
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

QString chaveTabela(const QString& pasta, const QString& nomeTabela) {
  return pasta + QLatin1Char('\n') + nomeTabela.toLower();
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
  const QString procurado = nomeTabela + QStringLiteral(".db");
  const QDir dir(pasta);
  const QString exato = dir.filePath(procurado);
  if (QFileInfo(exato).isFile())
    return exato;
  // Case-sensitive file systems: look through the folder for the name in any letter case.
  QStringList achados;
  for (const QString& nome : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (nome.compare(procurado, Qt::CaseInsensitive) == 0)
      achados.append(nome);
  }
  if (achados.size() > 1) {
    QStringList linhas{QStringLiteral("Mais de um arquivo corresponde à tabela %1.").arg(nomeTabela)};
    for (const QString& nome : achados)
      linhas.append(QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(dir.filePath(nome)));
    throw EDBEngineError(codigoNomeAmbiguo, linhas);
  }
  if (achados.isEmpty())
    throw EDBEngineError(codigoTabelaInexistente,
                         {QStringLiteral("A tabela não existe."), QStringLiteral("Tabela: ") + nomeTabela,
                          QStringLiteral("Arquivo: ") + QDir::toNativeSeparators(exato)});
  return dir.filePath(achados.first());
}

TTabelaAberta& TConexoesTabelas::tabela(const QString& pasta, const QString& nomeTabela) {
  const QString chave = chaveTabela(pasta, nomeTabela);
  auto it = abertas_.find(chave);
  if (it != abertas_.end()) {
    // A connection survives its file's removal on some systems: a table that is gone must fail, not be read.
    if (QFileInfo(it->second->arquivo).isFile())
      return *it->second;
    abertas_.erase(it);
  }
  const QString arquivo = localizaArquivo(pasta, nomeTabela);
  auto aberta = abreTabela(arquivo);
  TTabelaAberta& referencia = *aberta;
  abertas_[chave] = std::move(aberta);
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
