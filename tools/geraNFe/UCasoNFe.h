// What one generated note is to be: the operation (states, date, the NF-e's indicators), its rates, its items and the
// one fault it should carry, if any. The generator computes every value from this; nothing else is typed by hand.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "UCalculoDetalhado.h"

namespace gerador {

// The item's ICMS group.
enum class TIcms {
  icms00,            // taxed in full: vBC, pICMS (the interstate rate), vICMS
  icms40,            // exempt
  simplesNacional102 // CSOSN 102, an emitter in the Simples Nacional
};

// A fault a case may ask for, so that each rule of the checker has a note that breaks it.
enum class TFalha {
  nenhuma,
  semGrupo,                 // no ICMSUFDest where the operation requires it (694)
  grupoIndevido,            // ICMSUFDest in a sale to an ICMS contributor (695)
  quatroPorCentoNacional,   // pICMSInter 4 % with a national origin (697)
  importadoSemQuatro,       // an imported origin with the pair's 7 or 12 % (697)
  interestadualTrocada,     // 12 % where the pair of states gives 7 %, or the reverse (698)
  partilhaDeOutroAno,       // pICMSInterPart of another year (699)
  fcpDoItem,                // an item's vFCPUFDest ten cents from its formula (793)
  difalDestinoDoItem,       // an item's vICMSUFDest ten cents from its formula, vICMSUFRemet keeping the rest (815)
  difalRemetenteDoItem,     // an item's vICMSUFRemet ten cents more than the rest (816)
  totalFcpUmCentavo,        // ICMSTot/vFCPUFDest one cent above the items' sum (798)
  totalDestinoUmCentavo,    // ICMSTot/vICMSUFDest one cent above (799)
  totalRemetenteUmCentavo,  // ICMSTot/vICMSUFRemet one cent above (800)
  baseSemMetodo,            // vBCUFDest one real above V: neither por fora nor por dentro (aviso "base")
  aliquotaInternaDiferente, // pICMSUFDest one point above the table's (aviso "aliquota")
  infCplDivergente,         // infCpl's DIFAL figure one real above the total (aviso "infCpl")
  campoForaDoLeiaute        // an item's vICMSUFRemet written "0.0" (finding "leiaute")
};

// The rule number (or check name) the fault is made to break; "" for nenhuma.
std::string_view regraDaFalha(TFalha falha);

struct TItemCaso {
  int produto = 0;            // index into catalogoProdutos()
  std::int64_t qCom = 10000;  // quantity in ten-thousandths (the layout's four decimals)
  nota::TCentavos vUnCom = 0; // unit price; 0 takes the catalogue's
  nota::TCentavos vFrete = 0;
  nota::TCentavos vSeg = 0;
  nota::TCentavos vOutro = 0;
  nota::TCentavos vDesc = 0;
  nota::TPercentual pIPI = 0; // IPI/IPITrib when above 0
  int orig = 0;
  TIcms icms = TIcms::icms00;
};

struct TCaso {
  std::string nome;      // the file's name, without .xml
  std::string descricao; // one line: what the case shows
  std::string ufEmitente = "SP";
  std::string ufDestinatario;
  std::string ufEntrega; // "" without an entrega group
  std::string dhEmi;     // AAAA-MM-DDThh:mm:ss-03:00
  std::int64_t nNF = 1;
  int serie = 1;
  int crt = 3;
  int tpNF = 1;
  int idDest = 2;
  int indFinal = 1;
  int indIEDest = 9;
  int finNFe = 1;
  std::string dhEmiReferenciada;     // "" or the issue date of a note referenced in NFref/refNFe
  nota::TPercentual pICMSUFDest = 0; // the destination's internal rate on dhEmi
  nota::TPercentual pFCPUFDest = 0;
  nota::TMetodoBase metodo = nota::TMetodoBase::porFora;
  std::vector<TItemCaso> itens;
  // An exception of rule 694 lets the note go without the group (an emitter of the Simples Nacional); exempt items
  // (ICMS40) never carry it.
  bool semGrupoPorExcecao = false;
  TFalha falha = TFalha::nenhuma;
  bool cancelada = false; // a cancellation event of the note is written beside it
  std::string zip;        // "" or the zip (name without .zip) the note and its event go into
};

} // namespace gerador
