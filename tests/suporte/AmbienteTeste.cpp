/*
 * Swaps the program's process-wide seams for test doubles and puts them back. The constructor
 * makes the folders before it hands their paths to the setters; the destructor clears the setters
 * with empty values and reads the machine's regional settings again. Because that state is shared
 * by the whole process, two of these objects must not be alive at once.
 */
#include "AmbienteTeste.h"

#include <QDir>
#include <QFile>

#include "Arquivos.h"
#include "Caixas.h"
#include "Navegador.h"
#include "Processo.h"
#include "Relogio.h"
#include "UJUtils.h"

TConfiguracoesRegionais configuracoesPtBR() {
  TConfiguracoesRegionais c;
  c.separadorDecimal = ',';
  c.formatoDataCurta = QStringLiteral("dd/MM/yyyy");
  c.separadorData = QStringLiteral("/");
  c.separadorHora = QStringLiteral(":");
  c.horaComZero = true;
  return c;
}

// An unset and an empty variable both read as an empty array, so whether it was set is kept apart.
TAmbienteTeste::TAmbienteTeste()
    : runtimeAntes_(qgetenv("XDG_RUNTIME_DIR")), tinhaRuntime_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
  for (const QString& pasta : {dados, programa, raiz})
    QDir().mkpath(pasta);
  definePastaDadosAplicacoes(dados);
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(tmp.path()));
  defineCaminhoExecutavel(QDir(programa).filePath(QStringLiteral("apuradorDifal")));
  defineRaizArquivoRedeFixo(raiz);
  caixasDeTeste::ativa();
  caixasDeTeste::limpa();
  defineConfiguracoesRegionais(configuracoesPtBR());
  defineAgora(QDateTime(QDate(2016, 3, 5), QTime(14, 7, 9)));
  defineEncerramento([] { throw TEncerrado{}; });
  defineAberturaDeEndereco([this](const QString& endereco) { enderecosAbertos << endereco; });
}

TAmbienteTeste::~TAmbienteTeste() {
  // This callback captures the object, so it must go before the object does.
  defineAberturaDeEndereco({});
  defineEncerramento({});
  defineRelogio({});
  leConfiguracoesRegionais();
  caixasDeTeste::limpa(); // the recorder stays on: no test may meet a real box
  defineRaizArquivoRedeFixo({});
  defineCaminhoExecutavel({});
  definePastaDadosAplicacoes({});
  const auto restaura = [](const char* nome, bool tinha, const QByteArray& valor) {
    if (tinha)
      qputenv(nome, valor);
    else
      qunsetenv(nome);
  };
  restaura("XDG_RUNTIME_DIR", tinhaRuntime_, runtimeAntes_);
}

void TAmbienteTeste::defineAgora(const QDateTime& agora) {
  defineRelogio([agora] { return agora; });
}

void TAmbienteTeste::defineDados(const QString& pasta) {
  definePastaDadosAplicacoes(pasta);
}
