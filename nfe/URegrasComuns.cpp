#include "URegrasComuns.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>

#include "UEstados.h"
#include "UValorDecimal.h"

using nota::formataPercentualExato;
using nota::formataValorCopia;
using nota::TCentavos;
using nota::TPercentual;

namespace nfe::regras {

namespace {

// NT 2015.003, Anexo XIII.04: CFOP de Retorno de Mercadoria.
constexpr std::string_view cfopsRetorno[]{
    "1414", "1415", "1451", "1452", "1554", "1664", "1902", "1903", "1904", "1906", "1907", "1909", "1913",
    "1914", "1916", "1921", "1925", "2414", "2415", "2554", "2664", "2902", "2903", "2904", "2906", "2907",
    "2909", "2913", "2914", "2916", "2921", "2925", "5664", "5665", "5902", "5903", "5906", "5907", "5909",
    "5913", "5916", "5925", "6664", "6665", "6902", "6903", "6906", "6907", "6909", "6913", "6916", "6925"};

// NT 2015.003, Anexo XIII.06: CFOP de Remessa de Mercadoria.
constexpr std::string_view cfopsRemessa[]{
    "5414", "5415", "5451", "5501", "5502", "5504", "5505", "5554", "5657", "5663", "5666", "5901", "5904",
    "5905", "5908", "5910", "5911", "5912", "5914", "5915", "5917", "5920", "5923", "5924", "5934", "6414",
    "6415", "6501", "6502", "6504", "6505", "6554", "6657", "6663", "6666", "6901", "6904", "6905", "6908",
    "6910", "6911", "6912", "6914", "6915", "6917", "6920", "6923", "6924", "6934"};

template <std::size_t N> bool contem(const std::string_view (&lista)[N], std::string_view cfop) {
  return std::find(std::begin(lista), std::end(lista), cfop) != std::end(lista);
}

bool soDigitos(std::string_view texto) {
  return std::all_of(texto.begin(), texto.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int doisDigitos(std::string_view texto, std::size_t posicao) {
  return (texto[posicao] - '0') * 10 + (texto[posicao + 1] - '0');
}

} // namespace

TSeveridade severidadeDesde(const TData& emissao, const TData& inicioEmProducao) {
  return emissao < inicioEmProducao ? TSeveridade::divergencia : TSeveridade::rejeicao;
}

TSeveridade severidade694(const TData& emissao) {
  return severidadeDesde(emissao, reativacao694);
}

std::string textoValor(TCentavos valor) {
  return formataValorCopia(valor, '.');
}

std::string textoPercentual(TPercentual valor) {
  return formataPercentualExato(valor, '.');
}

std::string textoData(const TData& data) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "%02d/%02d/%04d", data.dia % 100, data.mes % 100, data.ano % 10000);
  return texto;
}

std::string textoPercentualMensagem(TPercentual valor) {
  return formataPercentualExato(valor, ',') + "%";
}

std::optional<std::int64_t> valorCampo(const TNumeroLido& campo, bool obrigatorio) {
  if (!campo.presente) {
    return obrigatorio ? std::nullopt : std::optional<std::int64_t>{0};
  }
  return campo.valor;
}

bool cfopRetorno(std::string_view cfop) {
  return contem(cfopsRetorno, cfop);
}

bool cfopRemessa(std::string_view cfop) {
  return contem(cfopsRemessa, cfop);
}

std::optional<TData> mesDaChave(std::string_view chave) {
  if (chave.size() != 44 || !soDigitos(chave)) {
    return std::nullopt;
  }
  const int mes = doisDigitos(chave, 4);
  if (mes < 1 || mes > 12) {
    return std::nullopt;
  }
  return TData{2000 + doisDigitos(chave, 2), mes, 1};
}

std::optional<TParEstados> parEstados(const TNota& nota) {
  const TParEstados par{ufToCuf(nota.ufEmitente), ufToCuf(nota.ufDestino())};
  if (par.origem == 0 || par.destino == 0 || par.origem == par.destino) {
    return std::nullopt;
  }
  return par;
}

void TNotaEmConferencia::acrescenta(TAchado achado) {
  if (achado.regra == "leiaute") {
    const bool jaLido = std::any_of(achadosLeitura.begin(), achadosLeitura.end(), [&](const TAchado& lido) {
      return lido.nItem == achado.nItem && lido.campo == achado.campo;
    });
    if (jaLido) {
      return;
    }
  }
  achados.push_back(std::move(achado));
}

void TNotaEmConferencia::acrescentaValor(int nItem, std::string regra, std::string campo, TCentavos encontrado,
                                         TCentavos esperado, std::string mensagem, TSeveridade severidade) {
  acrescenta({nItem, std::move(regra), std::move(campo), textoValor(encontrado), textoValor(esperado),
              textoValor(encontrado - esperado), std::move(mensagem), severidade});
}

void TNotaEmConferencia::acrescentaPercentual(int nItem, std::string regra, std::string campo, TPercentual encontrado,
                                              TPercentual esperado, std::string mensagem, TSeveridade severidade) {
  acrescenta({nItem, std::move(regra), std::move(campo), textoPercentual(encontrado), textoPercentual(esperado),
              textoPercentual(encontrado - esperado), std::move(mensagem), severidade});
}

} // namespace nfe::regras
