// The dated rates the program reads from beside its executable: a real encrypted table, written by the project's
// table tool from the project's data into a temporary folder; and the warning when it cannot be read.
#include <gtest/gtest.h>

#include <QString>
#include <filesystem>
#include <random>

#include "Arquivos.h"
#include "ConfiguracaoBuild.h"
#include "UConferir.h"
#include "UCsvVigencias.h"
#include "UTabelaCifrada.h"
#include "UTabelasAliquotas.h"

namespace {

namespace fs = std::filesystem;

QString textoQt(const fs::path& caminho) {
  return QString::fromStdU16String(caminho.generic_u16string());
}

class VigenciasDoPrograma : public testing::Test {
protected:
  void SetUp() override {
    std::mt19937_64 sorteio{std::random_device{}()};
    pasta_ = fs::temp_directory_path() / ("testeConsole-" + std::to_string(sorteio()));
    fs::create_directories(pasta_);
    defineCaminhoExecutavel(textoQt(pasta_ / "conferirDifal"));
    for (const TVigenciaCsv& linha : leCsvVigencias(QStringLiteral(CSV_VIGENCIAS)))
      linhas_.append(linha.dados);
  }
  void TearDown() override {
    defineCaminhoExecutavel({});
    std::error_code erro;
    fs::remove_all(pasta_, erro);
  }
  void gravaTabela(const QString& senha) {
    gravaTabelaVigencias(textoQt(pasta_) + QLatin1Char('/') + tabelasAliquotas::arquivoVigencia, linhas_, senha);
  }

  fs::path pasta_;
  QList<TLinhaVigenciaTabela> linhas_;
};

TEST_F(VigenciasDoPrograma, LidasDaPastaDoExecutavel) {
  gravaTabela(QString::fromLatin1(configuracaoBuild::senhaTabelas));
  std::string aviso;
  const nfe::TTabelaVigencias tabela = vigenciasDaPastaDoPrograma(aviso);
  EXPECT_EQ(aviso, "");
  EXPECT_EQ(tabela.linhas().size(), std::size_t(linhas_.size()));
  const nfe::TVigencia* mg = tabela.emVigor("MG", {2026, 3, 11});
  ASSERT_NE(mg, nullptr);
}

TEST_F(VigenciasDoPrograma, SemTabelaOuComOutraSenhaAvisaERodaSemElas) {
  for (const bool grava : {false, true}) {
    SCOPED_TRACE(grava ? "outraSenha" : "semTabela");
    if (grava)
      gravaTabela(QStringLiteral("outrasen"));
    std::string aviso;
    EXPECT_TRUE(vigenciasDaPastaDoPrograma(aviso).vazia());
    EXPECT_EQ(aviso.rfind("a tabela das alíquotas por data não pôde ser lida (", 0), 0u) << aviso;
    EXPECT_NE(aviso.find("); as alíquotas não serão conferidas."), std::string::npos) << aviso;
  }
}

} // namespace
