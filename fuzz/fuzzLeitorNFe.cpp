// libFuzzer target for the NF-e checker's reader and the rules after it: any bytes give one document (a note, an event
// or one reason with where), never a crash; a note read is checked as the console program checks it, here without a
// rate table. The same bytes are also read as each number type of the layout.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ULeitorNFe.h"
#include "URegras.h"

using nota::maiorValorNFe;

using namespace nfe;

namespace {

void exige(bool condicao, const char* oQue) {
  if (!condicao) {
    std::fprintf(stderr, "invariant broken: %s\n", oQue);
    std::abort(); // libFuzzer keeps the input that broke the invariant
  }
}

bool algarismos(std::string_view texto, std::size_t quantos) {
  return texto.size() == quantos &&
         std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

void verificaNumero(const TNumeroLido& n) {
  exige(n.presente || (!n.valor && n.texto.empty()), "an absent number has neither text nor value");
  exige(!n.valor || (*n.valor >= 0 && *n.valor <= maiorValorNFe), "a number read is within 13v2");
}

void verificaNota(const TDocumentoLido& d) {
  const TNota& n = d.nota;
  exige(algarismos(n.chave, 44), "a note has its key");
  exige(n.modelo == 55, "only model 55 is read");
  exige(n.versao == "4.00" || n.versao == "3.10", "a layout read");
  exige(!n.itens.empty(), "a note has items");
  for (const TItemNota& i : n.itens) {
    exige(i.nItem >= 1 && i.nItem <= 990, "an item number");
    for (const TNumeroLido* x :
         {&i.vProd, &i.vFrete, &i.vSeg, &i.vOutro, &i.vDesc, &i.vIPI, &i.difal.vBCUFDest, &i.difal.vBCFCPUFDest,
          &i.difal.vFCPUFDest, &i.difal.vICMSUFDest, &i.difal.vICMSUFRemet}) {
      verificaNumero(*x);
    }
    exige(!i.orig || (*i.orig >= 0 && *i.orig <= 8), "an origin code");
  }
  const TTotaisNota& t = n.totais;
  for (const TNumeroLido* x : {&t.vProd, &t.vFrete, &t.vSeg, &t.vOutro, &t.vDesc, &t.vIPI, &t.vFCPUFDest,
                               &t.vICMSUFDest, &t.vICMSUFRemet, &t.vNF}) {
    verificaNumero(*x);
  }
  for (const TAchado& a : d.achadosLeitura) {
    exige(a.regra == "leiaute" && a.severidade == TSeveridade::rejeicao && !a.campo.empty(), "a layout finding");
    exige(a.encontrado.size() <= 64, "a finding quotes a short text");
  }
  const TConferenciaNota conferencia = confereNota(n, d.achadosLeitura, TTabelaVigencias{});
  exige(conferencia.achados.size() >= d.achadosLeitura.size(), "the reader's findings are kept");
}

void verificaNumeros(std::string_view texto) {
  for (const TTipoNumero tipo : {TTipoNumero::valor1302, TTipoNumero::valor1302Opc, TTipoNumero::percentual0302a04,
                                 TTipoNumero::percentualInterestadual}) {
    const auto valor = leNumeroLeiaute(texto, tipo);
    exige(!valor || *valor >= 0, "no negative number");
    exige(!valor || tipo != TTipoNumero::valor1302Opc || *valor > 0, "an optional field is never zero");
    exige(!valor || tipo == TTipoNumero::valor1302 || tipo == TTipoNumero::valor1302Opc || *valor <= 9'999'999,
          "a rate has three integer digits");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  const std::string_view bytes(reinterpret_cast<const char*>(dados), tamanho);
  const TDocumentoLido d = leDocumentoNFe(bytes);
  switch (d.tipo) {
  case TTipoDocumento::nota:
    verificaNota(d);
    break;
  case TTipoDocumento::cancelamento:
    exige(algarismos(d.chaveCancelada, 44), "a cancellation names its note");
    break;
  case TTipoDocumento::outroEvento:
    exige(!d.motivo.empty() && d.chaveCancelada.empty(), "another event says what it is");
    break;
  case TTipoDocumento::ilegivel:
    exige(!d.motivo.empty(), "one reason");
    exige(d.nota.itens.empty() && d.achadosLeitura.empty(), "nothing read from an unreadable document");
    exige((d.linha == 0) == (d.coluna == 0) && d.linha >= 0 && d.coluna >= 0, "a line and a column, or neither");
    exige(static_cast<std::size_t>(d.linha) <= tamanho + 1 && static_cast<std::size_t>(d.coluna) <= tamanho + 1,
          "a position within the document");
    break;
  }
  if (tamanho <= 32) {
    verificaNumeros(bytes);
  }
  return 0;
}
