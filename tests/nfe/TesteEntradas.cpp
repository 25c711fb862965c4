// The inputs' walk over real files, folders and zips in a fresh temporary folder.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "PastaTeste.h"
#include "UEntradas.h"
#include "ULeitorNFe.h"
#include "UOrdemNomes.h"
#include "UPercursoEntradas.h"

namespace {

using namespace testeNfe;

struct TVisita {
  std::string descricao; // relative to the test's folder
  bool lida = false;
  std::string bytes;
  std::string motivo;
};

std::vector<TVisita> percorre(const TPastaTeste& pasta, const std::vector<fs::path>& caminhos) {
  const auto u8 = pasta.caminho().generic_u8string();
  const std::string prefixo = std::string(u8.begin(), u8.end()) + "/";
  std::vector<TVisita> visitas;
  nfe::percorreEntradas(caminhos, [&](nfe::TEntrada&& entrada, nfe::TLeituraEntrada&& leitura) {
    auto descricao = entrada.descricao();
    if (descricao.starts_with(prefixo))
      descricao.erase(0, prefixo.size());
    visitas.push_back({descricao, leitura.lida, std::move(leitura.bytes), std::move(leitura.motivo)});
    return true;
  });
  return visitas;
}

std::vector<std::string> descricoes(const std::vector<TVisita>& visitas) {
  std::vector<std::string> lista;
  for (const auto& visita : visitas)
    lista.push_back(visita.descricao);
  return lista;
}

std::string zeros(std::size_t tamanho) {
  return std::string(tamanho, '0');
}

// "p/p/.../p": the folder asked for and `niveis` folders below it.
fs::path aninhada(int niveis) {
  fs::path caminho = "p";
  for (int i = 0; i < niveis; ++i)
    caminho /= "p";
  return caminho;
}

} // namespace

TEST(Entradas, cadaDocumentoUmaVezEmOrdemDeCaminhoEDepoisDeEntradaDoZip) {
  TPastaTeste pasta;
  const auto notas = pasta / "notas";
  escreveArquivo(pasta / "avulso.txt", "avulso"); // named on its own: read whatever its ending
  escreveArquivo(notas / "b.xml", "b");
  escreveArquivo(notas / "A.XML", "A");
  escreveArquivo(notas / "a" / "2.xml", "a2");
  escreveArquivo(notas / "a" / "10.xml", "a10");
  escreveArquivo(notas / "leia-me.txt", "não é entrada");
  escreveArquivo(notas / "d" / "e" / "f.Xml", "f");
  escreveArquivo(notas / "x.xml" / "dentro.xml", "dentro"); // a folder named x.xml is searched
  fs::create_directories(notas / "vazia");
  escreveZip(notas / "c.ZIP", {{"z.xml", "z"},
                               {"m/", ""},
                               {"m/1.xml", "m1"},
                               {"danfe.pdf", "não é entrada"},
                               {"__MACOSX/m/._1.xml", "cópia de metadados"}});

  const auto visitas = percorre(pasta, {pasta / "avulso.txt", notas});

  EXPECT_EQ(descricoes(visitas),
            (std::vector<std::string>{"avulso.txt", "notas/A.XML", "notas/a/10.xml", "notas/a/2.xml", "notas/b.xml",
                                      "notas/c.ZIP:m/1.xml", "notas/c.ZIP:z.xml", "notas/d/e/f.Xml",
                                      "notas/x.xml/dentro.xml"}));
  std::vector<std::string> conteudos;
  for (const auto& visita : visitas) {
    EXPECT_TRUE(visita.lida) << visita.descricao << ": " << visita.motivo;
    conteudos.push_back(visita.bytes);
  }
  EXPECT_EQ(conteudos, (std::vector<std::string>{"avulso", "A", "a10", "a2", "b", "m1", "z", "f", "dentro"}));
}

TEST(Entradas, cadaEntradaRecusadaTemSuaLinhaComOMotivo) {
  struct TCaso {
    const char* nome;
    std::function<fs::path(const TPastaTeste&)> prepara;
    bool lida;
    const char* trecho;      // of the reason (refused) or "" (read)
    std::size_t tamanho = 0; // of what was read
  };
  const std::vector<TCaso> casos = {
      {"caminho que não existe", [](const TPastaTeste& p) { return p / "nada.xml"; }, false, "não encontrado"},
      {"arquivo vazio: o leitor diz por quê",
       [](const TPastaTeste& p) {
         escreveArquivo(p / "vazio.xml", "");
         return p / "vazio.xml";
       },
       true, "", 0},
      {"arquivo de 10 MB exatos",
       [](const TPastaTeste& p) {
         escreveArquivo(p / "grande.xml", "");
         fs::resize_file(p / "grande.xml", nfe::maiorDocumento);
         return p / "grande.xml";
       },
       true, "", nfe::maiorDocumento},
      {"arquivo de 10 MB e um byte",
       [](const TPastaTeste& p) {
         escreveArquivo(p / "grande.xml", "");
         fs::resize_file(p / "grande.xml", nfe::maiorDocumento + 1);
         return p / "grande.xml";
       },
       false, "mais de 10 MB"},
      {"entrada de zip de 10 MB exatos descompactada",
       [](const TPastaTeste& p) {
         escreveZip(p / "z.zip", {{"grande.xml", zeros(nfe::maiorDocumento)}});
         return p / "z.zip";
       },
       true, "", nfe::maiorDocumento},
      {"entrada de zip de 10 MB e um byte descompactada (poucos KB compactada)",
       [](const TPastaTeste& p) {
         escreveZip(p / "z.zip", {{"grande.xml", zeros(nfe::maiorDocumento + 1)}});
         return p / "z.zip";
       },
       false, "mais de 10 MB descompactado"},
      {"entrada que declara 3 bytes e traz 11 MB: lê-se só o declarado, e a soma não confere",
       [](const TPastaTeste& p) {
         escreveZip(p / "z.zip", {{"bomba.xml", zeros(11 * 1024 * 1024)}});
         TZipAdulterado zip(p / "z.zip");
         zip.declaraTamanho(3);
         zip.grava();
         return p / "z.zip";
       },
       false, "CRC"},
      {"entrada que declara 11 MB e traz 3 bytes",
       [](const TPastaTeste& p) {
         escreveZip(p / "z.zip", {{"nota.xml", "abc"}});
         TZipAdulterado zip(p / "z.zip");
         zip.declaraTamanho(11 * 1024 * 1024);
         zip.grava();
         return p / "z.zip";
       },
       false, "mais de 10 MB descompactado"},
      {"entrada protegida por senha",
       [](const TPastaTeste& p) {
         escreveZip(p / "z.zip", {{"nota.xml", "<NFe/>"}});
         TZipAdulterado zip(p / "z.zip");
         zip.marcaCifrada();
         zip.grava();
         return p / "z.zip";
       },
       false, "senha"},
      {"entrada com os dados compactados estragados",
       [](const TPastaTeste& p) {
         std::string texto;
         for (int i = 0; i < 5000; ++i)
           texto += "<det nItem=\"" + std::to_string(i) + "\"/>";
         escreveZip(p / "z.zip", {{"nota.xml", texto}});
         TZipAdulterado zip(p / "z.zip");
         zip.estragaDados();
         zip.grava();
         return p / "z.zip";
       },
       false, "danificado"},
      {"zip cortado antes da lista de arquivos",
       [](const TPastaTeste& p) {
         escreveZip(p / "z.zip", {{"nota.xml", "<NFe/>"}});
         TZipAdulterado zip(p / "z.zip");
         zip.corta();
         zip.grava();
         return p / "z.zip";
       },
       false, "danificado"},
      {"pasta a 40 níveis da pedida",
       [](const TPastaTeste& p) {
         escreveArquivo(p / aninhada(40) / "nota.xml", "<NFe/>");
         return p / "p";
       },
       true, "", 6},
      {"pasta a 41 níveis da pedida: não é percorrida",
       [](const TPastaTeste& p) {
         escreveArquivo(p / aninhada(41) / "nota.xml", "<NFe/>");
         return p / "p";
       },
       false, "mais de 40 níveis"},
      {"arquivo .zip que não é zip",
       [](const TPastaTeste& p) {
         escreveArquivo(p / "z.zip", "isto não é um zip");
         return p / "z.zip";
       },
       false, "Não é um zip"},
      {"zip dentro de zip",
       [](const TPastaTeste& p) {
         escreveZip(p / "interno.zip", {{"nota.xml", "<NFe/>"}});
         escreveZip(p / "z.zip", {{"mes/interno.zip", leArquivo(p / "interno.zip")}});
         return p / "z.zip";
       },
       false, "Zip dentro de zip"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.nome);
    TPastaTeste pasta;
    const auto visitas = percorre(pasta, {caso.prepara(pasta)});
    ASSERT_EQ(visitas.size(), 1u);
    EXPECT_EQ(visitas[0].lida, caso.lida) << visitas[0].motivo;
    if (caso.lida)
      EXPECT_EQ(visitas[0].bytes.size(), caso.tamanho);
    else
      EXPECT_NE(visitas[0].motivo.find(caso.trecho), std::string::npos) << visitas[0].motivo;
  }
}

TEST(Entradas, arquivoZipEPastaSemPermissaoTemCadaUmSuaLinha) {
  TPastaTeste pasta;
  escreveArquivo(pasta / "trancado.xml", "<NFe/>");
  escreveArquivo(pasta / "trancada" / "nota.xml", "<NFe/>");
  escreveZip(pasta / "trancado.zip", {{"nota.xml", "<NFe/>"}});
  for (const char* nome : {"trancado.xml", "trancada", "trancado.zip"})
    fs::permissions(pasta / nome, fs::perms::none);
  if (std::ifstream(pasta / "trancado.xml"))
    GTEST_SKIP() << "quem roda o teste lê mesmo sem permissão (root, ou um sistema sem as permissões POSIX)";

  const auto visitas = percorre(pasta, {pasta.caminho()});

  ASSERT_EQ(descricoes(visitas), (std::vector<std::string>{"trancada", "trancado.xml", "trancado.zip"}));
  for (const auto& visita : visitas) {
    EXPECT_FALSE(visita.lida);
    EXPECT_NE(visita.motivo.find("sem permissão"), std::string::npos) << visita.motivo;
  }
}

TEST(Entradas, atalhoParaPastaNaoESeguidoEAtalhoParaArquivoEhLido) {
  TPastaTeste pasta;
  escreveArquivo(pasta / "notas" / "a.xml", "a");
  std::error_code erro;
  fs::create_directory_symlink(".", pasta / "notas" / "volta", erro); // a loop: notas/volta is notas
  if (!erro)
    fs::create_symlink("a.xml", pasta / "notas" / "atalho.xml", erro);
  if (erro)
    GTEST_SKIP() << "o sistema não cria atalhos aqui: " << erro.message();

  const auto visitas = percorre(pasta, {pasta / "notas"});

  ASSERT_EQ(descricoes(visitas), (std::vector<std::string>{"notas/a.xml", "notas/atalho.xml", "notas/volta"}));
  EXPECT_EQ(visitas[1].bytes, "a");
  EXPECT_FALSE(visitas[2].lida);
  EXPECT_NE(visitas[2].motivo.find("não é seguido"), std::string::npos) << visitas[2].motivo;
}

TEST(Entradas, nomesDoZipSaemEmUtf8NumaLinhaSo) {
  TPastaTeste pasta;
  escreveZip(pasta / "z.zip", {{"Emiss\xC6o.xml", "1"}, // code page 850, as Windows writes it
                               {"nota\xC3\xA7\xC3\xA3o.xml", "2"},
                               {"linha\nnova.xml", "3"}});

  const auto visitas = percorre(pasta, {pasta / "z.zip"});

  EXPECT_EQ(descricoes(visitas),
            (std::vector<std::string>{"z.zip:Emiss\xC3\xA3o.xml", "z.zip:linha\xEF\xBF\xBDnova.xml",
                                      "z.zip:nota\xC3\xA7\xC3\xA3o.xml"}));
}

TEST(Entradas, visitaQueDevolveFalsoParaOPercurso) {
  TPastaTeste pasta;
  for (const char* nome : {"1.xml", "2.xml", "3.xml"})
    escreveArquivo(pasta / nome, nome);
  int visitas = 0;
  nfe::percorreEntradas({pasta.caminho()}, [&](nfe::TEntrada&&, nfe::TLeituraEntrada&&) {
    ++visitas;
    return false;
  });
  EXPECT_EQ(visitas, 1);
}

TEST(Entradas, inicioDoDocumentoOuDocumentoInteiro) {
  TPastaTeste pasta;
  const std::string texto = "<?xml version=\"1.0\"?><nfeProc/>";
  escreveArquivo(pasta / "a.xml", texto);
  escreveZip(pasta / "b.zip", {{"b.xml", texto}});
  int documentos = 0;
  nfe::percorreDocumentos({pasta.caminho()}, [&](nfe::TEntrada&& entrada, nfe::TLeitorEntrada& leitor) {
    SCOPED_TRACE(entrada.descricao());
    ++documentos;
    EXPECT_EQ(leitor.leInicio(5).bytes, "<?xml");
    EXPECT_EQ(leitor.leInicio(texto.size() + 100).bytes, texto);
    EXPECT_EQ(leitor.leTudo().bytes, texto);
    return true;
  });
  EXPECT_EQ(documentos, 2);
}

TEST(Entradas, listagemMaiorQueUmLoteSaiEmOrdemCadaItemUmaVez) {
  struct TItem {
    std::string nome;
    std::size_t ordem = 0;
  };
  const std::vector<std::string> nomes = {"d", "a", "c", "b", "a", "e", "g", "f"};
  const auto escaneia = [&](auto&& recebe) {
    for (std::size_t i = 0; i < nomes.size(); ++i)
      recebe(TItem{nomes[i], i});
    return std::string("quebrou no fim");
  };
  for (std::size_t lote : {1u, 3u, 8u, 100u}) {
    SCOPED_TRACE(lote);
    std::vector<std::pair<std::string, std::size_t>> vistos;
    const auto fim = nfe::emOrdemDeNome<TItem>(
        escaneia,
        [&](TItem& item) {
          vistos.emplace_back(item.nome, item.ordem);
          return true;
        },
        lote);
    EXPECT_TRUE(fim.continuar);
    EXPECT_EQ(fim.motivo, "quebrou no fim");
    EXPECT_EQ(vistos, (std::vector<std::pair<std::string, std::size_t>>{
                          {"a", 1}, {"a", 4}, {"b", 3}, {"c", 2}, {"d", 0}, {"e", 5}, {"f", 7}, {"g", 6}}));

    std::size_t antesDeParar = 0;
    const auto parado = nfe::emOrdemDeNome<TItem>(
        escaneia, [&](TItem&) { return ++antesDeParar < 4; }, lote);
    EXPECT_FALSE(parado.continuar);
    EXPECT_EQ(antesDeParar, 4u);
  }
}
