#include "Arquivos.h"
#include "CaminhoSistema.h"
#include "CodificacaoSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
QString& caminhoExecutavelDeTeste() {
  static QString caminho;
  return caminho;
}

EErroArquivo erro(const char* modelo, const QString& caminho) {
  return EErroArquivo(QString::fromUtf8(modelo).arg(QDir::toNativeSeparators(caminho)).toStdString());
}

enum class ECodificacao { paginaSistema, utf8, utf16LE, utf16BE };

struct TCodificacaoArquivo {
  ECodificacao tipo = ECodificacao::paginaSistema;
  qsizetype tamanhoMarca = 0;
};

// The text's encoding by its byte-order mark; without one, the system code page.
TCodificacaoArquivo codificacaoDe(const QByteArray& bytes) {
  const auto comeca = [&](std::initializer_list<unsigned char> marca) {
    if (bytes.size() < static_cast<qsizetype>(marca.size()))
      return false;
    qsizetype i = 0;
    for (unsigned char b : marca)
      if (static_cast<unsigned char>(bytes[i++]) != b)
        return false;
    return true;
  };
  // The order matters: FF FE is also how a UTF-32 LE mark begins, and is taken as UTF-16 LE.
  if (comeca({0xFF, 0xFE}))
    return {ECodificacao::utf16LE, 2};
  if (comeca({0xFE, 0xFF}))
    return {ECodificacao::utf16BE, 2};
  if (comeca({0xEF, 0xBB, 0xBF}))
    return {ECodificacao::utf8, 3};
  return {};
}

void gravaBytesArquivo(const QString& caminho, const QByteArray& bytes);

QString decodifica(const QByteArray& bytes) {
  // The text after the mark is decoded as it stands (a second mark would be a character of the text).
  constexpr auto semMarca = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
  const TCodificacaoArquivo codificacao = codificacaoDe(bytes);
  const QByteArray texto = bytes.sliced(codificacao.tamanhoMarca);
  switch (codificacao.tipo) {
  case ECodificacao::utf16LE:
    return QStringDecoder(QStringConverter::Utf16LE, semMarca)(texto);
  case ECodificacao::utf16BE:
    return QStringDecoder(QStringConverter::Utf16BE, semMarca)(texto);
  case ECodificacao::utf8:
    return QStringDecoder(QStringConverter::Utf8, semMarca)(texto);
  case ECodificacao::paginaSistema:
    break;
  }
  return decodificaPaginaSistema(bytes);
}
} // namespace

QString caminhoExecutavel() {
  if (!caminhoExecutavelDeTeste().isEmpty())
    return caminhoExecutavelDeTeste();
  return caminhoExecutavelDoSistema();
}

void defineCaminhoExecutavel(const QString& caminho) {
  caminhoExecutavelDeTeste() = caminho;
}

bool arquivoExiste(const QString& caminho) {
  return !caminho.isEmpty() && QFileInfo(caminho).isFile();
}

std::optional<TIdentidadeArquivo> identidadeArquivo(const QString& caminho) {
  return identidadeArquivo(TCaminhoNativo(caminho));
}

bool pastaExiste(const QString& caminho) {
  return !caminho.isEmpty() && QFileInfo(caminho).isDir();
}

bool criaPastaComPais(const QString& caminho) {
  return !caminho.isEmpty() && QDir().mkpath(caminho);
}

bool apagaArquivo(const QString& caminho) {
  return arquivoExiste(caminho) && QFile::remove(caminho);
}

QString leTextoArquivo(const QString& caminho) {
  QFile arquivo(caminho);
  if (!arquivo.open(QIODevice::ReadOnly))
    throw erro("Não foi possível abrir o arquivo \"%1\" para leitura.", caminho);
  const QByteArray bytes = arquivo.readAll();
  if (arquivo.error() != QFileDevice::NoError)
    throw erro("Não foi possível ler o arquivo \"%1\".", caminho);
  return decodifica(bytes);
}

void gravaTextoArquivo(const QString& caminho, const QString& texto) {
  gravaBytesArquivo(caminho, codificaPaginaSistema(texto));
}

void acrescentaLinhaArquivo(const QString& caminho, const QString& linha) {
  QByteArray antes;
  if (arquivoExiste(caminho)) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
      throw erro("Não foi possível abrir o arquivo \"%1\" para leitura.", caminho);
    antes = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
      throw erro("Não foi possível ler o arquivo \"%1\".", caminho);
  }
  const TCodificacaoArquivo codificacao = codificacaoDe(antes);
  const auto codifica = [&](const QString& texto) -> QByteArray {
    switch (codificacao.tipo) {
    case ECodificacao::utf16LE:
      return QStringEncoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless)(texto);
    case ECodificacao::utf16BE:
      return QStringEncoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless)(texto);
    case ECodificacao::utf8:
      return texto.toUtf8();
    case ECodificacao::paginaSistema:
      break;
    }
    return codificaPaginaSistema(texto);
  };
  const QByteArray quebra = codifica(QStringLiteral("\r\n"));
  const int unidade = codificacao.tipo == ECodificacao::utf16LE || codificacao.tipo == ECodificacao::utf16BE ? 2 : 1;
  // The code unit at i: one byte, or two in the file's byte order.
  const auto unidadeEm = [&](qsizetype i) -> unsigned {
    const auto b = [&](qsizetype j) { return unsigned(static_cast<unsigned char>(antes[j])); };
    if (unidade == 1)
      return b(i);
    return codificacao.tipo == ECodificacao::utf16LE ? b(i) | b(i + 1) << 8 : b(i) << 8 | b(i + 1);
  };

  // The mark and the bytes of every earlier line are copied as they are; only the breaks become CR LF.
  QByteArray bytes = antes.left(codificacao.tamanhoMarca);
  qsizetype inicioLinha = codificacao.tamanhoMarca;
  qsizetype i = inicioLinha;
  while (i + unidade <= antes.size()) {
    const unsigned u = unidadeEm(i);
    if (u != '\r' && u != '\n') {
      i += unidade;
      continue;
    }
    bytes += antes.mid(inicioLinha, i - inicioLinha) + quebra;
    i += unidade;
    if (u == '\r' && i + unidade <= antes.size() && unidadeEm(i) == '\n')
      i += unidade;
    inicioLinha = i;
  }
  // a break at the very end opens no further line
  if (inicioLinha < antes.size())
    bytes += antes.mid(inicioLinha) + quebra;
  bytes += codifica(linha) + quebra;
  gravaBytesArquivo(caminho, bytes);
}

namespace {
void gravaBytesArquivo(const QString& caminho, const QByteArray& bytes) {
  // QSaveFile writes beside the target and renames over it on commit: a failure leaves the old file whole.
  // Unbuffered, because a buffered QSaveFile commits a file cut short when the disk fills during its flush;
  // written straight through, a short write is seen here and the temporary file thrown away.
  QSaveFile arquivo(caminho);
  if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
    throw erro("Não foi possível criar o arquivo \"%1\".", caminho);
  if (arquivo.write(bytes) != bytes.size()) {
    arquivo.cancelWriting(); // the temporary file goes with the object
    throw erro("Não foi possível gravar o arquivo \"%1\".", caminho);
  }
  if (!arquivo.commit())
    throw erro("Não foi possível gravar o arquivo \"%1\".", caminho);
}
} // namespace
