// The rates of an item's group: the interstate rate by origin and states (697, 698), the destination's share of the
// year (699), and the internal rate and FCP against the dated table.
#include <string>
#include <vector>

#include "URegrasComuns.h"

using nota::aliquotaInterestadualDetalhada;
using nota::origemImportada;
using nota::percPartilhaDestDoAno;
using nota::TPercentual;
using nota::umPorCento;

namespace nfe::regras {

namespace {

std::string textoOrigemCurto(int origem) {
  return std::to_string(origem) + (origemImportada(origem) ? " (importada)" : " (nacional)");
}

void confereInterestadual(TNotaEmConferencia& conferencia, TItemEmConferencia& conferido) {
  const TNota& nota = conferencia.nota;
  const TItemNota& item = conferido.item;
  const std::optional<TPercentual> informada = valorCampo(item.difal.pICMSInter, true);
  if (!informada || !item.orig) {
    return;
  }
  const TPercentual aliquota = *informada;
  const int origem = *item.orig;
  const bool importada = origemImportada(origem);
  const std::optional<TParEstados> par = parEstados(nota);
  std::optional<TPercentual> daLei;
  if (importada || par) {
    daLei = aliquotaInterestadualDetalhada(origem, par ? par->origem : 0, par ? par->destino : 0);
  }
  const TSeveridade severidade = severidadeDesde(nota.emissao, inicioValidacoesProducao);
  const auto acrescenta = [&](std::string regra, std::string mensagem, TSeveridade s) {
    if (daLei) {
      conferencia.acrescentaPercentual(item.nItem, std::move(regra), "pICMSInter", aliquota, *daLei,
                                       std::move(mensagem), s);
    } else {
      conferencia.acrescenta(
          {item.nItem, std::move(regra), "pICMSInter", textoPercentual(aliquota), "", "", std::move(mensagem), s});
    }
    conferido.pICMSInterEsperado = daLei;
  };

  const bool quatro = aliquota == 4 * umPorCento;
  if (!quatro && aliquota != 7 * umPorCento && aliquota != 12 * umPorCento) {
    // The layout's schema takes only 4, 7 and 12 (NT 2015.003 v1.20, PL_008h1).
    acrescenta("leiaute", "Alíquota interestadual fora dos valores do leiaute (4, 7 ou 12).", TSeveridade::rejeicao);
    return;
  }
  if (quatro && !importada) { // NT 2015.003, NA09-10 (697)
    acrescenta("697",
               "Alíquota interestadual de 4% com origem " + textoOrigemCurto(origem) +
                   ": 4% vale só para as origens 1, 2, 3 e 8.",
               severidade);
    return;
  }
  if (!quatro && importada) { // NT 2015.003, NA09-20 (697)
    acrescenta("697",
               "Alíquota interestadual de " + textoPercentualMensagem(aliquota) + " com origem " +
                   textoOrigemCurto(origem) + ": a origem importada leva 4% (Res. SF 13/2012).",
               severidade);
    return;
  }
  // NT 2015.003, NA09-30 (698): outgoing normal notes, not a return; the destination as NT 2022.005 gives it
  const bool saidaNormal = nota.tpNF == 1 && nota.finNFe == 1 && !cfopRetorno(item.CFOP);
  if (!importada && saidaNormal && daLei && aliquota != *daLei) {
    acrescenta("698",
               "Alíquota interestadual incompatível com as UF da operação (" + nota.ufEmitente + " para " +
                   nota.ufDestino() + "): a regra dos estados dá " + textoPercentualMensagem(*daLei) + ".",
               severidade);
  }
}

void conferePartilha(TNotaEmConferencia& conferencia, TItemEmConferencia& conferido) {
  const TNota& nota = conferencia.nota;
  const TItemNota& item = conferido.item;
  const std::optional<TPercentual> informada = valorCampo(item.difal.pICMSInterPart, true);
  if (!informada) {
    return;
  }
  // NT 2015.003 v1.92/v1.93, NA11-10 (699): other than normal notes and return CFOPs take the referenced note's year
  std::vector<int> anos;
  if ((nota.finNFe && *nota.finNFe != 1) || cfopRetorno(item.CFOP)) {
    for (const std::string& chave : nota.refNFe) {
      if (const std::optional<TData> mes = mesDaChave(chave)) {
        anos.push_back(mes->ano);
      }
    }
  }
  const bool referenciada = !anos.empty();
  if (!referenciada) {
    anos.push_back(nota.emissao.ano);
  }
  // With several referenced notes the item could be from any of them: any of their years' shares is taken.
  std::optional<int> primeiroAno;
  for (const int ano : anos) {
    const std::optional<int> partilha = percPartilhaDestDoAno(ano);
    if (!partilha) {
      continue;
    }
    if (*informada == *partilha * umPorCento) {
      conferido.partilhaEsperada = *partilha;
      return;
    }
    if (!primeiroAno) {
      primeiroAno = ano;
    }
  }
  if (!primeiroAno) {
    return; // only years before the sharing began
  }
  const int partilha = *percPartilhaDestDoAno(*primeiroAno);
  conferido.partilhaEsperada = partilha;
  conferencia.acrescentaPercentual(item.nItem, "699", "pICMSInterPart", *informada, partilha * umPorCento,
                                   "Percentual de partilha diferente do previsto para " + std::to_string(*primeiroAno) +
                                       (referenciada ? ", ano da nota referenciada" : ", ano da emissão") + ".",
                                   TSeveridade::rejeicao); // NT 2015.003, NA11-10 (699)
}

std::string origemDaLinha(const TVigencia& linha) {
  std::string texto = linha.lei.empty() ? "lei não informada na tabela" : linha.lei;
  if (!linha.confianca.empty() && linha.confianca != "alta") {
    texto += "; dado de confiança " + linha.confianca;
  }
  return "(" + texto + ")";
}

// Not a rule of the NF-e: the table's figure is the state's general one, and a product may have its own.
void confereTabela(TNotaEmConferencia& conferencia, const TItemEmConferencia& conferido) {
  conferencia.conferiuAliquota = true;
  const TVigencia* linha = conferencia.vigencia;
  if (!linha) {
    return; // said once for the note
  }
  const TNota& nota = conferencia.nota;
  const TItemNota& item = conferido.item;
  const std::string quando = nota.ufDestino() + " em vigor em " + textoData(nota.emissao);
  const std::optional<TPercentual> interna = valorCampo(item.difal.pICMSUFDest, true);
  if (interna && *interna != linha->interna) {
    conferencia.acrescentaPercentual(item.nItem, "aliquota", "pICMSUFDest", *interna, linha->interna,
                                     "Alíquota interna de " + quando + ": " + textoPercentualMensagem(linha->interna) +
                                         " " + origemDaLinha(*linha) + ". Um produto pode ter alíquota própria.",
                                     TSeveridade::aviso);
  }
  const std::optional<TPercentual> fcp = valorCampo(item.difal.pFCPUFDest, false);
  if (fcp && *fcp != linha->fcp) {
    conferencia.acrescentaPercentual(item.nItem, "aliquota", "pFCPUFDest", *fcp, linha->fcp,
                                     "FCP geral de " + quando + ": " + textoPercentualMensagem(linha->fcp) + " " +
                                         origemDaLinha(*linha) +
                                         ". Na maioria dos estados o FCP vale só para mercadorias listadas.",
                                     TSeveridade::aviso);
  }
}

} // namespace

void confereAliquotas(TNotaEmConferencia& conferencia, TItemEmConferencia& conferido) {
  confereInterestadual(conferencia, conferido);
  conferePartilha(conferencia, conferido);
  confereTabela(conferencia, conferido);
}

} // namespace nfe::regras
