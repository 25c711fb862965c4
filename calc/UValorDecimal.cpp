// Money and rate texts of the detailed calculator, read and written digit by digit: no binary floating point and no
// C locale in between, so what the user typed is the exact number of cents or ten-thousandths.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "UCalculoDetalhado.h"
#include "UTextoValor.h"

namespace {

constexpr int casasValor = 2;
constexpr int inteirosValor = 13;
constexpr int casasPercentual = 4;

char separadorMilhar(char separadorDecimal) {
  return separadorDecimal == ',' ? '.' : ',';
}

bool ehDigito(char c) {
  return c >= '0' && c <= '9';
}

struct TRegraLeitura {
  bool aceitaMilhar;
  int casas;
  int inteiros; // most significant integer digits (leading zeros do not count)
  const char* erroVazio;
  const char* erroCaractere;
  const char* erroCasas;
  const char* erroInteiros;
};

struct TNumeroLido {
  std::optional<std::int64_t> valor; // in units of the last decimal place the rule allows
  std::string erro;
};

TNumeroLido falha(std::string erro) {
  return {std::nullopt, std::move(erro)};
}

// Digits, one decimal separator, and (when allowed) the other separator between groups of three integer digits.
TNumeroLido leNumero(std::string_view texto, char separadorDecimal, const TRegraLeitura& regra) {
  const std::string_view t = apara(texto);
  if (t.empty()) {
    return falha(regra.erroVazio);
  }
  const char milhar = separadorMilhar(separadorDecimal);
  for (const char c : t) {
    if (!ehDigito(c) && c != ',' && c != '.') {
      return falha(regra.erroCaractere);
    }
  }
  const std::size_t posDecimal = t.find(separadorDecimal);
  const std::string_view inteira = t.substr(0, posDecimal);
  const std::string_view decimais = posDecimal == std::string_view::npos ? "" : t.substr(posDecimal + 1);
  if (decimais.find(separadorDecimal) != std::string_view::npos) {
    return falha("Há mais de um separador decimal.");
  }
  if (!regra.aceitaMilhar && t.find(milhar) != std::string_view::npos) {
    return falha(separadorDecimal == ',' ? "Use a vírgula como separador decimal."
                                         : "Use o ponto como separador decimal.");
  }
  if (decimais.find(milhar) != std::string_view::npos) {
    return falha("Separador de milhares fora do lugar.");
  }
  std::string algarismos;
  if (inteira.find(milhar) != std::string_view::npos) {
    // "1.234.567": a first group of one to three digits, then groups of exactly three.
    std::size_t inicio = 0;
    for (bool primeiro = true;; primeiro = false) {
      const std::size_t fim = inteira.find(milhar, inicio);
      const std::string_view grupo = inteira.substr(inicio, fim - inicio);
      if (primeiro ? grupo.empty() || grupo.size() > 3 : grupo.size() != 3) {
        return falha("Separador de milhares fora do lugar.");
      }
      algarismos += grupo;
      if (fim == std::string_view::npos) {
        break;
      }
      inicio = fim + 1;
    }
  } else {
    algarismos = inteira;
  }
  if (algarismos.empty() && decimais.empty()) {
    return falha("Faltam os algarismos.");
  }
  if (static_cast<int>(decimais.size()) > regra.casas) {
    return falha(regra.erroCasas);
  }
  const std::size_t primeiroSignificativo = algarismos.find_first_not_of('0');
  const std::string_view significativos = primeiroSignificativo == std::string::npos
                                              ? std::string_view{}
                                              : std::string_view(algarismos).substr(primeiroSignificativo);
  if (static_cast<int>(significativos.size()) > regra.inteiros) {
    return falha(regra.erroInteiros);
  }
  // At most 13 + 2 digits: well inside 64 bits.
  std::int64_t valor = 0;
  for (const char c : significativos) {
    valor = valor * 10 + (c - '0');
  }
  for (int casa = 0; casa < regra.casas; ++casa) {
    const std::size_t i = static_cast<std::size_t>(casa);
    valor = valor * 10 + (i < decimais.size() ? decimais[i] - '0' : 0);
  }
  return {valor, ""};
}

constexpr TRegraLeitura regraValor{true,
                                   casasValor,
                                   inteirosValor,
                                   "Informe o valor.",
                                   "Use só algarismos, ponto e vírgula.",
                                   "No máximo 2 casas decimais.",
                                   "No máximo 13 algarismos antes das casas decimais."};

constexpr const char* erroFaixaPercentual = "O percentual vai de 0 a 100.";

constexpr TRegraLeitura regraPercentual{false,
                                        casasPercentual,
                                        3,
                                        "Informe o percentual.",
                                        "Use só algarismos e o separador decimal.",
                                        "No máximo 4 casas decimais.",
                                        erroFaixaPercentual};

// The digits of a magnitude; unsigned, so that the smallest int64 has one too.
std::string algarismosDe(std::uint64_t magnitude) {
  std::string texto;
  do {
    texto.insert(texto.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude != 0);
  return texto;
}

std::uint64_t magnitudeDe(std::int64_t valor) {
  return valor < 0 ? 0 - static_cast<std::uint64_t>(valor) : static_cast<std::uint64_t>(valor);
}

// Sign, integer part (grouped when asked), separator and the given number of decimal places.
std::string formataFixo(std::int64_t valor, int casas, char separadorDecimal, bool agrupa) {
  std::uint64_t escala = 1;
  for (int i = 0; i < casas; ++i) {
    escala *= 10;
  }
  const std::uint64_t magnitude = magnitudeDe(valor);
  std::string inteira = algarismosDe(magnitude / escala);
  if (agrupa) {
    for (std::size_t i = inteira.size(); i > 3; i -= 3) {
      inteira.insert(i - 3, 1, separadorMilhar(separadorDecimal));
    }
  }
  std::string decimais = algarismosDe(magnitude % escala);
  decimais.insert(0, static_cast<std::size_t>(casas) - decimais.size(), '0');
  return (valor < 0 ? "-" : "") + inteira + separadorDecimal + decimais;
}

// "R$ 1.234,56" as it is written on paper: the text without a leading "R$" and the blanks after it.
std::string_view semMoeda(std::string_view texto) {
  constexpr std::string_view moeda = "R$";
  return texto.starts_with(moeda) ? apara(texto.substr(moeda.size())) : texto;
}

// An amount without sign or currency. A thousands group has three digits: the other separator with one or two
// digits at the end, and no decimal separator anywhere, can only be the decimal point of someone used to the other
// convention ("1234.56" under a comma), and is read as one.
TNumeroLido leSemSinal(std::string_view t, char separadorDecimal) {
  const char milhar = separadorMilhar(separadorDecimal);
  const std::size_t posOutro = t.rfind(milhar);
  const std::size_t casas = posOutro == std::string_view::npos ? 0 : t.size() - posOutro - 1;
  if ((casas == 1 || casas == 2) && t.find(separadorDecimal) == std::string_view::npos && ehDigito(t.back()) &&
      ehDigito(t[posOutro + 1])) {
    if (t.find(milhar) != posOutro) {
      // "1.234.56": thousands and decimals parted by the same character.
      return falha(separadorDecimal == ',' ? "Use a vírgula antes dos centavos: 1.234,56."
                                           : "Use o ponto antes dos centavos: 1,234.56.");
    }
    std::string comDecimal(t);
    comDecimal[posOutro] = separadorDecimal;
    return leNumero(comDecimal, separadorDecimal, regraValor);
  }
  return leNumero(t, separadorDecimal, regraValor);
}

} // namespace

TLeituraValor leValorMonetario(std::string_view texto, char separadorDecimal) {
  const std::string_view t = semMoeda(apara(texto));
  if (!t.empty() && t.front() == '-') {
    // Said plainly when what follows the minus is an amount ("-100", "-R$ 100"); otherwise the character is the fault.
    const std::string_view resto = semMoeda(apara(t.substr(1)));
    const bool montante = !resto.empty() && resto.front() != '-' && leSemSinal(resto, separadorDecimal).valor;
    return {std::nullopt, montante ? "O valor não pode ser negativo." : regraValor.erroCaractere};
  }
  TNumeroLido lido = leSemSinal(t, separadorDecimal);
  return {lido.valor, std::move(lido.erro)};
}

TLeituraPercentual lePercentual(std::string_view texto, char separadorDecimal) {
  TNumeroLido lido = leNumero(texto, separadorDecimal, regraPercentual);
  if (lido.valor && *lido.valor > 100 * umPorCento) {
    return {std::nullopt, erroFaixaPercentual};
  }
  return {lido.valor, std::move(lido.erro)};
}

std::string formataValorAgrupado(TCentavos valor, char separadorDecimal) {
  return formataFixo(valor, casasValor, separadorDecimal, true);
}

std::string formataValorCopia(TCentavos valor, char separadorDecimal) {
  return formataFixo(valor, casasValor, separadorDecimal, false);
}

std::string formataPercentual(TPercentual valor, char separadorDecimal) {
  std::string texto = formataFixo(valor, casasPercentual, separadorDecimal, false);
  // Trailing zeros go, down to two decimals: 18,00 and 20,50, but 0,0001.
  for (int casa = casasPercentual; casa > casasValor && texto.back() == '0'; --casa) {
    texto.pop_back();
  }
  return texto;
}
