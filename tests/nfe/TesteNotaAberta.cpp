// A note opened for the calculator's window, from the generator's notes: each field of each item beside the law's
// figure, marked where they differ or where a rule spoke, with the finding on the field it is about; the method the
// base was built by and the other one; what cannot be opened said with its reason and place.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "NotasDeTeste.h"
#include "PastaTeste.h"
#include "UCasosNomeados.h"
#include "UEntradas.h"
#include "UEscreveNFe.h"
#include "UGeradorNFe.h"
#include "UGravaZip.h"
#include "ULeitorNFe.h"
#include "UNotaAberta.h"
#include "VigenciasCasos.h"

#include "UTextosCopia.h"

using namespace nota;

namespace {

using testeNfe::caso;
using testeNfe::notaComDuasFalhas;

using gerador::TCaso;
using nfe::TCampoAberto;
using nfe::TItemAberto;
using nfe::TNotaAberta;

TNotaAberta abre(const std::string& xml) {
  return nfe::abreNota(xml, testeNfe::vigenciasDosCasos());
}

TNotaAberta abreCaso(const std::string& nome) {
  return abre(gerador::geraCaso(caso(nome)).xml);
}

std::vector<std::string> regras(const std::vector<nfe::TAchado>& achados) {
  std::vector<std::string> lista;
  for (const nfe::TAchado& a : achados) {
    lista.push_back(a.regra);
  }
  return lista;
}

// The calculator on an item's own inputs, with the rates given: what the law's figures must be.
TResultadoDetalhado calculaItem(const TItemAberto& item, TPercentual interna, TPercentual interestadual,
                                TMetodoBase metodo) {
  TEntradaDetalhada e;
  e.produtos = item.entrada.produtos;
  e.frete = item.entrada.frete;
  e.seguro = item.entrada.seguro;
  e.outras = item.entrada.outras;
  e.ipi = item.entrada.ipi;
  e.desconto = item.entrada.desconto;
  e.pICMSUFDest = interna;
  e.pFCPUFDest = item.entrada.pFCPUFDest;
  e.pICMSInter = interestadual;
  e.pICMSInterPart = 100;
  e.metodo = metodo;
  return calculaDetalhado(e);
}

// A note cut short after its root's start tag, that on a line of its own.
std::string notaCortada() {
  const std::string xml = gerador::geraCaso(caso("porFora1Item")).xml;
  const std::size_t declaracao = xml.find("?>") + 2;
  return xml.substr(0, declaracao) + "\n" + xml.substr(declaracao, xml.find('>', declaracao) + 1 - declaracao);
}

struct TMarca {
  int nItem;
  std::string tag;
  std::vector<std::string> regras; // the field's findings; none where it only differs from the law
};

} // namespace

TEST(NotaAberta, duasFalhasMarcadasNosSeusCampos) {
  const TNotaAberta nota = abre(notaComDuasFalhas());
  ASSERT_TRUE(nota.lida) << nota.motivo;
  EXPECT_EQ(nota.ufEmitente, "SP");
  EXPECT_EQ(nota.ufDestino, "RJ");
  EXPECT_EQ(nota.emissao, (nfe::TData{2025, 4, 15}));
  EXPECT_EQ(nota.nNF, std::to_string(caso("fcpRJ").nNF));
  EXPECT_EQ(nota.serie, "1");
  EXPECT_EQ(nota.chave.size(), 44u);
  ASSERT_EQ(nota.itens.size(), 2u);
  EXPECT_EQ(regras(nota.achados), (std::vector<std::string>{"698", "698", "793"}));
  EXPECT_TRUE(nota.temRejeicao);

  // The 7 % is the fault; the DIFAL worked out from it differs from the law's with no rule of its own to break.
  const std::vector<TMarca> marcas{{1, "pICMSInter", {"698"}},
                                   {1, "vICMSUFDest", {}},
                                   {2, "pICMSInter", {"698"}},
                                   {2, "vFCPUFDest", {"793"}},
                                   {2, "vICMSUFDest", {}}};
  for (const TItemAberto& item : nota.itens) {
    ASSERT_TRUE(item.temGrupo);
    ASSERT_EQ(item.campos.size(), 9u);
    ASSERT_TRUE(item.pelaLei);
    EXPECT_TRUE(item.achados.empty());
    EXPECT_EQ(item.metodoDaNota, TMetodoBase::porFora);
    EXPECT_TRUE(item.baseCasaComAlgumMetodo);
    const TResultadoDetalhado lei = calculaItem(item, 20 * umPorCento, 12 * umPorCento, TMetodoBase::porFora);
    EXPECT_EQ(item.pelaLei->vICMSUFDest, lei.vICMSUFDest);
    EXPECT_EQ(item.pelaLei->vFCPUFDest, lei.vFCPUFDest);
    EXPECT_EQ(item.pelaLei->pICMSInter, 12 * umPorCento);
    for (const TCampoAberto& campo : item.campos) {
      SCOPED_TRACE(std::to_string(item.nItem) + " " + campo.tag);
      const auto marca = std::find_if(marcas.begin(), marcas.end(),
                                      [&](const TMarca& m) { return m.nItem == item.nItem && m.tag == campo.tag; });
      ASSERT_TRUE(campo.pelaLei);
      ASSERT_TRUE(campo.naNota);
      EXPECT_EQ(campo.marcado(), marca != marcas.end());
      EXPECT_EQ(campo.difere(), marca != marcas.end());
      EXPECT_EQ(regras(campo.achados), marca != marcas.end() ? marca->regras : std::vector<std::string>{});
    }
    EXPECT_EQ(item.campo("pICMSInter")->naNota, 7 * umPorCento);
    EXPECT_EQ(item.campo("pICMSInter")->pelaLei, 12 * umPorCento);
    EXPECT_EQ(item.campo("pICMSInter")->achados.at(0).esperado, "12.00");
  }
  const TCampoAberto& fcp = *nota.itens[1].campo("vFCPUFDest");
  EXPECT_EQ(*fcp.naNota, *fcp.pelaLei + 10);
  EXPECT_EQ(fcp.achados.at(0).mensagem, "vFCPUFDest difere de vBCFCPUFDest × pFCPUFDest / 100 além de 0,01.");
  EXPECT_EQ(fcp.achados.at(0).severidade, nfe::TSeveridade::rejeicao);

  // The totals agree with the items' sums (no 798), but not with the law's.
  ASSERT_EQ(nota.totais.size(), 3u);
  for (const TCampoAberto& total : nota.totais) {
    SCOPED_TRACE(total.tag);
    EXPECT_TRUE(total.achados.empty());
    EXPECT_EQ(total.difere(), total.tag != "vICMSUFRemet");
  }
  EXPECT_EQ(*nota.totais[0].naNota,
            nota.itens[0].pelaLei->vFCPUFDest + nota.itens[1].pelaLei->vFCPUFDest + 10); // vFCPUFDest
  EXPECT_TRUE(nota.achadosDaNota.empty());

  const std::string copia = nfe::textoCopiaCamposCorretos(nota.itens[0], TMetodoBase::porFora);
  EXPECT_EQ(copia, textoCopiaCampos(*nota.itens[0].pelaLei));
  EXPECT_NE(copia.find("pICMSInter=12.00\n"), std::string::npos) << copia;
}

class NotaLimpa : public testing::TestWithParam<std::string> {};

// Notes right in every field: nothing marked, the law's figures the note's own, field by field and in the totals.
TEST_P(NotaLimpa, nadaMarcado) {
  const TNotaAberta nota = abreCaso(GetParam());
  ASSERT_TRUE(nota.lida) << nota.motivo;
  EXPECT_TRUE(nota.achados.empty());
  EXPECT_EQ(nota.itens.size(), caso(GetParam()).itens.size());
  for (const TItemAberto& item : nota.itens) {
    SCOPED_TRACE(item.nItem);
    EXPECT_FALSE(item.temMarca());
    if (!item.temGrupo) {
      // An exempt item: no group, none asked for, nothing the law gives.
      EXPECT_EQ(item.situacao, nfe::TSituacaoGrupo::naoSeAplica);
      EXPECT_TRUE(item.campos.empty());
      EXPECT_FALSE(item.pelaLei);
      EXPECT_EQ(nfe::textoCopiaCamposCorretos(item, item.metodoDaNota), "");
      continue;
    }
    EXPECT_EQ(item.situacao, nfe::TSituacaoGrupo::presente);
    EXPECT_EQ(item.metodoDaNota, TMetodoBase::porFora);
    EXPECT_TRUE(item.baseCasaComAlgumMetodo);
    ASSERT_EQ(item.campos.size(), 9u);
    for (const TCampoAberto& campo : item.campos) {
      SCOPED_TRACE(campo.tag);
      EXPECT_TRUE(campo.presente);
      EXPECT_FALSE(campo.marcado());
      EXPECT_EQ(campo.naNota, campo.pelaLei);
    }
  }
  for (const TCampoAberto& total : nota.totais) {
    SCOPED_TRACE(total.tag);
    EXPECT_FALSE(total.marcado());
    EXPECT_EQ(total.naNota, total.pelaLei);
  }
}

INSTANTIATE_TEST_SUITE_P(CasosNomeados, NotaLimpa,
                         testing::Values("porFora1Item", "porForaVariosItens", "fcpRJ", "importadoMisto",
                                         "entregaOutroEstado", "partilha2016", "emitenteES", "itemIsento",
                                         "cinquentaItens"));

// Built por dentro: the method is found, the base is the law's under it; under por fora the base is V and the
// DIFAL smaller, and the copy follows the method chosen.
TEST(NotaAberta, porDentroTemOMetodoEncontrado) {
  const TNotaAberta nota = abreCaso("porDentroMT");
  ASSERT_TRUE(nota.lida) << nota.motivo;
  ASSERT_EQ(nota.itens.size(), 3u);
  TCentavos destinoPorFora = 0;
  for (const TItemAberto& item : nota.itens) {
    SCOPED_TRACE(item.nItem);
    EXPECT_EQ(item.metodoDaNota, TMetodoBase::porDentro);
    EXPECT_EQ(item.outroMetodo(), TMetodoBase::porFora);
    EXPECT_TRUE(item.baseCasaComAlgumMetodo);
    ASSERT_TRUE(item.pelaLei);
    ASSERT_TRUE(item.pelaLeiOutroMetodo);
    const TResultadoDetalhado porFora = calculaItem(item, 17 * umPorCento, 7 * umPorCento, TMetodoBase::porFora);
    EXPECT_EQ(item.pelaLeiOutroMetodo->vBCUFDest, porFora.valorOperacao);
    EXPECT_EQ(item.pelaLeiOutroMetodo->vICMSUFDest, porFora.vICMSUFDest);
    EXPECT_EQ(item.pelaLei->vBCUFDest,
              calculaItem(item, 17 * umPorCento, 7 * umPorCento, TMetodoBase::porDentro).vBCUFDest);
    destinoPorFora += porFora.vICMSUFDest;

    const TCampoAberto& base = *item.campo("vBCUFDest");
    EXPECT_EQ(base.naNota, base.pelaLei);
    EXPECT_FALSE(base.difere());
    EXPECT_TRUE(base.difere(true));
    EXPECT_EQ(regras(base.achados), std::vector<std::string>{"base"}); // the aviso naming the method
    for (const TCampoAberto& campo : item.campos) {
      if (campo.tag != "vBCUFDest") {
        EXPECT_FALSE(campo.marcado()) << campo.tag;
      }
    }
    EXPECT_EQ(nfe::textoCopiaCamposCorretos(item, TMetodoBase::porDentro), textoCopiaCampos(*item.pelaLei));
    EXPECT_EQ(nfe::textoCopiaCamposCorretos(item, TMetodoBase::porFora), textoCopiaCampos(porFora));
  }
  const TCampoAberto& totalDestino = nota.totais.at(1);
  ASSERT_EQ(totalDestino.tag, "vICMSUFDest");
  EXPECT_EQ(totalDestino.naNota, totalDestino.pelaLei);
  EXPECT_EQ(totalDestino.pelaLeiOutroMetodo, destinoPorFora);
  EXPECT_TRUE(totalDestino.difere(true));
}

// A base one real above V matches neither method: por fora is taken, and said to match nothing.
TEST(NotaAberta, baseSemMetodoFicaPorFora) {
  const TNotaAberta nota = abreCaso("falhaBaseSemMetodo");
  ASSERT_TRUE(nota.lida) << nota.motivo;
  EXPECT_EQ(nota.itens.at(0).metodoDaNota, TMetodoBase::porFora);
  EXPECT_FALSE(nota.itens.at(0).baseCasaComAlgumMetodo);
  EXPECT_TRUE(nota.itens.at(0).campo("vBCUFDest")->difere());
  EXPECT_TRUE(nota.itens.at(1).baseCasaComAlgumMetodo);
}

// The required group missing: the nine fields absent on the note's side, the law's from the table; the finding on
// the item, not on a field.
TEST(NotaAberta, grupoAusenteMostraOsCamposDaLei) {
  const TNotaAberta nota = abreCaso("falhaSemGrupo");
  ASSERT_TRUE(nota.lida) << nota.motivo;
  for (const TItemAberto& item : nota.itens) {
    SCOPED_TRACE(item.nItem);
    EXPECT_FALSE(item.temGrupo);
    EXPECT_EQ(item.situacao, nfe::TSituacaoGrupo::exigidoAusente);
    EXPECT_EQ(regras(item.achados), std::vector<std::string>{"694"});
    EXPECT_TRUE(item.temMarca());
    ASSERT_EQ(item.campos.size(), 9u);
    for (const TCampoAberto& campo : item.campos) {
      EXPECT_FALSE(campo.presente) << campo.tag;
      EXPECT_FALSE(campo.naNota) << campo.tag;
      EXPECT_TRUE(campo.pelaLei) << campo.tag;
    }
    EXPECT_EQ(item.campo("pICMSUFDest")->pelaLei, 18 * umPorCento);
    EXPECT_EQ(item.campo("pICMSInter")->pelaLei, 12 * umPorCento);
    EXPECT_EQ(item.campo("vICMSUFDest")->pelaLei,
              calculaItem(item, 18 * umPorCento, 12 * umPorCento, TMetodoBase::porFora).vICMSUFDest);
  }
}

enum class TLugar { campo, item, total, nota };

struct TLugarAchado {
  std::string caso;
  std::string tag; // the finding's field
  std::string regra;
  TLugar lugar; // a field of the item's group, the item's own list, a total, the note's own list
};

class LugarDoAchado : public testing::TestWithParam<TLugarAchado> {};

bool contem(const std::vector<nfe::TAchado>& lista, const nfe::TAchado& achado) {
  return std::any_of(lista.begin(), lista.end(), [&](const nfe::TAchado& a) {
    return a.nItem == achado.nItem && a.regra == achado.regra && a.campo == achado.campo &&
           a.mensagem == achado.mensagem;
  });
}

// Each finding of the checker lands once, on the field it is about, or else on its item or the note; its field is
// marked.
TEST_P(LugarDoAchado, noCampoDeQueFala) {
  const TLugarAchado& esperado = GetParam();
  const TNotaAberta nota = abreCaso(esperado.caso);
  ASSERT_TRUE(nota.lida) << nota.motivo;
  ASSERT_FALSE(nota.achados.empty());

  std::size_t distribuidos = nota.achadosDaNota.size();
  for (const TCampoAberto& total : nota.totais) {
    distribuidos += total.achados.size();
  }
  for (const TItemAberto& item : nota.itens) {
    distribuidos += item.achados.size();
    for (const TCampoAberto& campo : item.campos) {
      distribuidos += campo.achados.size();
    }
  }
  EXPECT_EQ(distribuidos, nota.achados.size());

  for (const nfe::TAchado& achado : nota.achados) {
    SCOPED_TRACE(std::to_string(achado.nItem) + " " + achado.campo);
    EXPECT_EQ(achado.regra, esperado.regra);
    EXPECT_EQ(achado.campo, esperado.tag);
    const TItemAberto* item = nota.item(achado.nItem);
    const TCampoAberto* campo = nullptr;
    switch (esperado.lugar) {
    case TLugar::campo:
      ASSERT_TRUE(item);
      campo = item->campo(achado.campo);
      break;
    case TLugar::total:
      for (const TCampoAberto& total : nota.totais) {
        campo = total.tag == achado.campo ? &total : campo;
      }
      break;
    case TLugar::item:
      ASSERT_TRUE(item);
      EXPECT_TRUE(contem(item->achados, achado));
      EXPECT_TRUE(item->temMarca());
      break;
    case TLugar::nota:
      EXPECT_TRUE(contem(nota.achadosDaNota, achado));
      break;
    }
    if (esperado.lugar == TLugar::campo || esperado.lugar == TLugar::total) {
      ASSERT_TRUE(campo);
      EXPECT_TRUE(contem(campo->achados, achado));
      EXPECT_TRUE(campo->marcado());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    CasosNomeados, LugarDoAchado,
    testing::Values(TLugarAchado{"falhaSemGrupo", "ICMSUFDest", "694", TLugar::item},
                    TLugarAchado{"falhaGrupoIndevido", "ICMSUFDest", "695", TLugar::item},
                    TLugarAchado{"falhaQuatroPorCentoNacional", "pICMSInter", "697", TLugar::campo},
                    TLugarAchado{"falhaPartilhaDeOutroAno", "pICMSInterPart", "699", TLugar::campo},
                    TLugarAchado{"falhaDifalDestino", "vICMSUFDest", "815", TLugar::campo},
                    TLugarAchado{"falhaDifalRemetente", "vICMSUFRemet", "816", TLugar::campo},
                    TLugarAchado{"falhaTotalFcp", "vFCPUFDest", "798", TLugar::total},
                    TLugarAchado{"falhaTotalRemetente", "vICMSUFRemet", "800", TLugar::total},
                    TLugarAchado{"falhaAliquotaInterna", "pICMSUFDest", "aliquota", TLugar::campo},
                    TLugarAchado{"falhaInfCpl", "infCpl", "infCpl", TLugar::nota},
                    TLugarAchado{"falhaForaDoLeiaute", "vICMSUFRemet", "leiaute", TLugar::campo}),
    [](const testing::TestParamInfo<TLugarAchado>& info) { return info.param.caso; });

// A field written out of its layout type: present, no figure, its text as written.
TEST(NotaAberta, campoForaDoLeiauteTemOTextoLido) {
  const TNotaAberta nota = abreCaso("falhaForaDoLeiaute");
  ASSERT_TRUE(nota.lida) << nota.motivo;
  const TCampoAberto& campo = *nota.itens.at(0).campo("vICMSUFRemet");
  EXPECT_TRUE(campo.presente);
  EXPECT_FALSE(campo.naNota);
  EXPECT_EQ(campo.textoNaNota, "0.0");
  EXPECT_EQ(campo.pelaLei, 0);
  EXPECT_TRUE(campo.marcado());
  EXPECT_FALSE(campo.difere());
}

// Issued before the sharing began (the date rewritten by hand): the note's figures shown, the law gives none, nothing
// is marked.
TEST(NotaAberta, antesDaPartilhaNadaPelaLei) {
  std::string xml = gerador::geraCaso(caso("porFora1Item")).xml;
  const std::size_t data = xml.find("<dhEmi>2025-");
  ASSERT_NE(data, std::string::npos);
  xml.replace(data + 7, 4, "2015");
  const TNotaAberta nota = abre(xml);
  ASSERT_TRUE(nota.lida) << nota.motivo;
  EXPECT_EQ(nota.emissao.ano, 2015);
  EXPECT_TRUE(nota.achados.empty());
  const TItemAberto& item = nota.itens.at(0);
  EXPECT_FALSE(item.pelaLei);
  EXPECT_FALSE(item.pelaLeiOutroMetodo);
  ASSERT_EQ(item.campos.size(), 9u);
  for (const TCampoAberto& campo : item.campos) {
    EXPECT_TRUE(campo.naNota) << campo.tag;
    EXPECT_FALSE(campo.pelaLei) << campo.tag;
    EXPECT_FALSE(campo.marcado()) << campo.tag;
  }
  for (const TCampoAberto& total : nota.totais) {
    EXPECT_FALSE(total.pelaLei) << total.tag;
  }
  EXPECT_EQ(nfe::textoCopiaCamposCorretos(item, TMetodoBase::porFora), "");
}

struct TIlegivel {
  std::string nome;
  std::string bytes;
  std::string texto; // what the window says
};

class NotaIlegivel : public testing::TestWithParam<TIlegivel> {};

TEST_P(NotaIlegivel, dizOMotivoEOndeSemAbrir) {
  const TNotaAberta nota = abre(GetParam().bytes);
  EXPECT_FALSE(nota.lida);
  EXPECT_TRUE(nota.itens.empty());
  EXPECT_EQ(nfe::textoNotaNaoLida(nota), GetParam().texto);
}

namespace {

std::vector<TIlegivel> ilegiveis() {
  const std::string xml = gerador::geraCaso(caso("porFora1Item")).xml;
  const std::size_t declaracao = xml.find("?>") + 2;
  const std::string comDoctype =
      xml.substr(0, declaracao) + "\n<!DOCTYPE nfeProc [<!ENTITY x \"y\">]>" + xml.substr(declaracao);
  return {
      {"cortada", notaCortada(),
       "Não foi possível ler a nota: XML malformado: o arquivo acaba no meio do documento (linha 2, coluna 67)."},
      {"doctype", comDoctype, "Não foi possível ler a nota: Arquivos de NF-e não têm DOCTYPE (linha 2, coluna 1)."},
      {"cancelamento", gerador::geraCaso(caso("cancelada")).xmlCancelamento,
       "Não foi possível ler a nota: Este arquivo é um evento, não uma NF-e. Cancelamento da NF-e " +
           gerador::geraCaso(caso("cancelada")).nota.chave + ", registrado pela SEFAZ (cStat 135)."},
      {"outroXml", "<?xml version=\"1.0\"?>\n<pedido><item/></pedido>",
       "Não foi possível ler a nota: Não é uma NF-e: o elemento raiz é pedido (linha 2, coluna 1)."},
      {"vazio", "", "Não foi possível ler a nota: Arquivo vazio."},
      {"grande", std::string(nfe::maiorDocumento + 1, ' '),
       "Não foi possível ler a nota: Arquivo com mais de 10 MB: não é lido."},
  };
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Documentos, NotaIlegivel, testing::ValuesIn(ilegiveis()),
                         [](const testing::TestParamInfo<TIlegivel>& info) { return info.param.nome; });

namespace {

// A folder with a note, a note cut short, and two zips: the month's (two notes and an event, and a text beside them)
// and one of a single note.
class NotaEmArquivo : public testing::Test {
protected:
  void SetUp() override {
    xmlES = gerador::geraCaso(caso("zipadaES")).xml;
    const gerador::TCasoGerado df = gerador::geraCaso(caso("zipadaDFCancelada"));
    testeNfe::escreveArquivo(pasta / "nota.xml", xmlES);
    testeNfe::escreveArquivo(pasta / "cortada.xml", notaCortada());
    gerador::TGravaZip mes(pasta / "notas-2025-10.zip");
    mes.acrescenta("2025-10/zipadaES.xml", xmlES);
    mes.acrescenta("2025-10/zipadaDFCancelada.xml", df.xml);
    mes.acrescenta("2025-10/zipadaDFCancelada-cancelamento.xml", df.xmlCancelamento);
    mes.acrescenta("leiame.txt", "notas de outubro");
    mes.fecha();
    gerador::TGravaZip uma(pasta / "uma.zip");
    uma.acrescenta("nota.XML", df.xml);
    uma.fecha();
    testeNfe::escreveArquivo(pasta / "estragado.zip", "PK isto não é um zip");
  }

  TNotaAberta abreArquivo(const std::string& nome, const std::string& entrada = "") const {
    return nfe::abreArquivoNota(pasta / nome, entrada, testeNfe::vigenciasDosCasos());
  }

  testeNfe::TPastaTeste pasta;
  std::string xmlES;
};

} // namespace

TEST_F(NotaEmArquivo, abreArquivoEEntradaDeZip) {
  const std::string nNFES = std::to_string(caso("zipadaES").nNF);
  const std::string nNFDF = std::to_string(caso("zipadaDFCancelada").nNF);
  // file, zip entry, the number the note must carry, how the note is named
  const std::vector<std::tuple<std::string, std::string, std::string, std::string>> casos{
      {"nota.xml", "", nNFES, "/nota.xml"},
      {"notas-2025-10.zip", "2025-10/zipadaES.xml", nNFES, "/notas-2025-10.zip:2025-10/zipadaES.xml"},
      {"notas-2025-10.zip", "2025-10/zipadaDFCancelada.xml", nNFDF, "/notas-2025-10.zip:2025-10/zipadaDFCancelada.xml"},
      {"uma.zip", "", nNFDF, "/uma.zip:nota.XML"}};
  for (const auto& [arquivo, entrada, nNF, descricao] : casos) {
    SCOPED_TRACE(arquivo + ":" + entrada);
    const TNotaAberta nota = abreArquivo(arquivo, entrada);
    ASSERT_TRUE(nota.lida) << nota.motivo;
    EXPECT_EQ(nota.nNF, nNF);
    EXPECT_TRUE(nota.descricao.ends_with(descricao)) << nota.descricao;
    EXPECT_TRUE(nota.achados.empty());
    EXPECT_EQ(nota.itens.size(), 2u - (nNF == nNFDF));
  }
  EXPECT_EQ(testeNfe::leArquivo(pasta / "nota.xml"), xmlES); // only read
}

TEST_F(NotaEmArquivo, recusaComOMotivo) {
  // file, zip entry, what the window says
  const std::vector<std::tuple<std::string, std::string, std::string>> casos{
      {"falta.xml", "", "Não foi possível ler a nota: Arquivo não encontrado."},
      {"", "", "Não foi possível ler a nota: É uma pasta, não um arquivo."},
      {"notas-2025-10.zip", "", "Não foi possível ler a nota: O zip tem 3 arquivos .xml: escolha qual abrir."},
      {"notas-2025-10.zip", "2025-10/outra.xml",
       "Não foi possível ler a nota: Não há \"2025-10/outra.xml\" dentro do zip."},
      {"notas-2025-10.zip", "2025-10/zipadaDFCancelada-cancelamento.xml",
       "Não foi possível ler a nota: Este arquivo é um evento, não uma NF-e. Cancelamento da NF-e " +
           gerador::geraCaso(caso("zipadaDFCancelada")).nota.chave + ", registrado pela SEFAZ (cStat 135)."},
      {"estragado.zip", "", "Não foi possível ler a nota: Não é um zip, ou o zip está danificado: não é lido."},
      {"estragado.zip", "nota.xml", "Não foi possível ler a nota: Não é um zip, ou o zip está danificado: não é lido."},
      {"cortada.xml", "",
       "Não foi possível ler a nota: XML malformado: o arquivo acaba no meio do documento (linha 2, coluna 67)."}};
  for (const auto& [arquivo, entrada, texto] : casos) {
    SCOPED_TRACE(arquivo + ":" + entrada);
    const TNotaAberta nota = abreArquivo(arquivo, entrada);
    EXPECT_FALSE(nota.lida);
    EXPECT_EQ(nfe::textoNotaNaoLida(nota), texto);
  }
}

TEST_F(NotaEmArquivo, listaAsNotasDoZip) {
  const nfe::TEntradasZip lista = nfe::listaEntradasZip(pasta / "notas-2025-10.zip");
  EXPECT_TRUE(lista.motivo.empty());
  EXPECT_EQ(lista.nomes, (std::vector<std::string>{"2025-10/zipadaDFCancelada-cancelamento.xml",
                                                   "2025-10/zipadaDFCancelada.xml", "2025-10/zipadaES.xml"}));
  EXPECT_EQ(nfe::listaEntradasZip(pasta / "estragado.zip").motivo,
            "Não é um zip, ou o zip está danificado: não é lido.");
}
