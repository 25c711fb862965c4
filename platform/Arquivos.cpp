#include "Arquivos.h"
#include "CaminhoSistema.h"
#include "CodificacaoSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {
QString& caminhoExecutavelDeTeste() {
  static QString caminho;
  return caminho;
}

EErroArquivo erro(const char* modelo, const QString& caminho) {
  return EErroArquivo(QString::fromUtf8(modelo).arg(QDir::toNativeSeparators(caminho)).toStdString());
}

QString decodifica(const QByteArray& bytes) {
  const auto comeca = [&](std::initializer_list<unsigned char> marca) {
    if (bytes.size() < static_cast<qsizetype>(marca.size()))
      return false;
    qsizetype i = 0;
    for (unsigned char b : marca)
      if (static_cast<unsigned char>(bytes[i++]) != b)
        return false;
    return true;
  };
  // The text after the mark is decoded as it stands (a second mark would be a character of the text).
  constexpr auto semMarca = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
  // The order matters: FF FE is also how a UTF-32 LE mark begins, and is taken as UTF-16 LE.
  if (comeca({0xFF, 0xFE}))
    return QStringDecoder(QStringConverter::Utf16LE, semMarca)(bytes.sliced(2));
  if (comeca({0xFE, 0xFF}))
    return QStringDecoder(QStringConverter::Utf16BE, semMarca)(bytes.sliced(2));
  if (comeca({0xEF, 0xBB, 0xBF}))
    return QStringDecoder(QStringConverter::Utf8, semMarca)(bytes.sliced(3));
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
  const QByteArray bytes = codificaPaginaSistema(texto);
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
