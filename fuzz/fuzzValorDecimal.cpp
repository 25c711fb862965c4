// libFuzzer target for the detailed calculator's core: the money and rate texts, and the calculation on amounts and
// rates taken from the input. The first byte picks the decimal separator; the rest is the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "UCalculoDetalhado.h"
#include "UDivisaoExata.h"
#include "UTextoValor.h"

namespace {

void exige(bool condicao, const char* oQue) {
  if (!condicao) {
    std::fprintf(stderr, "invariant broken: %s\n", oQue);
    std::abort(); // libFuzzer keeps the input that broke the invariant
  }
}

// The accepted text written plainly: integer digits without leading zeros or grouping, the separator s, the
// decimals (those after the character decimal) padded to the given places.
std::string canonico(std::string_view texto, char s, std::size_t casas, char decimal) {
  std::string inteira;
  std::string decimais;
  bool depois = false;
  for (const char c : apara(texto)) {
    if (c == decimal) {
      depois = true;
    } else if (c >= '0' && c <= '9') {
      (depois ? decimais : inteira) += c;
    }
  }
  inteira.erase(0, inteira.find_first_not_of('0'));
  if (inteira.empty()) {
    inteira = "0";
  }
  decimais.resize(casas, '0');
  return inteira + s + decimais;
}

// Which character of an accepted money text parts the cents: s, or the other one where it has only one or two
// digits after it at the end and s is not in the text ("1234.56" under a comma).
char decimalDoValor(std::string_view texto, char s) {
  const std::string_view t = apara(texto);
  const char outro = s == ',' ? '.' : ',';
  const std::size_t pos = t.rfind(outro);
  if (pos == std::string_view::npos || t.find(s) != std::string_view::npos) {
    return s;
  }
  const std::size_t casas = t.size() - pos - 1;
  return casas == 1 || casas == 2 ? outro : s;
}

void verificaValor(std::string_view texto, char s) {
  const TLeituraValor lido = leValorMonetario(texto, s);
  exige(lido.valor.has_value() == lido.erro.empty(), "a value or a reason");
  if (!lido.valor) {
    return;
  }
  const TCentavos v = *lido.valor;
  exige(v >= 0 && v <= maiorValorNFe, "within 13v2");
  exige(texto.find('-') == std::string_view::npos, "never negative");
  exige(formataValorCopia(v, s) == canonico(texto, s, 2, decimalDoValor(texto, s)), "the digits typed");
  exige(leValorMonetario(formataValorAgrupado(v, s), s).valor == v, "grouped text reads back");
  exige(leValorMonetario(formataValorCopia(v, s), s).valor == v, "copy text reads back");
}

void verificaPercentual(std::string_view texto, char s) {
  const TLeituraPercentual lido = lePercentual(texto, s);
  exige(lido.valor.has_value() == lido.erro.empty(), "a rate or a reason");
  if (!lido.valor) {
    return;
  }
  const TPercentual p = *lido.valor;
  exige(p >= 0 && p <= 100 * umPorCento, "0 to 100");
  const std::string mostrado = formataPercentual(p, s);
  exige(lePercentual(mostrado, s).valor == p, "rate text reads back");
  // The typed digits with four decimals are the shown text with its dropped zeros put back.
  const std::string digitado = canonico(texto, s, 4, s);
  exige(mostrado.size() <= digitado.size() &&
            mostrado + std::string(digitado.size() - mostrado.size(), '0') == digitado,
        "the rate typed");
}

template <typename T> T le(const std::uint8_t*& dados) {
  T valor;
  std::memcpy(&valor, dados, sizeof valor);
  dados += sizeof valor;
  return valor;
}

// Six amounts within 13v2, three rates from 0 to 100%, a share from 0 to 100, a method: 74 bytes after the separator.
void verificaCalculo(const std::uint8_t* dados, std::size_t tamanho) {
  constexpr std::size_t necessario = 6 * 8 + 3 * 8 + 1 + 1;
  if (tamanho < necessario) {
    return;
  }
  const auto valor = [&] { return static_cast<TCentavos>(le<std::uint64_t>(dados) % (maiorValorNFe + 1)); };
  const auto taxa = [&] { return static_cast<TPercentual>(le<std::uint64_t>(dados) % (100 * umPorCento + 1)); };
  TEntradaDetalhada e;
  e.produtos = valor();
  e.frete = valor();
  e.seguro = valor();
  e.outras = valor();
  e.ipi = valor();
  e.desconto = valor();
  e.pICMSUFDest = taxa();
  e.pFCPUFDest = taxa();
  e.pICMSInter = taxa();
  e.pICMSInterPart = le<std::uint8_t>(dados) % 101;
  e.metodo = le<std::uint8_t>(dados) & 1 ? TMetodoBase::porDentro : TMetodoBase::porFora;

  const TResultadoDetalhado r = calculaDetalhado(e);
  const TInteiro128 v = TInteiro128{e.produtos} + e.frete + e.seguro + e.outras + e.ipi - e.desconto;
  if (r.recusa != TRecusaDetalhada::nenhuma) {
    exige(!mensagemRecusa(r.recusa).empty(), "a refusal says why");
    exige(r.vBCUFDest == 0 && r.difal == 0 && r.vNF == 0, "a refusal has no results");
    exige((r.recusa == TRecusaDetalhada::baseNaoPositiva) == (v <= 0), "V <= 0 refused first");
    return;
  }
  exige(v > 0 && r.valorOperacao == v && r.vNF == v, "V and vNF");
  for (const TCentavos x : {r.vBCUFDest, r.difal, r.vFCPUFDest, r.vICMSUFDest, r.vICMSUFRemet, r.vICMS}) {
    exige(x >= 0 && x <= maiorValorNFe, "within 13v2");
  }
  exige(r.vBCFCPUFDest == r.vBCUFDest && r.vBC == r.vBCUFDest, "one base");
  exige(e.metodo == TMetodoBase::porDentro ? r.vBCUFDest >= v : r.vBCUFDest == v, "the base by the method");
  exige(r.semDifal == (e.pICMSUFDest <= e.pICMSInter) && (!r.semDifal || r.difal == 0), "no DIFAL");
  exige(r.difal <= r.vBCUFDest && r.vICMSUFDest + r.vICMSUFRemet == r.difal, "the shares add up");
  const std::string copia = textoCopiaCampos(r);
  exige(!copia.empty() && copia.back() != '\n' && copia.find(',') == std::string::npos, "copy text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
  if (tamanho == 0) {
    return 0;
  }
  // A leading comma or point picks itself, so that corpus files read plainly; other bytes by their low bit.
  const char s = dados[0] == ',' || dados[0] == '.' ? static_cast<char>(dados[0]) : dados[0] & 1 ? '.' : ',';
  const std::string_view texto(reinterpret_cast<const char*>(dados + 1), tamanho - 1);
  verificaValor(texto, s);
  verificaPercentual(texto, s);
  verificaCalculo(dados + 1, tamanho - 1);
  return 0;
}
