// A generated note with every value computed, ready to be written as XML: what the XML holds, field by field.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "UCalculoDetalhado.h"
#include "UCasoNFe.h"

namespace gerador {

struct TParte {
  std::string cnpj; // the emitter's
  std::string cpf;  // the recipient's and the delivery place's
  std::string xNome;
  std::string xFant;
  std::string xLgr;
  std::string nro;
  std::string xBairro;
  std::string uf;
  std::string ie; // "" without one
  std::string fone;
  std::string email;
};

struct TItemGerado {
  int nItem = 0;
  std::string cProd;
  std::string xProd;
  std::string ncm;
  std::string cfop;
  std::string uCom;
  std::int64_t qCom = 0; // ten-thousandths
  TCentavos vUnCom = 0;  // cents (written with ten decimals, as many ERPs do)
  TCentavos vProd = 0;
  TCentavos vFrete = 0;
  TCentavos vSeg = 0;
  TCentavos vOutro = 0;
  TCentavos vDesc = 0;
  int orig = 0;
  TIcms icms = TIcms::icms00;
  TCentavos vBC = 0; // ICMS00 only
  TPercentual pICMS = 0;
  TCentavos vICMS = 0;
  TPercentual pIPI = 0; // IPITrib when above 0
  TCentavos vIPI = 0;
  TPercentual pPIS = 0; // 0: the Simples Nacional's PISOutr with zeros
  TCentavos vPIS = 0;
  TPercentual pCOFINS = 0;
  TCentavos vCOFINS = 0;
  bool comGrupo = false;
  TResultadoDetalhado difal;     // the nine fields of ICMSUFDest as written
  std::string textoVICMSUFRemet; // "" or a text written instead of vICMSUFRemet's value
};

struct TTotaisGerados {
  bool comDifal = false; // vFCPUFDest, vICMSUFDest and vICMSUFRemet are written
  TCentavos vBC = 0;
  TCentavos vICMS = 0;
  TCentavos vFCPUFDest = 0;
  TCentavos vICMSUFDest = 0;
  TCentavos vICMSUFRemet = 0;
  TCentavos vProd = 0;
  TCentavos vFrete = 0;
  TCentavos vSeg = 0;
  TCentavos vDesc = 0;
  TCentavos vIPI = 0;
  TCentavos vPIS = 0;
  TCentavos vCOFINS = 0;
  TCentavos vOutro = 0;
  TCentavos vNF = 0;
};

struct TNotaGerada {
  std::string chave;
  int cUF = 0;
  int cNF = 0;
  int cDV = 0;
  std::string natOp;
  int serie = 0;
  std::int64_t nNF = 0;
  std::string dhEmi;
  int tpNF = 1;
  int idDest = 2;
  int indFinal = 1;
  int indPres = 2;
  int finNFe = 1;
  std::vector<std::string> refNFe;
  int crt = 3;
  int indIEDest = 9;
  TParte emitente;
  TParte destinatario;
  std::optional<TParte> entrega;
  std::vector<TItemGerado> itens;
  TTotaisGerados totais;
  std::string infCpl;
  // The authorization: protocol, time received, the digest the signature carries.
  std::string nProt;
  std::string dhRecbto;
  std::string digestValue;
  std::uint64_t semente = 0; // fills the signature's base64 fields
};

} // namespace gerador
