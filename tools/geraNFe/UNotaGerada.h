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
  std::int64_t qCom = 0;      // ten-thousandths
  nota::TCentavos vUnCom = 0; // cents (written with ten decimals, as many ERPs do)
  nota::TCentavos vProd = 0;
  nota::TCentavos vFrete = 0;
  nota::TCentavos vSeg = 0;
  nota::TCentavos vOutro = 0;
  nota::TCentavos vDesc = 0;
  int orig = 0;
  TIcms icms = TIcms::icms00;
  nota::TCentavos vBC = 0; // ICMS00 only
  nota::TPercentual pICMS = 0;
  nota::TCentavos vICMS = 0;
  nota::TPercentual pIPI = 0; // IPITrib when above 0
  nota::TCentavos vIPI = 0;
  nota::TPercentual pPIS = 0; // 0: the Simples Nacional's PISOutr with zeros
  nota::TCentavos vPIS = 0;
  nota::TPercentual pCOFINS = 0;
  nota::TCentavos vCOFINS = 0;
  bool comGrupo = false;
  nota::TResultadoDetalhado difal; // the nine fields of ICMSUFDest as written
  std::string textoVICMSUFRemet;   // "" or a text written instead of vICMSUFRemet's value
};

struct TTotaisGerados {
  bool comDifal = false; // vFCPUFDest, vICMSUFDest and vICMSUFRemet are written
  nota::TCentavos vBC = 0;
  nota::TCentavos vICMS = 0;
  nota::TCentavos vFCPUFDest = 0;
  nota::TCentavos vICMSUFDest = 0;
  nota::TCentavos vICMSUFRemet = 0;
  nota::TCentavos vProd = 0;
  nota::TCentavos vFrete = 0;
  nota::TCentavos vSeg = 0;
  nota::TCentavos vDesc = 0;
  nota::TCentavos vIPI = 0;
  nota::TCentavos vPIS = 0;
  nota::TCentavos vCOFINS = 0;
  nota::TCentavos vOutro = 0;
  nota::TCentavos vNF = 0;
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
