// A finding of the checker: one field of one note (or its total) that a rule of the NF-e, the law's formula or the
// rate table says is not what it should be.
#pragma once

#include <string>
#include <string_view>

namespace nfe {

enum class TSeveridade {
  rejeicao,    // a rule in force would reject the note
  divergencia, // not what the law's formula gives, but no rule in force rejects it
  aviso        // worth a look, not necessarily wrong
};

// "rejeição", "divergência", "aviso".
std::string_view textoSeveridade(TSeveridade severidade);

struct TAchado {
  int nItem = 0;          // the item (det/@nItem); 0 for the note's totals or the note as a whole ("total")
  std::string regra;      // the rejection number as the NF-e project numbers it ("694", "793"...), or the check's name
                          // where there is none ("base", "aliquota", "infCpl", "leiaute")
  std::string campo;      // the field's tag ("vFCPUFDest", "ICMSUFDest" for the group itself)
  std::string encontrado; // the value found, as decimal text with a point ("" when absent)
  std::string esperado;   // the value expected, likewise ("" when there is no single figure)
  std::string diferenca;  // encontrado - esperado, likewise ("" when either is not a number)
  std::string mensagem;   // short Portuguese message
  TSeveridade severidade = TSeveridade::aviso;
};

} // namespace nfe
