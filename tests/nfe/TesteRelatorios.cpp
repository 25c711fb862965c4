// The reports: the CSV files read back as a spreadsheet would (quoting, mark, comma decimals, no formula), the JSON
// Lines escaping, the apuração's sums and the terminal's summary and listing.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "URelatorios.h"
#include "UTextosCopia.h"

using nota::calculaDetalhado;
using nota::TEntradaDetalhada;
using nota::textoCopiaCampos;
using nota::umPorCento;

namespace {

using namespace nfe;

constexpr char chave[] = "35260312345678000199550010000001231000001234";
constexpr char marca[] = "\xEF\xBB\xBF";

TAchado achado(int nItem, std::string regra, std::string campo, std::string encontrado, std::string esperado,
               std::string diferenca, std::string mensagem, TSeveridade severidade) {
  return {nItem,
          std::move(regra),
          std::move(campo),
          std::move(encontrado),
          std::move(esperado),
          std::move(diferenca),
          std::move(mensagem),
          severidade};
}

TResultadoEntrada nota(std::vector<TAchado> achados, std::string arquivo = "notas/a.xml") {
  TResultadoEntrada resultado;
  resultado.entrada.arquivo = arquivo;
  resultado.situacao = TSituacaoEntrada::nota;
  resultado.leitura.lida = true;
  resultado.documento.tipo = TTipoDocumento::nota;
  resultado.documento.nota.chave = chave;
  resultado.documento.nota.nNF = "123";
  resultado.documento.nota.serie = "1";
  resultado.documento.nota.ufDestinatario = "MG";
  resultado.documento.nota.emissao = {2026, 3, 11};
  resultado.conferencia.achados = std::move(achados);
  resultado.conferencia.entraNaApuracao = true;
  return resultado;
}

TResultadoEntrada ilegivel(std::string arquivo, std::string motivo, std::string entradaZip = "") {
  TResultadoEntrada resultado;
  resultado.entrada.arquivo = arquivo;
  resultado.entrada.entradaZip = std::move(entradaZip);
  resultado.situacao = TSituacaoEntrada::ilegivel;
  resultado.leitura.motivo = std::move(motivo);
  return resultado;
}

TResultadoEntrada comSituacao(TResultadoEntrada resultado, TSituacaoEntrada situacao) {
  resultado.situacao = situacao;
  return resultado;
}

// A finding with one text in every text cell, for the cell tests.
TAchado achadoComTexto(const std::string& texto) {
  return achado(1, "base", "vBCUFDest", "", "", "", texto, TSeveridade::aviso);
}

// The cells of a CSV text as RFC 4180 reads them, with ';' between them; the mark is left to the caller.
std::vector<std::vector<std::string>> leCsv(const std::string& texto) {
  std::vector<std::vector<std::string>> linhas(1, std::vector<std::string>(1));
  bool entreAspas = false;
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const char c = texto[i];
    if (entreAspas) {
      if (c == '"' && i + 1 < texto.size() && texto[i + 1] == '"')
        linhas.back().back() += texto[++i];
      else if (c == '"')
        entreAspas = false;
      else
        linhas.back().back() += c;
    } else if (c == '"') {
      entreAspas = true;
    } else if (c == ';') {
      linhas.back().emplace_back();
    } else if (c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') {
      ++i;
      linhas.emplace_back(1);
    } else {
      linhas.back().back() += c;
    }
  }
  if (linhas.back() == std::vector<std::string>(1))
    linhas.pop_back();
  return linhas;
}

std::string csvAchados(const std::vector<TResultadoEntrada>& resultados) {
  std::ostringstream saida;
  TRelatorioAchadosCsv relatorio(saida);
  for (const TResultadoEntrada& resultado : resultados)
    relatorio.acrescenta(resultado);
  return saida.str();
}

// The one data line of a report with one finding, as written.
std::string linhaBruta(const TAchado& umAchado) {
  const std::string texto = csvAchados({nota({umAchado})});
  const std::size_t inicio = texto.find("\r\n") + 2;
  return texto.substr(inicio, texto.size() - inicio - 2);
}

std::string json(const TResultadoEntrada& resultado) {
  std::ostringstream saida;
  escreveAchadosJson(saida, resultado);
  return saida.str();
}

std::string listagem(const TResultadoEntrada& resultado, bool campos = false) {
  std::ostringstream saida;
  escreveListagem(saida, resultado, campos);
  return saida.str();
}

const std::vector<std::string> cabecalhoAchados = {"Arquivo",   "Entrada do zip", "Chave de acesso", "Item",
                                                   "Regra",     "Campo",          "Encontrado",      "Esperado",
                                                   "Diferença", "Mensagem",       "Severidade"};

TEST(RelatorioAchadosCsv, MarcaCabecalhoEUmaLinhaPorAchadoEPorEntradaIlegivel) {
  const std::string texto = csvAchados({
      nota({achado(2, "698", "pICMSInter", "12.00", "7.00", "5.00", "Alíquota interestadual incompatível.",
                   TSeveridade::rejeicao),
            achado(0, "798", "vFCPUFDest", "10.01", "10.00", "0.01", "Total difere.", TSeveridade::rejeicao)}),
      nota({}, "notas/b.xml"),
      comSituacao(nota({}, "notas/c.xml"), TSituacaoEntrada::cancelada),
      comSituacao(nota({}, "notas/c-cancelamento.xml"), TSituacaoEntrada::cancelamento),
      ilegivel("notas/d.xml", "Arquivo vazio."),
  });
  ASSERT_EQ(texto.substr(0, 3), marca);
  EXPECT_EQ(texto.substr(texto.size() - 2), "\r\n");
  const auto linhas = leCsv(texto.substr(3));
  const std::vector<std::vector<std::string>> esperadas = {
      cabecalhoAchados,
      {"notas/a.xml", "", "3526 0312 3456 7800 0199 5500 1000 0001 2310 0000 1234", "2", "698", "pICMSInter", "12,00",
       "7,00", "5,00", "Alíquota interestadual incompatível.", "rejeição"},
      {"notas/a.xml", "", "3526 0312 3456 7800 0199 5500 1000 0001 2310 0000 1234", "total", "798", "vFCPUFDest",
       "10,01", "10,00", "0,01", "Total difere.", "rejeição"},
      {"notas/d.xml", "", "", "", "", "", "", "", "", "Arquivo vazio.", "ilegível"},
  };
  EXPECT_EQ(linhas, esperadas);
}

TEST(RelatorioAchadosCsv, EntradaDeZipNaSuaColuna) {
  const auto linhas = leCsv(csvAchados({ilegivel("notas/mes.zip", "XML malformado.", "2026-03/nota.xml")}).substr(3));
  ASSERT_EQ(linhas.size(), 2u);
  EXPECT_EQ(linhas[1][0], "notas/mes.zip");
  EXPECT_EQ(linhas[1][1], "2026-03/nota.xml");
}

// A text cell as written in the file, and as a spreadsheet reads it back.
struct TCasoCelula {
  const char* nome;
  std::string texto;
  std::string escrita;
  std::string lida;
};

TEST(RelatorioAchadosCsv, CelulasDeTexto) {
  const TCasoCelula casos[] = {
      {"simples", "Base por fora.", "Base por fora.", "Base por fora."},
      {"pontoEVirgula", "a;b", "\"a;b\"", "a;b"},
      {"aspas", "o \"valor\"", "\"o \"\"valor\"\"\"", "o \"valor\""},
      {"quebraLF", "linha 1\nlinha 2", "\"linha 1\nlinha 2\"", "linha 1\nlinha 2"},
      {"quebraCRLF", "linha 1\r\nlinha 2", "\"linha 1\r\nlinha 2\"", "linha 1\r\nlinha 2"},
      {"formulaIgual", "=1+1", "'=1+1", "'=1+1"},
      {"formulaMais", "+55 11 5555", "'+55 11 5555", "'+55 11 5555"},
      {"formulaMenos", "-2+3", "'-2+3", "'-2+3"},
      {"formulaArroba", "@SUM(A1)", "'@SUM(A1)", "'@SUM(A1)"},
      {"formulaTab", "\t=1", "'\t=1", "'\t=1"},
      {"formulaCR", "\r=1", "\"'\r=1\"", "'\r=1"},
      {"formulaComPontoEVirgula", "=HYPERLINK(\"x\";\"y\")", "\"'=HYPERLINK(\"\"x\"\";\"\"y\"\")\"",
       "'=HYPERLINK(\"x\";\"y\")"},
      {"acentos", "Alíquota não é a da UF", "Alíquota não é a da UF", "Alíquota não é a da UF"},
      {"utf8Invalido",
       "a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       "a\xEF\xBF\xBD"
       "b"},
  };
  for (const TCasoCelula& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string linha = linhaBruta(achadoComTexto(caso.texto));
    EXPECT_NE(linha.find(";" + caso.escrita + ";aviso"), std::string::npos) << linha;
    const auto lidas = leCsv(csvAchados({nota({achadoComTexto(caso.texto)})}).substr(3));
    ASSERT_EQ(lidas.size(), 2u);
    EXPECT_EQ(lidas[1][9], caso.lida);
  }
}

TEST(RelatorioAchadosCsv, ValoresComVirgulaENumerosSemApostrofo) {
  struct TCaso {
    const char* nome;
    std::string regra;
    std::string valor;
    std::string celula;
  };
  const TCaso casos[] = {
      {"centavoNegativo", "815", "-0.01", "-0,01"},
      {"valor", "793", "1234.56", "1234,56"},
      {"percentual", "aliquota", "18.0000", "18,0000"},
      {"inteiro", "699", "100", "100"},
      {"ausente", "694", "", ""},
      {"textoQueNaoENumero", "infCpl", "R$ 10", "R$ 10"},
      {"textoComFormula", "infCpl", "=2*3", "'=2*3"},
      {"menosSemNumero", "infCpl", "-", "'-"},
      // The layout check's text stays as the file has it: a comma would make "0.0" look like a right number.
      {"leiauteComoEncontrado", "leiaute", "0.0", "0.0"},
      {"leiauteNegativo", "leiaute", "-1.5", "'-1.5"},
      {"leiauteComPontoEVirgula", "leiaute", "1;5", "\"1;5\""},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string bruta =
        linhaBruta(achado(1, caso.regra, "vFCPUFDest", caso.valor, "", "", "m", TSeveridade::aviso));
    EXPECT_NE(bruta.find(";vFCPUFDest;" + caso.celula + ";;;m;aviso"), std::string::npos) << bruta;
  }
  // Expected and difference take the same form.
  const std::string bruta =
      linhaBruta(achado(1, "815", "vICMSUFDest", "89.84", "89.94", "-0.10", "m", TSeveridade::divergencia));
  EXPECT_NE(bruta.find(";89,84;89,94;-0,10;m;divergência"), std::string::npos) << bruta;
}

TEST(RelatorioAchadosCsv, ChaveEmGruposDeQuatroOuComoEncontrada) {
  TResultadoEntrada resultado = nota({achadoComTexto("m")});
  const auto celulaChave = [&](const std::string& texto) {
    resultado.documento.nota.chave = texto;
    return leCsv(csvAchados({resultado}).substr(3))[1][2];
  };
  EXPECT_EQ(celulaChave(chave), "3526 0312 3456 7800 0199 5500 1000 0001 2310 0000 1234");
  EXPECT_EQ(celulaChave("3526"), "3526");
  EXPECT_EQ(celulaChave("=cmd|' /C calc'!A0"), "'=cmd|' /C calc'!A0");
  EXPECT_EQ(celulaChave(""), "");
}

TEST(RelatorioAchadosCsv, NomeDeArquivoComoTexto) {
  const auto linhas = leCsv(csvAchados({ilegivel("=1+1;x.xml", "Arquivo vazio.")}).substr(3));
  EXPECT_EQ(linhas[1][0], "'=1+1;x.xml");
}

TEST(RelatorioAchadosJson, UmObjetoPorAchadoIlegivelECancelada) {
  const std::string achados =
      json(nota({achado(2, "698", "pICMSInter", "12.00", "7.00", "5.00", "Alíquota interestadual incompatível.",
                        TSeveridade::rejeicao),
                 achado(0, "798", "vFCPUFDest", "10.01", "10.00", "0.01", "Total difere.", TSeveridade::divergencia)}));
  EXPECT_EQ(achados,
            std::string(R"({"tipo":"achado","arquivo":"notas/a.xml","entradaZip":"","chave":")") + chave +
                R"(","item":"2","regra":"698","campo":"pICMSInter","encontrado":"12.00","esperado":"7.00",)"
                R"("diferenca":"5.00","mensagem":"Alíquota interestadual incompatível.","severidade":"rejeicao"})"
                "\n"
                R"({"tipo":"achado","arquivo":"notas/a.xml","entradaZip":"","chave":")" +
                chave +
                R"(","item":"total","regra":"798","campo":"vFCPUFDest","encontrado":"10.01","esperado":"10.00",)"
                R"("diferenca":"0.01","mensagem":"Total difere.","severidade":"divergencia"})"
                "\n");
  EXPECT_EQ(json(ilegivel("notas/m.zip", "Arquivo vazio.", "2026/n.xml")),
            R"({"tipo":"ilegivel","arquivo":"notas/m.zip","entradaZip":"2026/n.xml","motivo":"Arquivo vazio."})"
            "\n");
  EXPECT_EQ(json(comSituacao(nota({}), TSituacaoEntrada::cancelada)),
            std::string(R"({"tipo":"cancelada","arquivo":"notas/a.xml","entradaZip":"","chave":")") + chave + "\"}\n");
  EXPECT_EQ(json(nota({})), "");
  EXPECT_EQ(json(comSituacao(nota({}), TSituacaoEntrada::cancelamento)), "");
  EXPECT_EQ(json(comSituacao(nota({}), TSituacaoEntrada::outroEvento)), "");
}

TEST(RelatorioAchadosJson, EscapaTodoControleESubstituiUtf8Invalido) {
  struct TCaso {
    const char* nome;
    std::string texto;
    std::string literal;
  };
  const TCaso casos[] = {
      {"aspasEBarra", "a\"b\\c", R"("a\"b\\c")"},
      {"quebras", "a\nb\rc\td", R"("a\nb\rc\td")"},
      {"retrocessoEAvanco", "\b\f", R"("\b\f")"},
      {"outrosC0", std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
      {"delete", "\x7f", R"("\u007f")"},
      {"c1",
       "a\xC2\x85"
       "b",
       R"("a\u0085b")"},
      {"separadoresDeLinha", "\xE2\x80\xA8\xE2\x80\xA9", R"("\u2028\u2029")"},
      {"acentosComoSao", "ação €", "\"ação €\""},
      {"byteInvalido", "a\xFF", "\"a\xEF\xBF\xBD\""},
      {"sobrelongo", "\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"surrogate", "\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"cortado", "x\xE2\x82", "\"x\xEF\xBF\xBD\""},
      {"alemDe10FFFF", "\xF4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},
      {"quatroBytes", "\xF0\x9F\x98\x80", "\"\xF0\x9F\x98\x80\""},
  };
  for (const TCaso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    const std::string linha = json(ilegivel("a.xml", caso.texto));
    EXPECT_EQ(linha, R"({"tipo":"ilegivel","arquivo":"a.xml","entradaZip":"","motivo":)" + caso.literal + "}\n");
  }
}

TResultadoEntrada notaApurada(std::string uf, TData emissao, TSomasDifal encontrado, TSomasDifal esperado,
                              bool entra = true) {
  TResultadoEntrada resultado = nota({});
  resultado.documento.nota.ufDestinatario = std::move(uf);
  resultado.documento.nota.emissao = emissao;
  resultado.conferencia.encontrado = encontrado;
  resultado.conferencia.esperado = esperado;
  resultado.conferencia.entraNaApuracao = entra;
  return resultado;
}

TResumoConferencia resumoDe(const std::vector<TResultadoEntrada>& resultados) {
  TResumoConferencia resumo;
  for (const TResultadoEntrada& resultado : resultados)
    resumo.acrescenta(resultado);
  return resumo;
}

TEST(RelatorioApuracaoCsv, UmaLinhaPorUFEMesComAsSomasEADiferenca) {
  const TResumoConferencia resumo = resumoDe({
      notaApurada("MG", {2026, 3, 2}, {10000, 200, 0}, {10000, 200, 0}),
      notaApurada("MG", {2026, 3, 30}, {123456, 0, 1}, {123457, 0, 0}),
      notaApurada("BA", {2026, 2, 1}, {5000, 0, 0}, {5000, 0, 0}),
      notaApurada("BA", {2026, 2, 1}, {999, 0, 0}, {999, 0, 0}, false), // not in the apuração
      comSituacao(notaApurada("MG", {2026, 3, 5}, {7, 7, 7}, {7, 7, 7}), TSituacaoEntrada::cancelada),
  });
  std::ostringstream saida;
  escreveApuracaoCsv(saida, resumo.apuracao());
  const std::string texto = saida.str();
  ASSERT_EQ(texto.substr(0, 3), marca);
  const std::vector<std::vector<std::string>> esperadas = {
      {"UF", "Mês", "Notas", "vICMSUFDest na nota", "vICMSUFDest pela lei", "Diferença vICMSUFDest",
       "vFCPUFDest na nota", "vFCPUFDest pela lei", "Diferença vFCPUFDest", "vICMSUFRemet na nota",
       "vICMSUFRemet pela lei", "Diferença vICMSUFRemet"},
      {"BA", "2026-02", "1", "50,00", "50,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00", "0,00"},
      {"MG", "2026-03", "2", "1334,56", "1334,57", "-0,01", "2,00", "2,00", "0,00", "0,01", "0,00", "0,01"},
  };
  EXPECT_EQ(leCsv(texto.substr(3)), esperadas);
}

TEST(RelatorioResumo, CadaNotaNumaSoContagem) {
  const TResumoConferencia resumo = resumoDe({
      nota({achado(1, "698", "pICMSInter", "", "", "", "m", TSeveridade::rejeicao),
            achado(1, "815", "vICMSUFDest", "", "", "", "m", TSeveridade::divergencia)}),
      nota({achado(1, "815", "vICMSUFDest", "", "", "", "m", TSeveridade::divergencia),
            achado(1, "base", "vBCUFDest", "", "", "", "m", TSeveridade::aviso)}),
      nota({achado(1, "base", "vBCUFDest", "", "", "", "m", TSeveridade::aviso)}),
      nota({}),
      nota({}),
      comSituacao(nota({}), TSituacaoEntrada::cancelada),
      comSituacao(nota({}), TSituacaoEntrada::cancelamento),
      comSituacao(nota({}), TSituacaoEntrada::outroEvento),
      ilegivel("x.xml", "Arquivo vazio."),
  });
  const TContagemConferencia& c = resumo.contagem();
  EXPECT_EQ(c.notas, 6u);
  EXPECT_EQ(c.comRejeicao, 1u);
  EXPECT_EQ(c.comDivergencia, 1u);
  EXPECT_EQ(c.soAvisos, 1u);
  EXPECT_EQ(c.semAchados, 2u);
  EXPECT_EQ(c.canceladas, 1u);
  EXPECT_EQ(c.eventos, 2u);
  EXPECT_EQ(c.ilegiveis, 1u);
  EXPECT_TRUE(resumo.algoLido());
  EXPECT_TRUE(resumo.temRejeicaoOuDivergencia());

  EXPECT_FALSE(resumoDe({ilegivel("x.xml", "Arquivo vazio.")}).algoLido());
  EXPECT_TRUE(resumoDe({comSituacao(nota({}), TSituacaoEntrada::cancelamento)}).algoLido());
  EXPECT_FALSE(resumoDe({nota({achado(1, "base", "vBCUFDest", "", "", "", "m", TSeveridade::aviso)})})
                   .temRejeicaoOuDivergencia());
}

TEST(RelatorioResumo, TextoComContagensEApuracaoEmFormatoBrasileiro) {
  std::vector<TResultadoEntrada> resultados(1234, nota({}));
  resultados.push_back(notaApurada("SP", {2026, 3, 1}, {123456789, 0, 0}, {123456788, 0, 0}));
  std::ostringstream saida;
  escreveResumo(saida, resumoDe(resultados));
  const std::string texto = saida.str();
  EXPECT_NE(texto.find("  Notas lidas                       1.235\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find("    sem achados                     1.235\n"), std::string::npos) << texto;
  EXPECT_NE(texto.find("  UF  Mês      Notas  Campo              Na nota      Pela lei  Diferença\n"),
            std::string::npos)
      << texto;
  EXPECT_NE(texto.find("  MG  03/2026  1.234  vICMSUFDest           0,00          0,00       0,00\n"),
            std::string::npos)
      << texto;
  EXPECT_NE(texto.find("  SP  03/2026      1  vICMSUFDest   1.234.567,89  1.234.567,88       0,01\n"),
            std::string::npos)
      << texto;
  EXPECT_NE(texto.find("                      vFCPUFDest            0,00          0,00       0,00\n"),
            std::string::npos)
      << texto;

  std::ostringstream vazio;
  escreveResumo(vazio, resumoDe({ilegivel("x.xml", "Arquivo vazio.")}));
  EXPECT_NE(vazio.str().find("Nenhuma nota a apurar."), std::string::npos);
}

TEST(RelatorioListagem, UmaLinhaPorEntradaQueTemOQueDizer) {
  EXPECT_EQ(listagem(nota({})), "");
  EXPECT_EQ(listagem(ilegivel("notas/x.xml", "Arquivo vazio.")), "notas/x.xml: ilegível: Arquivo vazio.\n");
  EXPECT_EQ(listagem(comSituacao(nota({}), TSituacaoEntrada::cancelada)),
            std::string("notas/a.xml: NF-e 123 série 1, chave ") + chave + ": cancelada (fora da apuração)\n");
  TResultadoEntrada cancelamento = comSituacao(nota({}, "notas/a-canc.xml"), TSituacaoEntrada::cancelamento);
  cancelamento.documento.chaveCancelada = chave;
  EXPECT_EQ(listagem(cancelamento), std::string("notas/a-canc.xml: evento de cancelamento da NF-e ") + chave + "\n");

  const std::string texto = listagem(nota(
      {achado(2, "698", "pICMSInter", "12.00", "7.00", "5.00", "Alíquota incompatível.", TSeveridade::rejeicao),
       achado(1, "leiaute", "vICMSUFRemet", "0.0", "", "", "Campo fora do formato do leiaute", TSeveridade::rejeicao),
       achado(0, "infCpl", "infCpl", "105.93", "104.93", "1.00", "Difere.", TSeveridade::aviso)}));
  EXPECT_EQ(texto, std::string("notas/a.xml: NF-e 123 série 1, chave ") + chave +
                       ": 2 rejeições, 1 aviso\n"
                       "  item 2 · pICMSInter · rejeição 698: Alíquota incompatível. (encontrado 12,00; esperado "
                       "7,00; diferença 5,00)\n"
                       "  item 1 · vICMSUFRemet · rejeição leiaute: Campo fora do formato do leiaute (encontrado "
                       "\"0.0\")\n"
                       "  total · infCpl · aviso infCpl: Difere. (encontrado 105,93; esperado 104,93; diferença "
                       "1,00)\n");
}

TEST(RelatorioListagem, NadaDoArquivoMexeNoTerminal) {
  // An escape sequence, a bell, a C1 control and a bidirectional override in names and found values.
  TResultadoEntrada resultado = ilegivel("notas/\x1b[2Jx\x07.xml",
                                         "Falhou \xC2\x9B"
                                         "1m.",
                                         "a\xE2\x80\xAEgpj.xml");
  const std::string linha = listagem(resultado);
  // What stands for each character removed is the text's business; none of them may reach the terminal.
  for (const char c : linha.substr(0, linha.size() - 1))
    EXPECT_GE(static_cast<unsigned char>(c), 0x20) << linha;
  EXPECT_EQ(linha.find("\xE2\x80\xAE"), std::string::npos) << linha;
  EXPECT_EQ(linha.find("\xC2\x9B"), std::string::npos) << linha;
  EXPECT_NE(linha.find("[2Jx"), std::string::npos) << linha;
  EXPECT_NE(linha.find(": ilegível: Falhou ?1m.\n"), std::string::npos) << linha;
  const std::string texto =
      listagem(nota({achado(1, "leiaute", "vFCPUFDest", "\x1b]0;titulo\x07", "", "", "m", TSeveridade::rejeicao)}));
  EXPECT_NE(texto.find("(encontrado \"?]0;titulo?\")"), std::string::npos) << texto;
  EXPECT_EQ(texto.find('\x1b'), std::string::npos);
}

TEST(RelatorioListagem, CamposDoItemComAchadoComoALeiDa) {
  TResultadoEntrada resultado =
      nota({achado(1, "793", "vFCPUFDest", "66.08", "65.98", "0.10", "Difere.", TSeveridade::rejeicao)});
  TEntradaDetalhada entrada;
  entrada.produtos = 329900;
  entrada.pICMSUFDest = 20 * umPorCento;
  entrada.pFCPUFDest = 2 * umPorCento;
  entrada.pICMSInter = 12 * umPorCento;
  resultado.conferencia.itensEsperados.push_back({1, calculaDetalhado(entrada)});
  const std::string semCampos = listagem(resultado, false);
  const std::string comCampos = listagem(resultado, true);
  EXPECT_EQ(comCampos.substr(0, semCampos.size()), semCampos);
  std::string esperado = "  campos do item 1 pela lei:\n";
  std::istringstream linhas(textoCopiaCampos(calculaDetalhado(entrada)));
  for (std::string linha; std::getline(linhas, linha);)
    esperado += "    " + linha + "\n";
  EXPECT_EQ(comCampos.substr(semCampos.size()), esperado);
  EXPECT_NE(esperado.find("    vFCPUFDest=65.98\n"), std::string::npos);
}

} // namespace
