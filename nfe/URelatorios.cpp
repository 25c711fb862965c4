#include "URelatorios.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "UCalculoDetalhado.h"
#include "UTextosCopia.h"
#include "UValorDecimal.h"

using nota::formataValorAgrupado;
using nota::formataValorCopia;
using nota::mensagemRecusa;
using nota::TCentavos;
using nota::textoCopiaCampos;
using nota::TRecusaDetalhada;

namespace nfe {

namespace {

constexpr std::string_view substituto = "\xEF\xBF\xBD"; // U+FFFD
constexpr std::string_view marcaUtf8 = "\xEF\xBB\xBF";
constexpr std::string_view fimLinhaCsv = "\r\n";

// The text with every ill-formed sequence replaced by U+FFFD (one per maximal ill-formed subpart, as Unicode
// recommends): file names and zip entry names come from anywhere.
std::string utf8Reparado(std::string_view bruto) {
  std::string texto;
  texto.reserve(bruto.size());
  std::size_t i = 0;
  while (i < bruto.size()) {
    const auto c = static_cast<unsigned char>(bruto[i]);
    if (c < 0x80) {
      texto += static_cast<char>(c);
      ++i;
      continue;
    }
    int seguintes = 0;
    unsigned char menor = 0x80, maior = 0xBF; // range of the second byte; the others are always 80..BF
    if (c >= 0xC2 && c <= 0xDF) {
      seguintes = 1;
    } else if (c == 0xE0) {
      seguintes = 2, menor = 0xA0; // no overlong form
    } else if (c == 0xED) {
      seguintes = 2, maior = 0x9F; // no surrogate
    } else if (c >= 0xE1 && c <= 0xEF) {
      seguintes = 2;
    } else if (c == 0xF0) {
      seguintes = 3, menor = 0x90;
    } else if (c >= 0xF1 && c <= 0xF3) {
      seguintes = 3;
    } else if (c == 0xF4) {
      seguintes = 3, maior = 0x8F; // nothing beyond U+10FFFF
    } else {
      texto += substituto;
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    int lidos = 0;
    for (; lidos < seguintes && j < bruto.size(); ++lidos, ++j) {
      const auto d = static_cast<unsigned char>(bruto[j]);
      if (d < (lidos == 0 ? menor : 0x80) || d > (lidos == 0 ? maior : 0xBF))
        break;
    }
    if (lidos == seguintes)
      texto.append(bruto.substr(i, std::size_t(seguintes) + 1));
    else
      texto += substituto;
    i = j;
  }
  return texto;
}

// "-12.34", "0", "18.0000": the decimal text the findings carry.
bool ehDecimal(std::string_view texto) {
  std::size_t i = !texto.empty() && texto[0] == '-' ? 1 : 0;
  const auto digitos = [&] {
    const std::size_t inicio = i;
    while (i < texto.size() && texto[i] >= '0' && texto[i] <= '9')
      ++i;
    return i > inicio;
  };
  if (!digitos())
    return false;
  if (i == texto.size())
    return true;
  if (texto[i] != '.')
    return false;
  ++i;
  return digitos() && i == texto.size();
}

std::string comVirgula(std::string_view decimal) {
  std::string texto(decimal);
  std::replace(texto.begin(), texto.end(), '.', ',');
  return texto;
}

bool ehChaveAcesso(std::string_view chave) {
  return chave.size() == 44 && std::all_of(chave.begin(), chave.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string textoArquivo(const TEntrada& entrada) {
  try {
    const auto generico = entrada.arquivo.generic_u8string();
    return std::string(generico.begin(), generico.end());
  } catch (const std::exception&) {
    return "?"; // a name the system cannot put in UTF-8
  }
}

std::string textoItem(int nItem) {
  return nItem == 0 ? std::string("total") : std::to_string(nItem);
}

// ----- CSV

// A text cell: repaired, kept from being read as a formula, quoted when it holds ';', '"' or a line break.
std::string celulaTexto(std::string_view bruto) {
  std::string texto = utf8Reparado(bruto);
  if (!texto.empty() && std::string_view("=+-@\t\r").find(texto[0]) != std::string_view::npos)
    texto.insert(0, 1, '\'');
  if (texto.find_first_of(";\"\r\n") == std::string::npos)
    return texto;
  std::string entre = "\"";
  for (const char c : texto) {
    if (c == '"')
      entre += '"';
    entre += c;
  }
  entre += '"';
  return entre;
}

// The check of the layout's number types: its "encontrado" is the text as the file has it ("0.0", "1.000"), which a
// comma would disguise as a right number.
constexpr std::string_view regraLeiaute = "leiaute";

// A value of a finding: a number with a comma when it is one, else the text as found.
std::string celulaValor(std::string_view valor) {
  return ehDecimal(valor) ? comVirgula(valor) : celulaTexto(valor);
}

std::string celulaChave(std::string_view chave) {
  if (!ehChaveAcesso(chave))
    return celulaTexto(chave);
  std::string texto;
  for (std::size_t i = 0; i < chave.size(); i += 4) {
    if (i > 0)
      texto += ' ';
    texto.append(chave.substr(i, 4));
  }
  return texto;
}

void escreveLinhaCsv(std::ostream& saida, const std::vector<std::string>& celulas) {
  for (std::size_t i = 0; i < celulas.size(); ++i) {
    if (i > 0)
      saida << ';';
    saida << celulas[i];
  }
  saida << fimLinhaCsv;
}

std::string celulaCentavos(TCentavos valor) {
  return formataValorCopia(valor, ',');
}

// ----- JSON

void escreveJsonTexto(std::ostream& saida, std::string_view bruto) {
  static constexpr char hexa[] = "0123456789abcdef";
  const std::string texto = utf8Reparado(bruto);
  saida << '"';
  for (std::size_t i = 0; i < texto.size(); ++i) {
    const auto c = static_cast<unsigned char>(texto[i]);
    const auto unicode = [&](unsigned ponto) {
      saida << "\\u" << hexa[(ponto >> 12) & 0xF] << hexa[(ponto >> 8) & 0xF] << hexa[(ponto >> 4) & 0xF]
            << hexa[ponto & 0xF];
    };
    switch (c) {
    case '"':
      saida << "\\\"";
      continue;
    case '\\':
      saida << "\\\\";
      continue;
    case '\n':
      saida << "\\n";
      continue;
    case '\r':
      saida << "\\r";
      continue;
    case '\t':
      saida << "\\t";
      continue;
    case '\b':
      saida << "\\b";
      continue;
    case '\f':
      saida << "\\f";
      continue;
    default:
      break;
    }
    if (c < 0x20 || c == 0x7F) {
      unicode(c);
    } else if (c == 0xC2 && i + 1 < texto.size() && static_cast<unsigned char>(texto[i + 1]) <= 0x9F) {
      unicode(static_cast<unsigned char>(texto[++i]) & 0xFF); // C1 controls, U+0080..U+009F
    } else if (c == 0xE2 && i + 2 < texto.size() && texto[i + 1] == '\x80' &&
               (texto[i + 2] == '\xA8' || texto[i + 2] == '\xA9')) {
      unicode(texto[i + 2] == '\xA8' ? 0x2028 : 0x2029); // line breaks to JavaScript
      i += 2;
    } else {
      saida << static_cast<char>(c);
    }
  }
  saida << '"';
}

// {"chave":"valor",...}: every value a string.
void escreveJsonObjeto(std::ostream& saida,
                       std::initializer_list<std::pair<std::string_view, std::string_view>> campos) {
  saida << '{';
  bool primeiro = true;
  for (const auto& [nome, valor] : campos) {
    if (!primeiro)
      saida << ',';
    primeiro = false;
    escreveJsonTexto(saida, nome);
    saida << ':';
    escreveJsonTexto(saida, valor);
  }
  saida << "}\n";
}

std::string_view idSeveridade(TSeveridade severidade) {
  switch (severidade) {
  case TSeveridade::rejeicao:
    return "rejeicao";
  case TSeveridade::divergencia:
    return "divergencia";
  case TSeveridade::aviso:
    return "aviso";
  }
  return "";
}

// ----- terminal

std::size_t pontosDeCodigo(std::string_view texto) {
  return std::size_t(std::count_if(texto.begin(), texto.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Text from a file, safe to print: control characters (C0, DEL, C1) and the bidirectional overrides, which could move
// the cursor or disguise a name, become '?'; past limite code points (0: none) the rest becomes "…".
std::string textoTerminal(std::string_view bruto, std::size_t limite = 0) {
  const std::string texto = utf8Reparado(bruto);
  std::string limpo;
  std::size_t pontos = 0;
  for (std::size_t i = 0; i < texto.size();) {
    const auto c = static_cast<unsigned char>(texto[i]);
    const std::size_t tamanho = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    const std::string_view ponto(texto.data() + i, tamanho);
    i += tamanho;
    if (limite > 0 && ++pontos > limite) {
      limpo += "…";
      break;
    }
    const bool controle = c < 0x20 || c == 0x7F || (c == 0xC2 && static_cast<unsigned char>(ponto[1]) <= 0x9F);
    const bool bidi = ponto >= "\xE2\x80\xAA" && ponto <= "\xE2\x80\xAE" && tamanho == 3;
    const bool isolamento = ponto >= "\xE2\x81\xA6" && ponto <= "\xE2\x81\xA9" && tamanho == 3;
    limpo += controle || bidi || isolamento ? std::string_view("?") : ponto;
  }
  return limpo;
}

// A value of a finding for the terminal: a number with a comma, else (or as the layout check found it) the text between
// quotes.
std::string valorTerminal(std::string_view valor, bool comoTexto = false) {
  if (ehDecimal(valor) && !comoTexto)
    return comVirgula(valor);
  return "\"" + textoTerminal(valor, 80) + "\"";
}

std::string plural(std::size_t n, std::string_view um, std::string_view varios) {
  return std::to_string(n) + " " + std::string(n == 1 ? um : varios);
}

std::string cabecalhoNota(const TNota& nota) {
  std::string texto = "NF-e";
  if (!nota.nNF.empty())
    texto += " " + textoTerminal(nota.nNF, 20);
  if (!nota.serie.empty())
    texto += " série " + textoTerminal(nota.serie, 20);
  if (!nota.chave.empty())
    texto += ", chave " + textoTerminal(nota.chave, 60);
  return texto;
}

void escreveAchadoTerminal(std::ostream& saida, const TAchado& achado) {
  saida << "  " << (achado.nItem == 0 ? std::string("total") : "item " + std::to_string(achado.nItem));
  if (!achado.campo.empty())
    saida << " · " << textoTerminal(achado.campo, 40);
  saida << " · " << textoSeveridade(achado.severidade) << ' ' << textoTerminal(achado.regra, 20) << ": "
        << textoTerminal(achado.mensagem, 300);
  std::vector<std::string> valores;
  if (!achado.encontrado.empty())
    valores.push_back("encontrado " + valorTerminal(achado.encontrado, achado.regra == regraLeiaute));
  if (!achado.esperado.empty())
    valores.push_back("esperado " + valorTerminal(achado.esperado));
  if (!achado.diferenca.empty())
    valores.push_back("diferença " + valorTerminal(achado.diferenca));
  for (std::size_t i = 0; i < valores.size(); ++i)
    saida << (i == 0 ? " (" : "; ") << valores[i];
  saida << (valores.empty() ? "" : ")") << '\n';
}

std::string mesBR(const std::string& anoMes) {
  // "AAAA-MM" as "MM/AAAA"; anything else as it is.
  if (anoMes.size() == 7 && anoMes[4] == '-')
    return anoMes.substr(5, 2) + "/" + anoMes.substr(0, 4);
  return anoMes;
}

std::string alinhado(std::string_view texto, std::size_t largura, bool aDireita) {
  const std::size_t pontos = pontosDeCodigo(texto);
  const std::string espacos(largura > pontos ? largura - pontos : 0, ' ');
  return aDireita ? espacos + std::string(texto) : std::string(texto) + espacos;
}

} // namespace

std::string textoContagem(std::size_t n) {
  const std::string digitos = std::to_string(n);
  std::string texto;
  for (std::size_t i = 0; i < digitos.size(); ++i) {
    if (i > 0 && (digitos.size() - i) % 3 == 0)
      texto += '.';
    texto += digitos[i];
  }
  return texto;
}

// ----- the summary

void TResumoConferencia::acrescenta(const TResultadoEntrada& resultado) {
  switch (resultado.situacao) {
  case TSituacaoEntrada::nota: {
    ++contagem_.notas;
    const TConferenciaNota& conferencia = resultado.conferencia;
    if (conferencia.temRejeicao())
      ++contagem_.comRejeicao;
    else if (conferencia.temDivergencia())
      ++contagem_.comDivergencia;
    else if (!conferencia.achados.empty())
      ++contagem_.soAvisos;
    else
      ++contagem_.semAchados;
    apuracao_.acrescenta(resultado.documento.nota, conferencia);
    break;
  }
  case TSituacaoEntrada::cancelada:
    ++contagem_.notas;
    ++contagem_.canceladas;
    break;
  case TSituacaoEntrada::cancelamento:
  case TSituacaoEntrada::outroEvento:
    ++contagem_.eventos;
    break;
  case TSituacaoEntrada::ilegivel:
    ++contagem_.ilegiveis;
    break;
  }
}

void escreveResumo(std::ostream& saida, const TResumoConferencia& resumo) {
  const TContagemConferencia& c = resumo.contagem();
  const std::pair<std::string_view, std::size_t> linhas[] = {
      {"Notas lidas", c.notas},
      {"  com rejeição", c.comRejeicao},
      {"  com divergência (sem rejeição)", c.comDivergencia},
      {"  só com avisos", c.soAvisos},
      {"  sem achados", c.semAchados},
      {"  canceladas (fora da apuração)", c.canceladas},
      {"Eventos lidos", c.eventos},
      {"Entradas ilegíveis", c.ilegiveis},
  };
  std::size_t largura = 0, larguraNumero = 0;
  for (const auto& [rotulo, n] : linhas) {
    largura = std::max(largura, pontosDeCodigo(rotulo));
    larguraNumero = std::max(larguraNumero, textoContagem(n).size());
  }
  saida << "Resumo da conferência\n";
  for (const auto& [rotulo, n] : linhas)
    saida << "  " << alinhado(rotulo, largura, false) << "  " << alinhado(textoContagem(n), larguraNumero, true)
          << '\n';

  saida << "\nApuração por UF de destino e mês de emissão (R$; notas canceladas fora)\n";
  const auto& apuracao = resumo.apuracao().linhas();
  if (apuracao.empty()) {
    saida << "  Nenhuma nota a apurar.\n";
    return;
  }
  // The table: a state and month per block, one line per field.
  const std::vector<std::string> cabecalho = {"UF", "Mês", "Notas", "Campo", "Na nota", "Pela lei", "Diferença"};
  std::vector<std::vector<std::string>> tabela;
  for (const auto& [chave, linha] : apuracao) {
    const std::pair<std::string_view, std::pair<TCentavos, TCentavos>> campos[] = {
        {"vICMSUFDest", {linha.encontrado.vICMSUFDest, linha.esperado.vICMSUFDest}},
        {"vFCPUFDest", {linha.encontrado.vFCPUFDest, linha.esperado.vFCPUFDest}},
        {"vICMSUFRemet", {linha.encontrado.vICMSUFRemet, linha.esperado.vICMSUFRemet}},
    };
    bool primeira = true;
    for (const auto& [campo, valores] : campos) {
      tabela.push_back({primeira ? textoTerminal(chave.first, 10) : "", primeira ? mesBR(chave.second) : "",
                        primeira ? textoContagem(std::size_t(linha.notas)) : "", std::string(campo),
                        formataValorAgrupado(valores.first, ','), formataValorAgrupado(valores.second, ','),
                        formataValorAgrupado(valores.first - valores.second, ',')});
      primeira = false;
    }
  }
  std::vector<std::size_t> larguras(cabecalho.size());
  for (std::size_t i = 0; i < cabecalho.size(); ++i)
    larguras[i] = pontosDeCodigo(cabecalho[i]);
  for (const auto& linha : tabela)
    for (std::size_t i = 0; i < linha.size(); ++i)
      larguras[i] = std::max(larguras[i], pontosDeCodigo(linha[i]));
  const auto escreve = [&](const std::vector<std::string>& linha) {
    std::string texto = "  ";
    for (std::size_t i = 0; i < linha.size(); ++i)
      texto += (i == 0 ? "" : "  ") + alinhado(linha[i], larguras[i], i == 2 || i >= 4);
    while (!texto.empty() && texto.back() == ' ')
      texto.pop_back();
    saida << texto << '\n';
  };
  escreve(cabecalho);
  for (const auto& linha : tabela)
    escreve(linha);
  saida << "  vICMSUFDest: DIFAL da UF de destino; vFCPUFDest: FCP da UF de destino; vICMSUFRemet: DIFAL da UF de "
           "origem.\n";
}

// ----- the terminal listing

void escreveListagem(std::ostream& saida, const TResultadoEntrada& resultado, bool campos) {
  const std::string arquivo = textoTerminal(resultado.entrada.descricao());
  const TDocumentoLido& documento = resultado.documento;
  switch (resultado.situacao) {
  case TSituacaoEntrada::ilegivel:
    saida << arquivo << ": ilegível: " << textoTerminal(resultado.motivoIlegivel(), 300) << '\n';
    return;
  case TSituacaoEntrada::cancelada:
    saida << arquivo << ": " << cabecalhoNota(documento.nota) << ": cancelada (fora da apuração)\n";
    return;
  case TSituacaoEntrada::cancelamento:
    saida << arquivo << ": evento de cancelamento da NF-e " << textoTerminal(documento.chaveCancelada, 60) << '\n';
    return;
  case TSituacaoEntrada::outroEvento:
    saida << arquivo << ": evento, nada a conferir";
    if (!documento.motivo.empty())
      saida << ": " << textoTerminal(documento.motivo, 300);
    saida << '\n';
    return;
  case TSituacaoEntrada::nota:
    break;
  }
  const TConferenciaNota& conferencia = resultado.conferencia;
  if (conferencia.achados.empty())
    return;
  std::size_t rejeicoes = 0, divergencias = 0, avisos = 0;
  for (const TAchado& achado : conferencia.achados)
    ++(achado.severidade == TSeveridade::rejeicao      ? rejeicoes
       : achado.severidade == TSeveridade::divergencia ? divergencias
                                                       : avisos);
  std::vector<std::string> partes;
  if (rejeicoes > 0)
    partes.push_back(plural(rejeicoes, "rejeição", "rejeições"));
  if (divergencias > 0)
    partes.push_back(plural(divergencias, "divergência", "divergências"));
  if (avisos > 0)
    partes.push_back(plural(avisos, "aviso", "avisos"));
  saida << arquivo << ": " << cabecalhoNota(documento.nota) << ':';
  for (std::size_t i = 0; i < partes.size(); ++i)
    saida << (i == 0 ? " " : ", ") << partes[i];
  saida << '\n';
  for (const TAchado& achado : conferencia.achados)
    escreveAchadoTerminal(saida, achado);
  if (!campos)
    return;
  for (const TItemEsperado& item : conferencia.itensEsperados) {
    saida << "  campos do item " << item.nItem << " pela lei:\n";
    if (item.resultado.recusa != TRecusaDetalhada::nenhuma) {
      saida << "    (sem cálculo: " << mensagemRecusa(item.resultado.recusa) << ")\n";
      continue;
    }
    std::string texto = textoCopiaCampos(item.resultado);
    std::size_t inicio = 0;
    while (inicio <= texto.size()) {
      const std::size_t fim = std::min(texto.find('\n', inicio), texto.size());
      saida << "    " << std::string_view(texto).substr(inicio, fim - inicio) << '\n';
      inicio = fim + 1;
    }
  }
}

// ----- the CSV reports

TRelatorioAchadosCsv::TRelatorioAchadosCsv(std::ostream& saida) : saida_(saida) {
  saida_ << marcaUtf8;
  escreveLinhaCsv(saida_, {"Arquivo", "Entrada do zip", "Chave de acesso", "Item", "Regra", "Campo", "Encontrado",
                           "Esperado", "Diferença", "Mensagem", "Severidade"});
}

void TRelatorioAchadosCsv::acrescenta(const TResultadoEntrada& resultado) {
  const std::string arquivo = celulaTexto(textoArquivo(resultado.entrada));
  const std::string entradaZip = celulaTexto(resultado.entrada.entradaZip);
  if (resultado.situacao == TSituacaoEntrada::ilegivel) {
    escreveLinhaCsv(
        saida_, {arquivo, entradaZip, "", "", "", "", "", "", "", celulaTexto(resultado.motivoIlegivel()), "ilegível"});
    return;
  }
  if (resultado.situacao != TSituacaoEntrada::nota)
    return;
  const std::string chave = celulaChave(resultado.documento.nota.chave);
  for (const TAchado& achado : resultado.conferencia.achados) {
    escreveLinhaCsv(saida_,
                    {arquivo, entradaZip, chave, textoItem(achado.nItem), celulaTexto(achado.regra),
                     celulaTexto(achado.campo),
                     achado.regra == regraLeiaute ? celulaTexto(achado.encontrado) : celulaValor(achado.encontrado),
                     celulaValor(achado.esperado), celulaValor(achado.diferenca), celulaTexto(achado.mensagem),
                     std::string(textoSeveridade(achado.severidade))});
  }
}

void escreveApuracaoCsv(std::ostream& saida, const TApuracao& apuracao) {
  saida << marcaUtf8;
  escreveLinhaCsv(saida, {"UF", "Mês", "Notas", "vICMSUFDest na nota", "vICMSUFDest pela lei", "Diferença vICMSUFDest",
                          "vFCPUFDest na nota", "vFCPUFDest pela lei", "Diferença vFCPUFDest", "vICMSUFRemet na nota",
                          "vICMSUFRemet pela lei", "Diferença vICMSUFRemet"});
  for (const auto& [chave, linha] : apuracao.linhas()) {
    const TSomasDifal& e = linha.encontrado;
    const TSomasDifal& l = linha.esperado;
    escreveLinhaCsv(saida, {celulaTexto(chave.first), celulaTexto(chave.second), std::to_string(linha.notas),
                            celulaCentavos(e.vICMSUFDest), celulaCentavos(l.vICMSUFDest),
                            celulaCentavos(e.vICMSUFDest - l.vICMSUFDest), celulaCentavos(e.vFCPUFDest),
                            celulaCentavos(l.vFCPUFDest), celulaCentavos(e.vFCPUFDest - l.vFCPUFDest),
                            celulaCentavos(e.vICMSUFRemet), celulaCentavos(l.vICMSUFRemet),
                            celulaCentavos(e.vICMSUFRemet - l.vICMSUFRemet)});
  }
}

// ----- JSON Lines

void escreveAchadosJson(std::ostream& saida, const TResultadoEntrada& resultado) {
  const std::string arquivo = textoArquivo(resultado.entrada);
  const std::string& entradaZip = resultado.entrada.entradaZip;
  switch (resultado.situacao) {
  case TSituacaoEntrada::ilegivel:
    escreveJsonObjeto(saida, {{"tipo", "ilegivel"},
                              {"arquivo", arquivo},
                              {"entradaZip", entradaZip},
                              {"motivo", resultado.motivoIlegivel()}});
    return;
  case TSituacaoEntrada::cancelada:
    escreveJsonObjeto(saida, {{"tipo", "cancelada"},
                              {"arquivo", arquivo},
                              {"entradaZip", entradaZip},
                              {"chave", resultado.documento.nota.chave}});
    return;
  case TSituacaoEntrada::nota:
    break;
  case TSituacaoEntrada::cancelamento:
  case TSituacaoEntrada::outroEvento:
    return;
  }
  for (const TAchado& achado : resultado.conferencia.achados) {
    escreveJsonObjeto(saida, {{"tipo", "achado"},
                              {"arquivo", arquivo},
                              {"entradaZip", entradaZip},
                              {"chave", resultado.documento.nota.chave},
                              {"item", textoItem(achado.nItem)},
                              {"regra", achado.regra},
                              {"campo", achado.campo},
                              {"encontrado", achado.encontrado},
                              {"esperado", achado.esperado},
                              {"diferenca", achado.diferenca},
                              {"mensagem", achado.mensagem},
                              {"severidade", idSeveridade(achado.severidade)}});
  }
}

} // namespace nfe
