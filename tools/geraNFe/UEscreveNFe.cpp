#include "UEscreveNFe.h"

#include <algorithm>
#include <string_view>

#include "UEscritorXml.h"
#include "ULocalidades.h"
#include "USorteio.h"

using nota::TCentavos;
using nota::TPercentual;
using nota::TResultadoDetalhado;
using nota::umPorCento;

namespace gerador {

namespace {

constexpr std::string_view nsNFe = "http://www.portalfiscal.inf.br/nfe";
constexpr std::string_view nsAssinatura = "http://www.w3.org/2000/09/xmldsig#";
constexpr std::string_view aplicativo = "geraNFe 1.0";
constexpr std::string_view aplicativoSefaz = "HOMOLOGACAO-4.00";
constexpr int ambienteHomologacao = 2;

int ano(const std::string& dh) {
  return std::stoi(dh.substr(0, 4));
}

void endereco(TEscritorXml& x, const TParte& p) {
  const TLocalidade& local = localidadeDaUF(p.uf);
  x.campo("xLgr", p.xLgr);
  x.campo("nro", p.nro);
  x.campo("xBairro", p.xBairro);
  x.campo("cMun", local.cMun);
  x.campo("xMun", local.municipio);
  x.campo("UF", p.uf);
  x.campo("CEP", local.cep);
  x.campo("cPais", "1058");
  x.campo("xPais", "Brasil");
  if (!p.fone.empty()) {
    x.campo("fone", p.fone);
  }
}

void ide(TEscritorXml& x, const TNotaGerada& n) {
  x.abre("ide");
  x.campo("cUF", n.cUF);
  std::string cNF = std::to_string(n.cNF);
  x.campo("cNF", cNF.insert(0, 8 - std::min<std::size_t>(8, cNF.size()), '0'));
  x.campo("natOp", n.natOp);
  x.campo("mod", 55);
  x.campo("serie", n.serie);
  x.campo("nNF", n.nNF);
  x.campo("dhEmi", n.dhEmi);
  x.campo("tpNF", n.tpNF);
  x.campo("idDest", n.idDest);
  x.campo("cMunFG", localidadeDaUF(n.emitente.uf).cMun);
  x.campo("tpImp", 1);
  x.campo("tpEmis", 1);
  x.campo("cDV", n.cDV);
  x.campo("tpAmb", ambienteHomologacao);
  x.campo("finNFe", n.finNFe);
  x.campo("indFinal", n.indFinal);
  x.campo("indPres", n.indPres);
  if (ano(n.dhEmi) >= 2021) {
    x.campo("indIntermed", 0); // sold on the emitter's own site (NT 2020.006)
  }
  x.campo("procEmi", 0);
  x.campo("verProc", aplicativo);
  for (const std::string& chave : n.refNFe) {
    x.abre("NFref");
    x.campo("refNFe", chave);
    x.fecha("NFref");
  }
  x.fecha("ide");
}

void emit(TEscritorXml& x, const TNotaGerada& n) {
  const TParte& e = n.emitente;
  x.abre("emit");
  x.campo("CNPJ", e.cnpj);
  x.campo("xNome", e.xNome);
  x.campo("xFant", e.xFant);
  x.abre("enderEmit");
  endereco(x, e);
  x.fecha("enderEmit");
  x.campo("IE", e.ie);
  x.campo("CRT", n.crt);
  x.fecha("emit");
}

void dest(TEscritorXml& x, const TNotaGerada& n) {
  const TParte& d = n.destinatario;
  x.abre("dest");
  x.campo("CPF", d.cpf);
  x.campo("xNome", d.xNome);
  x.abre("enderDest");
  endereco(x, d);
  x.fecha("enderDest");
  x.campo("indIEDest", n.indIEDest);
  if (!d.ie.empty()) {
    x.campo("IE", d.ie);
  }
  x.campo("email", d.email);
  x.fecha("dest");
}

void entrega(TEscritorXml& x, const TParte& p) {
  x.abre("entrega");
  x.campo("CPF", p.cpf);
  x.campo("xNome", p.xNome);
  endereco(x, p);
  x.fecha("entrega");
}

void valorSeHouver(TEscritorXml& x, std::string_view tag, TCentavos valor) {
  if (valor != 0) {
    x.campo(tag, textoValor(valor));
  }
}

void prod(TEscritorXml& x, const TItemGerado& i) {
  const std::string quantidade = textoDecimal(i.qCom, 4, 4);
  const std::string unitario = textoDecimal(i.vUnCom, 2, 10);
  x.abre("prod");
  x.campo("cProd", i.cProd);
  x.campo("cEAN", "SEM GTIN");
  x.campo("xProd", i.xProd);
  x.campo("NCM", i.ncm);
  x.campo("CFOP", i.cfop);
  x.campo("uCom", i.uCom);
  x.campo("qCom", quantidade);
  x.campo("vUnCom", unitario);
  x.campo("vProd", textoValor(i.vProd));
  x.campo("cEANTrib", "SEM GTIN");
  x.campo("uTrib", i.uCom);
  x.campo("qTrib", quantidade);
  x.campo("vUnTrib", unitario);
  valorSeHouver(x, "vFrete", i.vFrete);
  valorSeHouver(x, "vSeg", i.vSeg);
  valorSeHouver(x, "vDesc", i.vDesc);
  valorSeHouver(x, "vOutro", i.vOutro);
  x.campo("indTot", 1);
  x.fecha("prod");
}

void icms(TEscritorXml& x, const TItemGerado& i) {
  x.abre("ICMS");
  switch (i.icms) {
  case TIcms::icms00:
    x.abre("ICMS00");
    x.campo("orig", i.orig);
    x.campo("CST", "00");
    x.campo("modBC", 3); // the operation's value
    x.campo("vBC", textoValor(i.vBC));
    x.campo("pICMS", textoPercentual(i.pICMS));
    x.campo("vICMS", textoValor(i.vICMS));
    x.fecha("ICMS00");
    break;
  case TIcms::icms40:
    x.abre("ICMS40");
    x.campo("orig", i.orig);
    x.campo("CST", "40");
    x.fecha("ICMS40");
    break;
  case TIcms::simplesNacional102:
    x.abre("ICMSSN102");
    x.campo("orig", i.orig);
    x.campo("CSOSN", "102");
    x.fecha("ICMSSN102");
    break;
  }
  x.fecha("ICMS");
}

// PIS or COFINS: the non-cumulative rate on the products, or the Simples Nacional's "other operations" with zeros.
void contribuicao(TEscritorXml& x, std::string_view nome, TCentavos base, TPercentual aliquota, TCentavos valor) {
  const std::string sufixo(nome);
  x.abre(nome);
  const std::string grupo = sufixo + (aliquota > 0 ? "Aliq" : "Outr");
  x.abre(grupo);
  x.campo("CST", aliquota > 0 ? "01" : "99");
  x.campo("vBC", textoValor(aliquota > 0 ? base : 0));
  x.campo("p" + sufixo, textoPercentual(aliquota));
  x.campo("v" + sufixo, textoValor(valor));
  x.fecha(grupo);
  x.fecha(nome);
}

void icmsUFDest(TEscritorXml& x, const TItemGerado& i) {
  const TResultadoDetalhado& g = i.difal;
  x.abre("ICMSUFDest");
  x.campo("vBCUFDest", textoValor(g.vBCUFDest));
  x.campo("vBCFCPUFDest", textoValor(g.vBCFCPUFDest));
  x.campo("pFCPUFDest", textoPercentual(g.pFCPUFDest));
  x.campo("pICMSUFDest", textoPercentual(g.pICMSUFDest));
  x.campo("pICMSInter", textoPercentual(g.pICMSInter));
  x.campo("pICMSInterPart", textoPercentual(static_cast<TPercentual>(g.pICMSInterPart) * umPorCento));
  x.campo("vFCPUFDest", textoValor(g.vFCPUFDest));
  x.campo("vICMSUFDest", textoValor(g.vICMSUFDest));
  x.campo("vICMSUFRemet", i.textoVICMSUFRemet.empty() ? textoValor(g.vICMSUFRemet) : i.textoVICMSUFRemet);
  x.fecha("ICMSUFDest");
}

void det(TEscritorXml& x, const TItemGerado& i) {
  const std::string nItem = std::to_string(i.nItem);
  x.abre("det", {{"nItem", nItem}});
  prod(x, i);
  x.abre("imposto");
  icms(x, i);
  if (i.pIPI > 0) {
    x.abre("IPI");
    x.campo("cEnq", "999");
    x.abre("IPITrib");
    x.campo("CST", "50");
    x.campo("vBC", textoValor(i.vProd));
    x.campo("pIPI", textoPercentual(i.pIPI));
    x.campo("vIPI", textoValor(i.vIPI));
    x.fecha("IPITrib");
    x.fecha("IPI");
  }
  contribuicao(x, "PIS", i.vProd, i.pPIS, i.vPIS);
  contribuicao(x, "COFINS", i.vProd, i.pCOFINS, i.vCOFINS);
  if (i.comGrupo) {
    icmsUFDest(x, i);
  }
  x.fecha("imposto");
  x.fecha("det");
}

void total(TEscritorXml& x, const TTotaisGerados& t) {
  const std::string zero = textoValor(0);
  x.abre("total");
  x.abre("ICMSTot");
  x.campo("vBC", textoValor(t.vBC));
  x.campo("vICMS", textoValor(t.vICMS));
  x.campo("vICMSDeson", zero);
  if (t.comDifal) {
    x.campo("vFCPUFDest", textoValor(t.vFCPUFDest));
    x.campo("vICMSUFDest", textoValor(t.vICMSUFDest));
    x.campo("vICMSUFRemet", textoValor(t.vICMSUFRemet));
  }
  for (const std::string_view tag : {"vFCP", "vBCST", "vST", "vFCPST", "vFCPSTRet"}) {
    x.campo(tag, zero);
  }
  x.campo("vProd", textoValor(t.vProd));
  x.campo("vFrete", textoValor(t.vFrete));
  x.campo("vSeg", textoValor(t.vSeg));
  x.campo("vDesc", textoValor(t.vDesc));
  x.campo("vII", zero);
  x.campo("vIPI", textoValor(t.vIPI));
  x.campo("vIPIDevol", zero);
  x.campo("vPIS", textoValor(t.vPIS));
  x.campo("vCOFINS", textoValor(t.vCOFINS));
  x.campo("vOutro", textoValor(t.vOutro));
  x.campo("vNF", textoValor(t.vNF));
  x.fecha("ICMSTot");
  x.fecha("total");
}

void transporteEPagamento(TEscritorXml& x, const TNotaGerada& n) {
  x.abre("transp");
  x.campo("modFrete", n.totais.vFrete > 0 ? 0 : 9); // by the sender, or no transport
  x.fecha("transp");
  x.abre("pag");
  x.abre("detPag");
  x.campo("indPag", 0);
  const bool devolucao = n.finNFe == 4;
  x.campo("tPag", devolucao ? "90" : ano(n.dhEmi) >= 2021 ? "17" : "15"); // none, PIX or bank slip
  x.campo("vPag", textoValor(devolucao ? 0 : n.totais.vNF));
  x.fecha("detPag");
  x.fecha("pag");
}

// The XML-DSig block of a signed element: the real algorithms' names, a filler for the values.
void assinatura(TEscritorXml& x, const std::string& id, const std::string& digest, TSorteio& sorteio) {
  x.abre("Signature", {{"xmlns", nsAssinatura}});
  x.abre("SignedInfo");
  const auto algoritmo = [&x](std::string_view tag, std::string_view uri) {
    x.abre(tag, {{"Algorithm", uri}});
    x.fecha(tag);
  };
  algoritmo("CanonicalizationMethod", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
  algoritmo("SignatureMethod", "http://www.w3.org/2000/09/xmldsig#rsa-sha1");
  const std::string uri = "#" + id;
  x.abre("Reference", {{"URI", uri}});
  x.abre("Transforms");
  algoritmo("Transform", "http://www.w3.org/2000/09/xmldsig#enveloped-signature");
  algoritmo("Transform", "http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
  x.fecha("Transforms");
  algoritmo("DigestMethod", "http://www.w3.org/2000/09/xmldsig#sha1");
  x.campo("DigestValue", digest);
  x.fecha("Reference");
  x.fecha("SignedInfo");
  x.campo("SignatureValue", base64Sorteado(sorteio, 256));
  x.abre("KeyInfo");
  x.abre("X509Data");
  x.campo("X509Certificate", base64Sorteado(sorteio, 1620));
  x.fecha("X509Data");
  x.fecha("KeyInfo");
  x.fecha("Signature");
}

// dhEmi two hours later (within the day): when the cancellation was asked for.
std::string horaDoEvento(const std::string& dhEmi) {
  std::string dh = dhEmi;
  const int hora = std::min(23, std::stoi(dh.substr(11, 2)) + 2);
  dh[11] = static_cast<char>('0' + hora / 10);
  dh[12] = static_cast<char>('0' + hora % 10);
  return dh;
}

} // namespace

std::string escreveNFe(const TNotaGerada& n) {
  TSorteio sorteio(n.semente ^ 0xA551A7u);
  TEscritorXml x;
  x.declaracao();
  x.abre("nfeProc", {{"versao", "4.00"}, {"xmlns", nsNFe}});
  x.abre("NFe", {{"xmlns", nsNFe}});
  const std::string id = "NFe" + n.chave;
  x.abre("infNFe", {{"versao", "4.00"}, {"Id", id}});
  ide(x, n);
  emit(x, n);
  dest(x, n);
  if (n.entrega) {
    entrega(x, *n.entrega);
  }
  for (const TItemGerado& i : n.itens) {
    det(x, i);
  }
  total(x, n.totais);
  transporteEPagamento(x, n);
  x.abre("infAdic");
  x.campo("infCpl", n.infCpl);
  x.fecha("infAdic");
  x.fecha("infNFe");
  assinatura(x, id, n.digestValue, sorteio);
  x.fecha("NFe");
  x.abre("protNFe", {{"versao", "4.00"}});
  x.abre("infProt");
  x.campo("tpAmb", ambienteHomologacao);
  x.campo("verAplic", aplicativoSefaz);
  x.campo("chNFe", n.chave);
  x.campo("dhRecbto", n.dhRecbto);
  x.campo("nProt", n.nProt);
  x.campo("digVal", n.digestValue);
  x.campo("cStat", 100);
  x.campo("xMotivo", "Autorizado o uso da NF-e");
  x.fecha("infProt");
  x.fecha("protNFe");
  x.fecha("nfeProc");
  return x.tiraTexto();
}

std::string escreveCancelamento(const TNotaGerada& n) {
  TSorteio sorteio(n.semente ^ 0xCA9CE1u);
  const std::string dhEvento = horaDoEvento(n.dhEmi);
  const std::string id = "ID110111" + n.chave + "01";
  TEscritorXml x;
  x.declaracao();
  x.abre("procEventoNFe", {{"versao", "1.00"}, {"xmlns", nsNFe}});
  x.abre("evento", {{"versao", "1.00"}, {"xmlns", nsNFe}});
  x.abre("infEvento", {{"Id", id}});
  x.campo("cOrgao", n.cUF);
  x.campo("tpAmb", ambienteHomologacao);
  x.campo("CNPJ", n.emitente.cnpj);
  x.campo("chNFe", n.chave);
  x.campo("dhEvento", dhEvento);
  x.campo("tpEvento", "110111");
  x.campo("nSeqEvento", 1);
  x.campo("verEvento", "1.00");
  x.abre("detEvento", {{"versao", "1.00"}});
  x.campo("descEvento", "Cancelamento");
  x.campo("nProt", n.nProt);
  x.campo("xJust", "Pedido cancelado pelo cliente antes do envio da mercadoria");
  x.fecha("detEvento");
  x.fecha("infEvento");
  assinatura(x, id, base64Sorteado(sorteio, 20), sorteio);
  x.fecha("evento");
  x.abre("retEvento", {{"versao", "1.00"}});
  x.abre("infEvento");
  x.campo("tpAmb", ambienteHomologacao);
  x.campo("verAplic", aplicativoSefaz);
  x.campo("cOrgao", n.cUF);
  x.campo("cStat", 135);
  x.campo("xMotivo", "Evento registrado e vinculado a NF-e");
  x.campo("chNFe", n.chave);
  x.campo("tpEvento", "110111");
  x.campo("xEvento", "Cancelamento registrado");
  x.campo("nSeqEvento", 1);
  x.campo("CPFDest", n.destinatario.cpf);
  x.campo("dhRegEvento", dhEvento);
  std::string protocolo = n.nProt;
  protocolo.back() = protocolo.back() == '9' ? '0' : static_cast<char>(protocolo.back() + 1);
  x.campo("nProt", protocolo);
  x.fecha("infEvento");
  x.fecha("retEvento");
  x.fecha("procEventoNFe");
  return x.tiraTexto();
}

} // namespace gerador
