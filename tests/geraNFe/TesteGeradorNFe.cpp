#include <gtest/gtest.h>
#include <pugixml.hpp>
#include <unzip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "UCasosNomeados.h"
#include "UChaveAcesso.h"
#include "UCorpusNFe.h"
#include "UGeradorNFe.h"
#include "UGravaZip.h"

namespace fs = std::filesystem;

namespace {

// The notes every test here looks at: each named case and a corpus of every size of note.
struct TNotaEscrita {
  std::string nome;
  gerador::TFalha falha = gerador::TFalha::nenhuma;
  std::string xml;
  std::string xmlCancelamento;
};

std::vector<TNotaEscrita> notasEscritas() {
  std::vector<TNotaEscrita> notas;
  for (const gerador::TCaso& caso : gerador::casosNomeados()) {
    gerador::TCasoGerado g = gerador::geraCaso(caso);
    notas.push_back({caso.nome, caso.falha, std::move(g.xml), std::move(g.xmlCancelamento)});
  }
  gerador::TOpcoesCorpus o;
  o.notas = 60;
  o.semente = 7;
  o.umaFalhaEm = 0; // the corpus's faults are drawn: these notes are checked as clean
  o.umCancelamentoEm = 5;
  gerador::geraCorpus(o, [&](gerador::TDocumentoGerado&& d) {
    if (d.caminho.find("procEvento") != std::string::npos) {
      notas.back().xmlCancelamento = std::move(d.conteudo);
    } else {
      notas.push_back({d.caminho, gerador::TFalha::nenhuma, std::move(d.conteudo), ""});
    }
  });
  return notas;
}

const std::vector<TNotaEscrita>& notas() {
  static const std::vector<TNotaEscrita> todas = notasEscritas();
  return todas;
}

// Money of the layout ("1234.56") in cents, exactly; -1 when the text is not of that form.
std::int64_t centavos(std::string_view texto) {
  const std::size_t ponto = texto.find('.');
  if (ponto == std::string_view::npos || texto.size() - ponto != 3) {
    return -1;
  }
  std::int64_t valor = 0;
  for (const char c : texto) {
    if (c != '.') {
      valor = valor * 10 + (c - '0');
    }
  }
  return valor;
}

std::int64_t valorDe(const pugi::xml_node& no, const char* caminho) {
  const pugi::xml_node campo = no.first_element_by_path(caminho);
  return campo ? centavos(campo.text().get()) : 0;
}

std::string textoDe(const pugi::xml_node& no, const char* caminho) {
  return no.first_element_by_path(caminho).text().get();
}

std::string comZeros(const std::string& numero, std::size_t digitos) {
  return std::string(digitos - numero.size(), '0') + numero;
}

// A fresh folder of this test's own under the system's temporary folder.
fs::path pastaTemporaria(std::string_view nome) {
  const fs::path pasta = fs::temp_directory_path() /
                         ("testeGeradorNFe-" + std::string(nome) + "-" + std::to_string(std::random_device{}()));
  fs::remove_all(pasta);
  fs::create_directories(pasta);
  return pasta;
}

} // namespace

// The modulo-11 digit against figures worked out apart: the example of the taxpayer's manual, and keys whose rest
// is 0 or 1 (digit 0).
TEST(ChaveAcesso, digitoVerificador) {
  const std::map<std::string, int> esperados{
      {"5206043300991100250655012000000780026730161", 5}, {"3525036263668800015855001000001001198335336", 2},
      {"4119080011222333000181550020000004561876543", 3}, {"3525086263668800015855001000001008198335300", 0},
      {"3525086263668800015855001000001008198335306", 0},
  };
  for (const auto& [digitos, dv] : esperados) {
    EXPECT_EQ(gerador::digitoChave(digitos), dv) << digitos;
  }
  EXPECT_EQ(gerador::completaCnpj("112223330001"), "11222333000181");
  EXPECT_EQ(gerador::completaCpf("529982247"), "52998224725");
}

// Each note's Id is "NFe" and 44 digits laid out as the layout says, ending in its check digit; ide and protNFe agree.
TEST(NotasGeradas, chaveDeAcesso) {
  for (const TNotaEscrita& n : notas()) {
    SCOPED_TRACE(n.nome);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(n.xml.c_str()));
    const pugi::xml_node inf = doc.first_element_by_path("nfeProc/NFe/infNFe");
    const std::string id = inf.attribute("Id").value();
    ASSERT_EQ(id.size(), 47u);
    ASSERT_EQ(id.substr(0, 3), "NFe");
    const std::string chave = id.substr(3);
    ASSERT_EQ(chave.find_first_not_of("0123456789"), std::string::npos);
    const pugi::xml_node ide = inf.child("ide");
    const std::string dhEmi = textoDe(ide, "dhEmi");
    EXPECT_EQ(chave.substr(0, 2), textoDe(ide, "cUF"));
    EXPECT_EQ(chave.substr(2, 4), dhEmi.substr(2, 2) + dhEmi.substr(5, 2));
    EXPECT_EQ(chave.substr(6, 14), textoDe(inf, "emit/CNPJ"));
    EXPECT_EQ(chave.substr(20, 2), textoDe(ide, "mod"));
    EXPECT_EQ(chave.substr(22, 3), comZeros(textoDe(ide, "serie"), 3));
    EXPECT_EQ(chave.substr(25, 9), comZeros(textoDe(ide, "nNF"), 9));
    EXPECT_EQ(chave.substr(34, 1), textoDe(ide, "tpEmis"));
    EXPECT_EQ(chave.substr(35, 8), textoDe(ide, "cNF"));
    EXPECT_EQ(chave.substr(43, 1), textoDe(ide, "cDV"));
    EXPECT_EQ(gerador::digitoChave(chave.substr(0, 43)), chave[43] - '0');
    EXPECT_EQ(textoDe(doc, "nfeProc/protNFe/infProt/chNFe"), chave);
    for (const pugi::xml_node ref : ide.children("NFref")) {
      const std::string referida = ref.child("refNFe").text().get();
      ASSERT_EQ(referida.size(), 44u);
      EXPECT_EQ(gerador::digitoChave(referida.substr(0, 43)), referida[43] - '0');
    }
    const std::string cnpj = textoDe(inf, "emit/CNPJ");
    EXPECT_EQ(gerador::completaCnpj(cnpj.substr(0, 12)), cnpj);
    const std::string cpf = textoDe(inf, "dest/CPF");
    EXPECT_EQ(gerador::completaCpf(cpf.substr(0, 9)), cpf);
  }
}

// ICMSTot is the sum of the items, field by field, and vNF is the operation's total; the faults that move a total
// move exactly that one by one cent.
TEST(NotasGeradas, totaisSaoAsSomasDosItens) {
  using gerador::TFalha;
  const std::map<TFalha, std::string> totalComFalha{{TFalha::totalFcpUmCentavo, "vFCPUFDest"},
                                                    {TFalha::totalDestinoUmCentavo, "vICMSUFDest"},
                                                    {TFalha::totalRemetenteUmCentavo, "vICMSUFRemet"}};
  const std::map<std::string, const char*> campos{
      {"vProd", "prod/vProd"},
      {"vFrete", "prod/vFrete"},
      {"vSeg", "prod/vSeg"},
      {"vDesc", "prod/vDesc"},
      {"vOutro", "prod/vOutro"},
      {"vBC", "imposto/ICMS/ICMS00/vBC"},
      {"vICMS", "imposto/ICMS/ICMS00/vICMS"},
      {"vIPI", "imposto/IPI/IPITrib/vIPI"},
      {"vPIS", "imposto/PIS/PISAliq/vPIS"},
      {"vCOFINS", "imposto/COFINS/COFINSAliq/vCOFINS"},
      {"vFCPUFDest", "imposto/ICMSUFDest/vFCPUFDest"},
      {"vICMSUFDest", "imposto/ICMSUFDest/vICMSUFDest"},
      {"vICMSUFRemet", "imposto/ICMSUFDest/vICMSUFRemet"},
  };
  for (const TNotaEscrita& n : notas()) {
    if (n.falha == TFalha::campoForaDoLeiaute) {
      continue; // its one field out of format is not a sum's part
    }
    SCOPED_TRACE(n.nome);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(n.xml.c_str()));
    const pugi::xml_node inf = doc.first_element_by_path("nfeProc/NFe/infNFe");
    const pugi::xml_node tot = inf.first_element_by_path("total/ICMSTot");
    for (const auto& [total, caminho] : campos) {
      std::int64_t soma = 0;
      for (const pugi::xml_node det : inf.children("det")) {
        const std::int64_t valor = valorDe(det, caminho);
        ASSERT_GE(valor, 0) << total;
        soma += valor;
      }
      const auto falha = totalComFalha.find(n.falha);
      const std::int64_t desvio = falha != totalComFalha.end() && falha->second == total ? 1 : 0;
      EXPECT_EQ(valorDe(tot, total.c_str()), soma + desvio) << total;
    }
    EXPECT_EQ(valorDe(tot, "vNF"), valorDe(tot, "vProd") - valorDe(tot, "vDesc") + valorDe(tot, "vFrete") +
                                       valorDe(tot, "vSeg") + valorDe(tot, "vOutro") + valorDe(tot, "vIPI"));
  }
}

// The cancellation event names its note's key, as tpEvento 110111.
TEST(NotasGeradas, cancelamentoDaNota) {
  int cancelamentos = 0;
  for (const TNotaEscrita& n : notas()) {
    if (n.xmlCancelamento.empty()) {
      continue;
    }
    SCOPED_TRACE(n.nome);
    ++cancelamentos;
    pugi::xml_document nota;
    pugi::xml_document evento;
    ASSERT_TRUE(nota.load_string(n.xml.c_str()));
    ASSERT_TRUE(evento.load_string(n.xmlCancelamento.c_str()));
    const std::string chave = textoDe(nota, "nfeProc/protNFe/infProt/chNFe");
    const pugi::xml_node inf = evento.first_element_by_path("procEventoNFe/evento/infEvento");
    EXPECT_EQ(std::string(inf.attribute("Id").value()), "ID110111" + chave + "01");
    EXPECT_EQ(textoDe(inf, "tpEvento"), "110111");
    EXPECT_EQ(textoDe(inf, "chNFe"), chave);
    EXPECT_EQ(textoDe(inf, "detEvento/nProt"), textoDe(nota, "nfeProc/protNFe/infProt/nProt"));
    EXPECT_EQ(textoDe(evento, "procEventoNFe/retEvento/infEvento/chNFe"), chave);
  }
  EXPECT_GE(cancelamentos, 3);
}

// A seed always gives the same notes; a note does not depend on how many the corpus holds; another seed, others.
TEST(Corpus, reproduzivel) {
  const auto corpus = [](std::uint64_t semente, std::int64_t quantidade) {
    gerador::TOpcoesCorpus o;
    o.notas = quantidade;
    o.semente = semente;
    o.itensMaximo = 5;
    std::vector<gerador::TDocumentoGerado> documentos;
    gerador::geraCorpus(o, [&](gerador::TDocumentoGerado&& d) { documentos.push_back(std::move(d)); });
    return documentos;
  };
  const auto primeiro = corpus(42, 30);
  const auto segundo = corpus(42, 30);
  const auto maior = corpus(42, 45);
  const auto outro = corpus(43, 30);
  ASSERT_EQ(primeiro.size(), segundo.size());
  for (std::size_t i = 0; i < primeiro.size(); ++i) {
    EXPECT_EQ(primeiro[i].caminho, segundo[i].caminho);
    EXPECT_EQ(primeiro[i].conteudo, segundo[i].conteudo);
    EXPECT_EQ(primeiro[i].conteudo, maior[i].conteudo);
  }
  EXPECT_NE(primeiro[0].conteudo, outro[0].conteudo);
}

// Files go into numbered folders of at most porPasta files; items stay within the range asked for.
TEST(Corpus, pastasEItens) {
  gerador::TOpcoesCorpus o;
  o.notas = 25;
  o.semente = 3;
  o.itensMinimo = 2;
  o.itensMaximo = 4;
  o.porPasta = 4;
  o.umCancelamentoEm = 3;
  std::map<std::string, int> porPasta;
  gerador::geraCorpus(o, [&](gerador::TDocumentoGerado&& d) {
    ++porPasta[d.caminho.substr(0, d.caminho.find('/'))];
    if (d.caminho.find("procEvento") != std::string::npos) {
      return;
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(d.conteudo.c_str()));
    const auto itens = doc.first_element_by_path("nfeProc/NFe/infNFe").select_nodes("det").size();
    EXPECT_GE(itens, 2u);
    EXPECT_LE(itens, 4u);
  });
  int arquivos = 0;
  for (const auto& [pasta, quantidade] : porPasta) {
    EXPECT_EQ(pasta.size(), 4u);
    EXPECT_LE(quantidade, 4);
    arquivos += quantidade;
  }
  EXPECT_GT(arquivos, 25); // the cancellation events are files too
  EXPECT_EQ(porPasta.size(), static_cast<std::size_t>((arquivos + 3) / 4));
}

// The zip holds each entry under its name with the same bytes.
TEST(GravaZip, entradasLidasDeVolta) {
  const fs::path pasta = pastaTemporaria("zip");
  const fs::path arquivo = pasta / "notas.zip";
  std::map<std::string, std::string> entradas;
  for (const gerador::TDocumentoGerado& d : gerador::documentosDosCasos()) {
    if (!d.zip.empty()) {
      entradas[d.caminho] = d.conteudo;
    }
  }
  ASSERT_GE(entradas.size(), 3u);
  {
    gerador::TGravaZip zip(arquivo);
    for (const auto& [nome, conteudo] : entradas) {
      zip.acrescenta(nome, conteudo);
    }
    zip.fecha();
  }
  std::map<std::string, std::string> lidas;
  unzFile z = unzOpen64(arquivo.string().c_str());
  ASSERT_NE(z, nullptr);
  for (int r = unzGoToFirstFile(z); r == UNZ_OK; r = unzGoToNextFile(z)) {
    char nome[256];
    unz_file_info64 info;
    ASSERT_EQ(unzGetCurrentFileInfo64(z, &info, nome, sizeof nome, nullptr, 0, nullptr, 0), UNZ_OK);
    std::string conteudo(info.uncompressed_size, '\0');
    ASSERT_EQ(unzOpenCurrentFile(z), UNZ_OK);
    EXPECT_EQ(unzReadCurrentFile(z, conteudo.data(), static_cast<unsigned>(conteudo.size())),
              static_cast<int>(conteudo.size()));
    unzCloseCurrentFile(z);
    lidas[nome] = std::move(conteudo);
  }
  unzClose(z);
  EXPECT_EQ(lidas, entradas);
  fs::remove_all(pasta);
}

namespace {

// A rate of the CSV ("20.5", "2") in ten-thousandths of a point.
std::int64_t percentualCsv(const std::string& texto) {
  const std::size_t ponto = texto.find('.');
  std::string decimais = ponto == std::string::npos ? "" : texto.substr(ponto + 1);
  decimais.resize(4, '0');
  return std::stoll(texto.substr(0, ponto)) * 10000 + std::stoll(decimais);
}

} // namespace

// The rates each named case states are the project's dated rates for its destination on its day (the columns read
// here hold no quotes: UF, the two dates, the rate and the FCP).
TEST(CasosNomeados, aliquotasSaoAsDaTabelaDatada) {
  std::ifstream csv(CSV_VIGENCIAS);
  ASSERT_TRUE(csv) << CSV_VIGENCIAS;
  struct TLinha {
    std::string uf, inicio, fim;
    std::int64_t interna, fcp;
  };
  std::vector<TLinha> linhas;
  std::string linha;
  std::getline(csv, linha); // the header
  while (std::getline(csv, linha)) {
    std::vector<std::string> campos;
    std::size_t de = 0;
    for (int i = 0; i < 5; ++i) {
      const std::size_t virgula = linha.find(',', de);
      campos.push_back(linha.substr(de, virgula - de));
      de = virgula + 1;
    }
    linhas.push_back({campos[0], campos[1], campos[2], percentualCsv(campos[3]), percentualCsv(campos[4])});
  }
  for (const gerador::TCaso& caso : gerador::casosNomeados()) {
    SCOPED_TRACE(caso.nome);
    const std::string uf = caso.ufEntrega.empty() ? caso.ufDestinatario : caso.ufEntrega;
    const std::string dia = caso.dhEmi.substr(0, 10);
    int emVigor = 0;
    for (const TLinha& l : linhas) {
      if (l.uf == uf && l.inicio <= dia && (l.fim.empty() || dia <= l.fim)) {
        ++emVigor;
        EXPECT_EQ(caso.pICMSUFDest, l.interna);
        EXPECT_EQ(caso.pFCPUFDest, l.fcp);
      }
    }
    EXPECT_EQ(emVigor, 1);
  }
}
