// The generator's named cases by name, and the note with two faults that the tests of an opened note share.
#pragma once

#include <stdexcept>
#include <string>

#include "UCasosNomeados.h"
#include "UEscreveNFe.h"
#include "UGeradorNFe.h"
#include "UTextosCopia.h"

namespace testeNfe {

inline const gerador::TCaso& caso(const std::string& nome) {
  for (const gerador::TCaso& c : gerador::casosNomeados())
    if (c.nome == nome)
      return c;
  throw std::invalid_argument("caso desconhecido: " + nome);
}

// SP to RJ (12 %, 20 % and an FCP of 2 %), two items: the generator's note with 7 % on every item, its figures worked
// out consistently from it, and item 2's vFCPUFDest ten cents above its formula by hand (the totals and infCpl kept
// in step, so that only the two faults show).
inline std::string notaComDuasFalhas() {
  gerador::TCaso c = caso("fcpRJ");
  c.falha = gerador::TFalha::interestadualTrocada;
  gerador::TNotaGerada nota = gerador::geraCaso(c).nota;
  nota.itens[1].difal.vFCPUFDest += 10;
  nota.totais.vFCPUFDest += 10;
  nota::TResultadoDetalhado totais;
  totais.vFCPUFDest = nota.totais.vFCPUFDest;
  totais.vICMSUFDest = nota.totais.vICMSUFDest;
  totais.vICMSUFRemet = nota.totais.vICMSUFRemet;
  nota.infCpl = "Pedido de venda nº " + std::to_string(nota.nNF) + ". " + nota::textoInformacoesComplementares(totais);
  return gerador::escreveNFe(nota);
}

} // namespace testeNfe
