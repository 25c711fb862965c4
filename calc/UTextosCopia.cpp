// The texts the user pastes into the NF-e issuing module: the group's fields one per line, every item's group with
// the note's totals, and the note for "Informações Complementares".
#include <string>

#include "UCalculoDetalhado.h"
#include "UCamposGrupo.h"
#include "UNotaDetalhada.h"

namespace {

std::string informacoesComplementares(TCentavos destino, TCentavos fcp, TCentavos remetente) {
  return "Valores totais do ICMS Interestadual: DIFAL da UF destino R$" + formataValorCopia(destino, ',') +
         " + FCP R$" + formataValorCopia(fcp, ',') + "; DIFAL da UF Origem R$" + formataValorCopia(remetente, ',') +
         ".";
}

} // namespace

std::string textoCopiaCampos(const TResultadoDetalhado& r) {
  std::string texto;
  for (const TCampoGrupo& campo : camposGrupo()) {
    if (!campo.copiaCampos) {
      continue;
    }
    if (!texto.empty()) {
      texto += '\n';
    }
    texto += campo.tag;
    texto += '=';
    texto += textoCampo(campo, r, '.');
  }
  return texto;
}

std::string textoInformacoesComplementares(const TResultadoDetalhado& r) {
  return informacoesComplementares(r.vICMSUFDest, r.vFCPUFDest, r.vICMSUFRemet);
}

std::string textoCopiaTodosItens(const TResultadoNota& nota) {
  if (!nota.totais) {
    return "";
  }
  std::string texto;
  for (std::size_t i = 0; i < nota.itens.size(); ++i) {
    texto += "nItem=" + std::to_string(i + 1) + '\n' + textoCopiaCampos(nota.itens[i].resultado) + '\n';
  }
  const TTotaisNota& t = *nota.totais;
  return texto + "ICMSTot\nvFCPUFDest=" + formataValorCopia(t.vFCPUFDest, '.') +
         "\nvICMSUFDest=" + formataValorCopia(t.vICMSUFDest, '.') +
         "\nvICMSUFRemet=" + formataValorCopia(t.vICMSUFRemet, '.') + "\nvNF=" + formataValorCopia(t.vNF, '.');
}

std::string textoInformacoesComplementaresNota(const TTotaisNota& totais) {
  return informacoesComplementares(totais.vICMSUFDest, totais.vFCPUFDest, totais.vICMSUFRemet);
}
