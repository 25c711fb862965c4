// The whole check over real notes, events and broken files in a fresh temporary folder: what each input becomes,
// the order whatever the number of threads, cancelling, progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "PastaTeste.h"
#include "UConferencia.h"

namespace {

using namespace testeNfe;
using nfe::TSituacaoEntrada;

const std::string espacoNFe = "http://www.portalfiscal.inf.br/nfe";

// An access key of a note from SP, January 2026, with its check digit (modulo 11, weights 2 to 9 from the right).
std::string chave(int nNF) {
  std::string numero = std::to_string(nNF);
  std::string semDigito = "35"
                          "2601"
                          "12345678000195"
                          "55"
                          "001" +
                          std::string(9 - numero.size(), '0') + numero +
                          "1"
                          "00000042";
  int soma = 0;
  int peso = 2;
  for (auto c = semDigito.rbegin(); c != semDigito.rend(); ++c) {
    soma += (*c - '0') * peso;
    peso = peso == 9 ? 2 : peso + 1;
  }
  const int resto = soma % 11;
  return semDigito + std::to_string(resto < 2 ? 0 : 11 - resto);
}

// An authorized note of one item, SP to a consumer in MG, with its DIFAL group.
std::string notaXml(int nNF) {
  const std::string c = chave(nNF);
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<nfeProc xmlns=")" +
         espacoNFe + R"(" versao="4.00"><NFe xmlns=")" + espacoNFe + R"("><infNFe Id="NFe)" + c +
         R"(" versao="4.00">
<ide><cUF>35</cUF><cNF>00000042</cNF><natOp>Venda</natOp><mod>55</mod><serie>1</serie><nNF>)" +
         std::to_string(nNF) + R"(</nNF><dhEmi>2026-01-15T10:00:00-03:00</dhEmi><tpNF>1</tpNF><idDest>2</idDest>
<cMunFG>3550308</cMunFG><tpImp>1</tpImp><tpEmis>1</tpEmis><cDV>)" +
         c.substr(43) + R"(</cDV><tpAmb>1</tpAmb><finNFe>1</finNFe><indFinal>1</indFinal><indPres>2</indPres>
<procEmi>0</procEmi><verProc>1.0</verProc></ide>
<emit><CNPJ>12345678000195</CNPJ><xNome>Loja</xNome><enderEmit><xLgr>Rua A</xLgr><nro>1</nro><xBairro>Centro</xBairro>
<cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF></enderEmit><IE>111111111111</IE><CRT>3</CRT></emit>
<dest><CPF>12345678909</CPF><xNome>Cliente</xNome><enderDest><xLgr>Rua B</xLgr><nro>2</nro><xBairro>Centro</xBairro>
<cMun>3106200</cMun><xMun>Belo Horizonte</xMun><UF>MG</UF></enderDest><indIEDest>9</indIEDest></dest>
<det nItem="1"><prod><cProd>1</cProd><cEAN>SEM GTIN</cEAN><xProd>Produto</xProd><NCM>84713012</NCM><CFOP>6108</CFOP>
<uCom>UN</uCom><qCom>1.0000</qCom><vUnCom>1000.00</vUnCom><vProd>1000.00</vProd><cEANTrib>SEM GTIN</cEANTrib>
<uTrib>UN</uTrib><qTrib>1.0000</qTrib><vUnTrib>1000.00</vUnTrib><indTot>1</indTot></prod>
<imposto><ICMS><ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>1000.00</vBC><pICMS>12.00</pICMS>
<vICMS>120.00</vICMS></ICMS00></ICMS>
<ICMSUFDest><vBCUFDest>1000.00</vBCUFDest><vBCFCPUFDest>1000.00</vBCFCPUFDest><pFCPUFDest>2.00</pFCPUFDest>
<pICMSUFDest>18.00</pICMSUFDest><pICMSInter>12.00</pICMSInter><pICMSInterPart>100.00</pICMSInterPart>
<vFCPUFDest>20.00</vFCPUFDest><vICMSUFDest>60.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet></ICMSUFDest>
</imposto></det>
<total><ICMSTot><vBC>1000.00</vBC><vICMS>120.00</vICMS><vICMSDeson>0.00</vICMSDeson><vFCPUFDest>20.00</vFCPUFDest>
<vICMSUFDest>60.00</vICMSUFDest><vICMSUFRemet>0.00</vICMSUFRemet><vFCP>0.00</vFCP><vBCST>0.00</vBCST><vST>0.00</vST>
<vFCPST>0.00</vFCPST><vFCPSTRet>0.00</vFCPSTRet><vProd>1000.00</vProd><vFrete>0.00</vFrete><vSeg>0.00</vSeg>
<vDesc>0.00</vDesc><vII>0.00</vII><vIPI>0.00</vIPI><vIPIDevol>0.00</vIPIDevol><vPIS>0.00</vPIS><vCOFINS>0.00</vCOFINS>
<vOutro>0.00</vOutro><vNF>1000.00</vNF></ICMSTot></total>
<transp><modFrete>9</modFrete></transp><pag><detPag><tPag>01</tPag><vPag>1000.00</vPag></detPag></pag>
</infNFe></NFe>
<protNFe versao="4.00"><infProt><tpAmb>1</tpAmb><verAplic>SP</verAplic><chNFe>)" +
         c + R"(</chNFe><dhRecbto>2026-01-15T10:00:05-03:00</dhRecbto><nProt>135260000000001</nProt>
<digVal>AAAA</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>
)";
}

// An event on note nNF, registered: 110111 cancels it, 110110 is a correction letter. Longer than the start the
// first pass looks at, so that it is read again in full.
std::string eventoXml(int nNF, const std::string& tpEvento, const std::string& descricao) {
  const std::string justificativa = "Pedido desfeito pelo cliente antes da saida da mercadoria, "
                                    "conforme o atendimento registrado no mesmo dia";
  const std::string c = chave(nNF);
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<procEventoNFe xmlns=")" +
         espacoNFe + R"(" versao="1.00"><evento versao="1.00"><infEvento Id="ID)" + tpEvento + c +
         R"(01"><cOrgao>35</cOrgao><tpAmb>1</tpAmb><CNPJ>12345678000195</CNPJ><chNFe>)" + c +
         R"(</chNFe><dhEvento>2026-01-16T09:00:00-03:00</dhEvento><tpEvento>)" + tpEvento +
         R"(</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento versao="1.00"><descEvento>)" +
         descricao + R"(</descEvento><nProt>135260000000001</nProt><xJust>)" + justificativa + R"(</xJust>
<xCorrecao>Endereco de entrega corrigido</xCorrecao></detEvento></infEvento></evento>
<retEvento versao="1.00"><infEvento><tpAmb>1</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>
<xMotivo>Evento registrado e vinculado a NF-e</xMotivo><chNFe>)" +
         c + R"(</chNFe><tpEvento>)" + tpEvento + R"(</tpEvento><nSeqEvento>1</nSeqEvento>
<dhRegEvento>2026-01-16T09:00:01-03:00</dhRegEvento><nProt>135260000000002</nProt></infEvento></retEvento>
</procEventoNFe>
)";
}

struct TVisto {
  std::string descricao;
  TSituacaoEntrada situacao;
  std::string chave;
  auto operator<=>(const TVisto&) const = default;
};

std::vector<TVisto> confere(const std::vector<fs::path>& caminhos, int tarefas) {
  std::vector<TVisto> vistos;
  nfe::TOpcoesConferencia opcoes;
  opcoes.tarefas = tarefas;
  nfe::confereEntradas(caminhos, {}, opcoes, [&](nfe::TResultadoEntrada&& r) {
    vistos.push_back({r.entrada.descricao(), r.situacao, r.documento.nota.chave});
  });
  return vistos;
}

// A month of notes spread over nested folders and zips, with a cancelled note and some broken files.
std::vector<fs::path> mesDeNotas(const TPastaTeste& pasta, int notas) {
  std::vector<TItemZipTeste> zipadas;
  for (int n = 1; n <= notas; ++n) {
    if (n % 3 == 0)
      zipadas.push_back({"2026-01/" + std::to_string(n) + ".xml", notaXml(n)});
    else
      escreveArquivo(pasta / "notas" / ("loja" + std::to_string(n % 4)) / (std::to_string(n) + ".xml"), notaXml(n));
  }
  zipadas.push_back({"eventos/canc-1.xml", eventoXml(1, "110111", "Cancelamento")});
  escreveZip(pasta / "notas" / "sefaz.zip", zipadas);
  escreveArquivo(pasta / "notas" / "loja1" / "quebrado.xml", "<nfeProc><NFe>");
  escreveArquivo(pasta / "notas" / "loja2" / "vazio.xml", "");
  return {pasta / "notas", pasta / "falta.xml"};
}

} // namespace

TEST(Conferencia, cadaEntradaComSuaSituacao) {
  TPastaTeste pasta;
  escreveArquivo(pasta / "1-nota.xml", notaXml(1));
  escreveArquivo(pasta / "2-nota.xml", notaXml(2));
  escreveArquivo(pasta / "3-texto.xml", "isto não é XML");
  escreveArquivo(pasta / "4-vazio.xml", "");
  escreveArquivo(pasta / "5-errado.xml", "<nfeProc xmlns=\"" + espacoNFe + "\">\n<NFe>\n</nfeProc>\n");
  // The cancellation comes after its note in the order: the first pass has found it already.
  escreveZip(pasta / "6-eventos.zip", {{"cancela-1.xml", eventoXml(1, "110111", "Cancelamento")},
                                       {"corrige-2.xml", eventoXml(2, "110110", "Carta de Correcao")}});

  std::vector<nfe::TResultadoEntrada> resultados;
  nfe::confereEntradas({pasta.caminho(), pasta / "falta.xml"}, {}, {},
                       [&](nfe::TResultadoEntrada&& r) { resultados.push_back(std::move(r)); });

  ASSERT_EQ(resultados.size(), 8u);
  const std::vector<TSituacaoEntrada> esperadas = {TSituacaoEntrada::cancelada,   TSituacaoEntrada::nota,
                                                   TSituacaoEntrada::ilegivel,    TSituacaoEntrada::ilegivel,
                                                   TSituacaoEntrada::ilegivel,    TSituacaoEntrada::cancelamento,
                                                   TSituacaoEntrada::outroEvento, TSituacaoEntrada::ilegivel};
  for (std::size_t i = 0; i < resultados.size(); ++i) {
    const auto& r = resultados[i];
    SCOPED_TRACE(r.entrada.descricao() + ": " + r.motivoIlegivel());
    EXPECT_EQ(r.situacao, esperadas[i]);
    EXPECT_TRUE(r.leitura.bytes.empty()) << "the bytes are let go once read";
    if (r.situacao == TSituacaoEntrada::ilegivel) {
      EXPECT_FALSE(r.motivoIlegivel().empty());
    }
  }
  // The cancelled note keeps what the listing shows, and nothing was checked into its sums.
  EXPECT_EQ(resultados[0].documento.nota.nNF, "1");
  EXPECT_EQ(resultados[0].documento.nota.chave, chave(1));
  EXPECT_TRUE(resultados[0].conferencia.achados.empty());
  EXPECT_EQ(resultados[0].conferencia.encontrado.vICMSUFDest, 0);
  EXPECT_EQ(resultados[1].conferencia.encontrado.vICMSUFDest, 6000);
  EXPECT_EQ(resultados[5].documento.chaveCancelada, chave(1));
  EXPECT_NE(resultados[4].motivoIlegivel().find("(linha 3, coluna"), std::string::npos)
      << resultados[4].motivoIlegivel();
  EXPECT_EQ(resultados[7].entrada.arquivo, pasta / "falta.xml");
  EXPECT_FALSE(resultados[7].leitura.lida);
}

TEST(Conferencia, mesmaOrdemComQualquerNumeroDeTarefas) {
  TPastaTeste pasta;
  const auto caminhos = mesDeNotas(pasta, 90);

  const auto comUma = confere(caminhos, 1);

  std::vector<std::string> ordemDoPercurso;
  nfe::percorreEntradas(caminhos, [&](nfe::TEntrada&& entrada, nfe::TLeituraEntrada&&) {
    ordemDoPercurso.push_back(entrada.descricao());
    return true;
  });
  ASSERT_EQ(comUma.size(), ordemDoPercurso.size());
  for (std::size_t i = 0; i < comUma.size(); ++i)
    EXPECT_EQ(comUma[i].descricao, ordemDoPercurso[i]);
  EXPECT_EQ(comUma.size(), 90u + 4u);
  EXPECT_EQ(std::count_if(comUma.begin(), comUma.end(),
                          [](const TVisto& v) { return v.situacao == TSituacaoEntrada::cancelada; }),
            1);

  for (int tarefas : {0, 2, 4}) {
    SCOPED_TRACE(tarefas);
    EXPECT_EQ(confere(caminhos, tarefas), comUma);
  }
}

TEST(Conferencia, cancelarParaLogoEEntregaEmOrdemOQueFoiFeito) {
  TPastaTeste pasta;
  const auto caminhos = mesDeNotas(pasta, 300);
  const auto todos = confere(caminhos, 4);

  std::atomic<bool> cancelar = false;
  nfe::TOpcoesConferencia opcoes;
  opcoes.tarefas = 4;
  opcoes.cancelar = &cancelar;
  std::vector<std::string> entregues;
  nfe::confereEntradas(caminhos, {}, opcoes, [&](nfe::TResultadoEntrada&& r) {
    entregues.push_back(r.entrada.descricao());
    if (entregues.size() == 5)
      cancelar = true;
  });

  ASSERT_GE(entregues.size(), 5u);
  EXPECT_LT(entregues.size(), todos.size() / 2);
  for (std::size_t i = 0; i < entregues.size(); ++i)
    EXPECT_EQ(entregues[i], todos[i].descricao);
}

TEST(Conferencia, cancelarAntesDeComecarNaoEntregaNada) {
  TPastaTeste pasta;
  const auto caminhos = mesDeNotas(pasta, 10);
  std::atomic<bool> cancelar = true;
  nfe::TOpcoesConferencia opcoes;
  opcoes.cancelar = &cancelar;
  int entregues = 0;
  nfe::confereEntradas(caminhos, {}, opcoes, [&](nfe::TResultadoEntrada&&) { ++entregues; });
  EXPECT_EQ(entregues, 0);
}

TEST(Conferencia, progressoVemDaThreadQueChamaComOTotalContado) {
  TPastaTeste pasta;
  const auto caminhos = mesDeNotas(pasta, 60);
  const auto chamador = std::this_thread::get_id();
  std::vector<nfe::TProgresso> progressos;
  nfe::TOpcoesConferencia opcoes;
  opcoes.tarefas = 2;
  opcoes.progresso = [&](const nfe::TProgresso& p) {
    EXPECT_EQ(std::this_thread::get_id(), chamador);
    progressos.push_back(p);
  };
  std::size_t entregues = 0;
  nfe::confereEntradas(caminhos, {}, opcoes, [&](nfe::TResultadoEntrada&&) {
    ++entregues;
    // Each result takes 5 ms here, so the run lasts past the first report, whatever the machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });

  ASSERT_FALSE(progressos.empty());
  for (std::size_t i = 0; i < progressos.size(); ++i) {
    EXPECT_EQ(progressos[i].total, entregues);
    EXPECT_LE(progressos[i].feitos, entregues);
    if (i > 0) {
      EXPECT_GE(progressos[i].feitos, progressos[i - 1].feitos);
    }
  }
}

TEST(Conferencia, excecaoDeQuemRecebeAtravessaEAsThreadsTerminam) {
  TPastaTeste pasta;
  const auto caminhos = mesDeNotas(pasta, 30);
  nfe::TOpcoesConferencia opcoes;
  opcoes.tarefas = 3;
  int recebidos = 0;
  EXPECT_THROW(nfe::confereEntradas(caminhos, {}, opcoes,
                                    [&](nfe::TResultadoEntrada&&) {
                                      if (++recebidos == 3)
                                        throw std::runtime_error("disco cheio");
                                    }),
               std::runtime_error);
  EXPECT_EQ(recebidos, 3);
}

TEST(Conferencia, motivoDoIlegivelComLinhaEColunaQuandoHa) {
  const auto motivo = [](bool lida, std::string motivoLeitura, std::string motivoDocumento, int linha, int coluna) {
    nfe::TResultadoEntrada r;
    r.leitura.lida = lida;
    r.leitura.motivo = std::move(motivoLeitura);
    r.documento.motivo = std::move(motivoDocumento);
    r.documento.linha = linha;
    r.documento.coluna = coluna;
    return r.motivoIlegivel();
  };
  EXPECT_EQ(motivo(false, "Arquivo: sem permissão de leitura.", "", 0, 0), "Arquivo: sem permissão de leitura.");
  EXPECT_EQ(motivo(true, "", "XML malformado.", 3, 7), "XML malformado (linha 3, coluna 7).");
  EXPECT_EQ(motivo(true, "", "Falta o fecho de NFe", 3, 7), "Falta o fecho de NFe (linha 3, coluna 7)");
  EXPECT_EQ(motivo(true, "", "Arquivo vazio.", 0, 0), "Arquivo vazio.");
}
