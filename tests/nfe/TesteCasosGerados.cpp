// The generator's named cases through the checker: each reads back as the note it was made from; the notes made to
// pass give no finding, and each note made to break a rule gives that rule and no other.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "PastaTeste.h"
#include "UCasosNomeados.h"
#include "UConferencia.h"
#include "UGeradorNFe.h"
#include "UGravaZip.h"
#include "ULeitorNFe.h"
#include "URegras.h"
#include "VigenciasCasos.h"

using namespace nota;

using nota::TMetodoBase;

namespace {

using gerador::TCaso;
using gerador::TFalha;

using testeNfe::dataDe;

const nfe::TTabelaVigencias& vigencias() {
  return testeNfe::vigenciasDosCasos();
}

// What a case gives beyond its fault: a base worked out por dentro is named as such (aviso "base") even where the
// state asks for it.
std::set<std::string> regrasEsperadas(const TCaso& caso) {
  std::set<std::string> regras;
  if (caso.falha != TFalha::nenhuma) {
    regras.insert(std::string(gerador::regraDaFalha(caso.falha)));
  }
  if (caso.metodo == TMetodoBase::porDentro) {
    regras.insert("base");
  }
  return regras;
}

class CasoGerado : public testing::TestWithParam<TCaso> {};

std::string nomeDoCaso(const testing::TestParamInfo<TCaso>& info) {
  return info.param.nome;
}

} // namespace

TEST_P(CasoGerado, leDeVoltaEDaSoASuaRegra) {
  const TCaso& caso = GetParam();
  const gerador::TCasoGerado gerado = gerador::geraCaso(caso);
  const nfe::TDocumentoLido lido = nfe::leDocumentoNFe(gerado.xml);
  ASSERT_EQ(lido.tipo, nfe::TTipoDocumento::nota) << lido.motivo;
  const nfe::TNota& nota = lido.nota;
  EXPECT_EQ(nota.chave, gerado.nota.chave);
  EXPECT_TRUE(nota.autorizada);
  EXPECT_EQ(nota.itens.size(), caso.itens.size());
  EXPECT_EQ(nota.ufDestino(), caso.ufEntrega.empty() ? caso.ufDestinatario : caso.ufEntrega);
  EXPECT_EQ(nota.emissao, dataDe(caso.dhEmi));
  EXPECT_EQ(nota.finNFe, caso.finNFe);
  EXPECT_EQ(nota.refNFe, gerado.nota.refNFe);
  EXPECT_EQ(nota.totais.vNF.valor, gerado.nota.totais.vNF);

  const nfe::TConferenciaNota conferencia = nfe::confereNota(nota, lido.achadosLeitura, vigencias());
  std::set<std::string> regras;
  for (const nfe::TAchado& a : conferencia.achados) {
    regras.insert(a.regra);
  }
  EXPECT_EQ(regras, regrasEsperadas(caso));
  if (caso.falha == TFalha::nenhuma) {
    EXPECT_EQ(conferencia.encontrado.vICMSUFDest, conferencia.esperado.vICMSUFDest);
    EXPECT_EQ(conferencia.encontrado.vFCPUFDest, conferencia.esperado.vFCPUFDest);
    EXPECT_EQ(conferencia.encontrado.vICMSUFRemet, conferencia.esperado.vICMSUFRemet);
  }
}

INSTANTIATE_TEST_SUITE_P(CasosNomeados, CasoGerado, testing::ValuesIn(gerador::casosNomeados()), nomeDoCaso);

// The group missing is rejected from 2023-04-06, when the SEFAZ switched its check back on; before, a divergence.
TEST(CasosGerados, semGrupoRejeitadoSoDesde2023) {
  std::map<std::string, nfe::TSeveridade> severidades;
  for (const TCaso& caso : gerador::casosNomeados()) {
    if (caso.falha != TFalha::semGrupo) {
      continue;
    }
    const nfe::TDocumentoLido lido = nfe::leDocumentoNFe(gerador::geraCaso(caso).xml);
    for (const nfe::TAchado& a : nfe::confereNota(lido.nota, lido.achadosLeitura, vigencias()).achados) {
      severidades[caso.nome] = a.severidade;
    }
  }
  EXPECT_EQ(severidades.at("falhaSemGrupo"), nfe::TSeveridade::rejeicao);
  EXPECT_EQ(severidades.at("falhaSemGrupo2022"), nfe::TSeveridade::divergencia);
}

// The fixture set as `geraNFe casos` writes it, files and a zip, through the whole check: every note read, the
// cancelled ones (one of them inside the zip, beside its event) marked so, nothing unreadable.
TEST(CasosGerados, pastaComZipECancelamentos) {
  testeNfe::TPastaTeste pasta;
  std::map<std::string, std::vector<gerador::TDocumentoGerado>> zips;
  for (gerador::TDocumentoGerado& d : gerador::documentosDosCasos()) {
    if (d.zip.empty()) {
      testeNfe::escreveArquivo(pasta / d.caminho, d.conteudo);
    } else {
      zips[d.zip].push_back(std::move(d));
    }
  }
  ASSERT_FALSE(zips.empty());
  for (const auto& [nome, documentos] : zips) {
    gerador::TGravaZip zip(pasta / nome);
    for (const gerador::TDocumentoGerado& d : documentos) {
      zip.acrescenta(d.caminho, d.conteudo);
    }
    zip.fecha();
  }

  std::map<std::string, nfe::TSituacaoEntrada> situacoes; // by the note's (or the event's) case name
  nfe::confereEntradas({pasta.caminho()}, vigencias(), {}, [&](nfe::TResultadoEntrada&& r) {
    std::string nome = r.entrada.entradaZip.empty() ? r.entrada.arquivo.filename().string() : r.entrada.entradaZip;
    nome = nome.substr(nome.rfind('/') + 1);
    situacoes[nome.substr(0, nome.find(".xml"))] = r.situacao;
  });
  std::size_t notas = 0;
  for (const TCaso& caso : gerador::casosNomeados()) {
    SCOPED_TRACE(caso.nome);
    ASSERT_TRUE(situacoes.count(caso.nome));
    EXPECT_EQ(situacoes.at(caso.nome), caso.cancelada ? nfe::TSituacaoEntrada::cancelada : nfe::TSituacaoEntrada::nota);
    if (caso.cancelada) {
      EXPECT_EQ(situacoes.at(caso.nome + "-cancelamento"), nfe::TSituacaoEntrada::cancelamento);
    }
    ++notas;
  }
  for (const auto& [nome, situacao] : situacoes) {
    EXPECT_NE(situacao, nfe::TSituacaoEntrada::ilegivel) << nome;
  }
  EXPECT_GE(notas, 30u);
}
