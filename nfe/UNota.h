// One NF-e as the checker sees it: what the note says, plain and exact (whole cents, ten-thousandths of a point),
// with no XML left in it. The reader fills it; the rules read it and nothing else.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "UTiposExatos.h"

namespace nfe {

// How a number is written in the layout: 13v2 money (TDec_1302; TDec_1302Opc, the optional fields of an item that
// the layout will not take as zero), 3v2-4 rates (TDec_0302a04), and pICMSInter's own list ("4.00", "7.00", "12.00").
enum class TTipoNumero { valor1302, valor1302Opc, percentual0302a04, percentualInterestadual };

// A number as the note writes it: the text found and, when it fits its layout type, its exact value (cents for
// 13v2, ten-thousandths of a point for 3v2-4). Absent: presente false. Out of format: presente, valor nullopt.
struct TNumeroLido {
  bool presente = false;
  std::string texto;
  std::optional<std::int64_t> valor;
  // The value, or 0 when absent or out of format (the rules report those on their own).
  std::int64_t ou0() const { return valor.value_or(0); }
};

// The nine fields of an item's ICMSUFDest group, in the layout's order.
struct TGrupoDifal {
  bool presente = false;
  TNumeroLido vBCUFDest;
  TNumeroLido vBCFCPUFDest;
  TNumeroLido pFCPUFDest;
  TNumeroLido pICMSUFDest;
  TNumeroLido pICMSInter;
  TNumeroLido pICMSInterPart;
  TNumeroLido vFCPUFDest;
  TNumeroLido vICMSUFDest;
  TNumeroLido vICMSUFRemet;
};

struct TItemNota {
  int nItem = 0;
  std::string cProd;
  std::string xProd;
  std::string CFOP;
  TNumeroLido vProd;
  TNumeroLido vFrete;
  TNumeroLido vSeg;
  TNumeroLido vOutro;
  TNumeroLido vDesc;
  TNumeroLido vIPI;             // IPI/IPITrib/vIPI, absent when the item has no IPI
  std::optional<int> orig;      // ICMS group's orig, 0 to 8; nullopt when absent or not a digit
  std::string cst;              // CST (two digits) or CSOSN (three digits), as found
  bool simplesNacional = false; // the ICMS group carries CSOSN
  TGrupoDifal difal;
};

struct TTotaisNota {
  bool presente = false; // total/ICMSTot found
  TNumeroLido vProd;
  TNumeroLido vFrete;
  TNumeroLido vSeg;
  TNumeroLido vOutro;
  TNumeroLido vDesc;
  TNumeroLido vIPI;
  TNumeroLido vFCPUFDest;
  TNumeroLido vICMSUFDest;
  TNumeroLido vICMSUFRemet;
  TNumeroLido vNF;
};

// A calendar date (the note's dhEmi, without time or zone: the date of issue as the emitter wrote it).
struct TData {
  int ano = 0;
  int mes = 0;
  int dia = 0;
  bool valida() const { return ano > 0; }
  auto operator<=>(const TData&) const = default;
};

// A text field that holds a layout code (tpNF, idDest...): nullopt when absent or not a whole number.
using TCodigo = std::optional<int>;

struct TNota {
  std::string chave;  // infNFe/@Id without the "NFe" prefix: 44 digits as found
  std::string versao; // infNFe/@versao
  TCodigo modelo;     // ide/mod (55; 65 is refused by the reader)
  std::string nNF;
  std::string serie;
  std::string dhEmi; // as found
  TData emissao;     // the date part of dhEmi; not valida() when absent or out of its layout type
  TCodigo tpNF;
  TCodigo idDest;
  TCodigo indFinal;
  TCodigo finNFe;
  std::vector<std::string> refNFe; // ide/NFref/refNFe, in order
  std::string ufEmitente;          // emit/enderEmit/UF
  TCodigo crt;                     // emit/CRT
  std::string ufDestinatario;      // dest/enderDest/UF
  TCodigo indIEDest;               // dest/indIEDest
  std::string ufEntrega;           // entrega/UF ("" without an entrega group)
  std::string infCpl;              // infAdic/infCpl
  bool autorizada = false;         // read from an nfeProc with protNFe
  std::vector<TItemNota> itens;    // in the note's order
  TTotaisNota totais;

  // The destination state of the operation: entrega/UF when the note has it, else the recipient's (NT 2022.005).
  const std::string& ufDestino() const { return ufEntrega.empty() ? ufDestinatario : ufEntrega; }
};

} // namespace nfe
