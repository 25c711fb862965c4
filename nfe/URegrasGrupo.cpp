// Whether an item must, may or must not carry the ICMSUFDest group: NA01-20 (694) and NA01-30 (695), with the
// exceptions the plain note shows, and the group's required fields.
#include <string>
#include <utility>

#include "URegrasComuns.h"

namespace nfe::regras {

namespace {

bool vendaAConsumidorNaoContribuinte(const TNota& nota) {
  return nota.idDest == 2 && nota.indFinal == 1 && nota.indIEDest == 9;
}

bool referenciaNotaAnteriorA2016(const TNota& nota) {
  for (const std::string& chave : nota.refNFe) {
    const std::optional<TData> mes = mesDaChave(chave);
    if (mes && mes->ano < inicioPartilha.ano) {
      return true;
    }
  }
  return false;
}

bool isentoOuNaoTributado(const TItemNota& item) {
  return item.cst == "40" || item.cst == "41" || item.cst == "103" || item.cst == "300" || item.cst == "400";
}

// The exceptions of NA01-20 that the note shows; the others need fields the plain note does not carry.
bool excecao694(const TNota& nota, const TItemNota& item) {
  return nota.tpNF != 1                                                    // NT 2015.003, NA01-20 (694), exceção 5
         || nota.finNFe == 2 || nota.finNFe == 3                           // NT 2015.003, NA01-20 (694), exceção 11
         || nota.finNFe == 5 || nota.finNFe == 6                           // NT 2025.002: credit and debit notes
         || nota.crt == 1 || nota.crt == 4                                 // NA01-20 (694), exceção 12; CRT 4: MEI
         || (!nota.ufEntrega.empty() && nota.ufEntrega == nota.ufEmitente) // NA01-20 (694), exceção 7
         || (nota.finNFe == 4 && referenciaNotaAnteriorA2016(nota))        // NA01-20 (694), exceção 3
         || cfopRetorno(item.CFOP)                                         // NA01-20 (694), exceção 4
         || cfopRemessa(item.CFOP)                                         // NA01-20 (694), exceção 8
         || item.CFOP == "6552" || item.CFOP == "6922" || item.CFOP == "6929" // NA01-20 (694), exceção 9
         || isentoOuNaoTributado(item);                                       // NA01-20 (694), exceção 10
}

std::string textoIdDest(int idDest) {
  return idDest == 1 ? "a operação é interna (idDest=1)"
                     : "a operação não é interestadual (idDest=" + std::to_string(idDest) + ")";
}

std::string textoIndIEDest(int indIEDest) {
  return indIEDest == 1 ? "o destinatário é contribuinte do ICMS (indIEDest=1)"
         : indIEDest == 2
             ? "o destinatário é contribuinte isento de inscrição (indIEDest=2)"
             : "o destinatário não está indicado como não contribuinte (indIEDest=" + std::to_string(indIEDest) + ")";
}

// Why the group is not allowed on this note; "" when nothing says so.
std::string motivoGrupoIndevido(const TNota& nota) {
  if (!nota.ufEntrega.empty() && nota.ufEntrega != nota.ufEmitente) {
    return ""; // NT 2015.003, NA01-30 (695), exceção 2
  }
  if (nota.idDest && *nota.idDest != 2) {
    return textoIdDest(*nota.idDest); // NT 2015.003, NA01-30 (695)
  }
  if (nota.indFinal && *nota.indFinal != 1) {
    return "o destinatário não é consumidor final (indFinal=" + std::to_string(*nota.indFinal) + ")"; // NA01-30
  }
  if (nota.indIEDest && *nota.indIEDest != 9) {
    return textoIndIEDest(*nota.indIEDest); // NT 2015.003, NA01-30 (695)
  }
  return "";
}

void confereCamposObrigatorios(TNotaEmConferencia& nota, const TItemNota& item) {
  const TGrupoDifal& g = item.difal;
  const std::pair<const char*, const TNumeroLido*> obrigatorios[]{
      {"vBCUFDest", &g.vBCUFDest},           {"pICMSUFDest", &g.pICMSUFDest}, {"pICMSInter", &g.pICMSInter},
      {"pICMSInterPart", &g.pICMSInterPart}, {"vICMSUFDest", &g.vICMSUFDest}, {"vICMSUFRemet", &g.vICMSUFRemet}};
  for (const auto& [tag, campo] : obrigatorios) {
    if (!campo->presente) {
      nota.acrescenta({item.nItem, "leiaute", tag, "", "", "",
                       "Campo obrigatório do grupo ICMSUFDest ausente (leiaute da NF-e).", TSeveridade::rejeicao});
    }
  }
}

} // namespace

TSituacaoGrupo confereGrupo(TNotaEmConferencia& conferencia, const TItemNota& item) {
  const TNota& nota = conferencia.nota;
  if (!item.difal.presente) {
    // An item taxed by ISSQN has no ICMS group: NA01-20 leaves services out.
    const bool servico = item.cst.empty() && !item.orig;
    if (!vendaAConsumidorNaoContribuinte(nota) || servico || excecao694(nota, item)) {
      return TSituacaoGrupo::naoSeAplica;
    }
    // NT 2015.003, NA01-20 (694); NT 2022.005 back in production
    conferencia.acrescenta({item.nItem, "694", "ICMSUFDest", "", "", "",
                            "Grupo ICMSUFDest ausente em venda interestadual a consumidor final não contribuinte.",
                            severidade694(nota.emissao)});
    return TSituacaoGrupo::exigidoAusente;
  }
  const std::string motivo = motivoGrupoIndevido(nota);
  if (!motivo.empty()) {
    // NT 2015.003, NA01-30 (695)
    conferencia.acrescenta({item.nItem, "695", "ICMSUFDest", "", "", "",
                            "Grupo ICMSUFDest informado indevidamente: " + motivo + ".",
                            severidadeDesde(nota.emissao, inicioValidacoesProducao)});
    return TSituacaoGrupo::presenteIndevido;
  }
  confereCamposObrigatorios(conferencia, item);
  return TSituacaoGrupo::presente;
}

} // namespace nfe::regras
