// Properties over many random amounts (fixed seed): the cent rounding and the text agree, a shown text
// reads back as the value it shows, and the exact reading path agrees with the library's reading.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "Separador.h"
#include "UTextoValor.h"

namespace {

constexpr int rodadas = 200000;

std::string textoDeCentavos(long long centavos, char separador) {
  std::string texto = centavos < 0 ? "-" : "";
  const long long absoluto = centavos < 0 ? -centavos : centavos;
  std::string decimais = std::to_string(absoluto % 100);
  if (decimais.size() < 2) {
    decimais.insert(0, "0");
  }
  return texto + std::to_string(absoluto / 100) + separador + decimais;
}

// Amounts below one million, a good share of them exact half cents (n + k/8) or whole cents.
double valorAleatorio(std::mt19937_64& gerador) {
  std::uniform_real_distribution<double> uniforme(-1e6, 1e6);
  switch (gerador() % 4) {
  case 0:
    return std::trunc(uniforme(gerador)) + static_cast<double>(gerador() % 8) / 8.0;
  case 1:
    return static_cast<double>(static_cast<long long>(gerador() % 200000000) - 100000000) / 100.0;
  case 2:
    return uniforme(gerador) / 1000.0;
  default:
    return uniforme(gerador);
  }
}

// The text as digits and a power of ten, without the point ("-12.5e3" becomes "-125e2"), so that strtold reads it
// whatever the C locale's separator (these tests run under pt_BR).
std::string semPonto(const std::string& texto) {
  const auto e = texto.find_first_of("eE");
  std::string mantissa = texto.substr(0, e);
  long long expoente = e == std::string::npos ? 0 : std::stoll(texto.substr(e + 1));
  if (const auto ponto = mantissa.find('.'); ponto != std::string::npos) {
    expoente -= static_cast<long long>(mantissa.size() - ponto - 1);
    mantissa.erase(ponto, 1);
  }
  return mantissa + "e" + std::to_string(expoente);
}

// Reference readings of a text written with a point. Extended precision through strtold, not from_chars: MinGW's
// from_chars reads long double to double precision only.
double lidoEmDouble(const std::string& texto) {
  double valor = 0;
  const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), valor);
  EXPECT_EQ(r.ec, std::errc()) << texto;
  return valor;
}

long double lidoEmEstendido(const std::string& texto) {
  const std::string digitos = semPonto(texto);
  char* fim = nullptr;
  const long double valor = std::strtold(digitos.c_str(), &fim);
  EXPECT_EQ(fim, digitos.c_str() + digitos.size()) << texto;
  return valor;
}

} // namespace

class PropriedadesValor : public testing::TestWithParam<char> {};

TEST_P(PropriedadesValor, centavosArredondadosMostramOInteiroDeCentavos) {
  const char s = GetParam();
  std::mt19937_64 gerador(20160101);
  for (int i = 0; i < rodadas; ++i) {
    const double valor = valorAleatorio(gerador);
    const long double arredondado = arredondaCentavos(valor);
    const long long centavos = std::llround(arredondado * 100.0L);
    ASSERT_EQ(formataValor(arredondado, s), textoDeCentavos(centavos, s)) << valor;
    // The nearest cent, an exact half going to the even cent.
    const long double distancia = std::fabs(static_cast<long double>(centavos) - static_cast<long double>(valor) * 100);
    ASSERT_LE(distancia, 0.5L) << valor;
    if (distancia == 0.5L) {
      ASSERT_EQ(centavos % 2, 0) << valor;
    }
  }
}

TEST_P(PropriedadesValor, textoLidoDeVoltaEhOValorMostrado) {
  const char s = GetParam();
  std::mt19937_64 gerador(20170101);
  for (int i = 0; i < rodadas; ++i) {
    double valor = valorAleatorio(gerador);
    const bool qualquerDouble = i % 4 == 0;
    if (qualquerDouble) {
      const std::uint64_t bits = gerador();
      std::memcpy(&valor, &bits, sizeof valor);
      if (!std::isfinite(valor)) {
        continue;
      }
    }
    const std::string texto = formataValor(valor, s);
    double lido = 0;
    ASSERT_NO_THROW(lido = converteValor(texto, s)) << texto;
    // Read in extended precision, then rounded to double, as the conversion rule says.
    const std::string comPonto = s == ',' ? comSeparador(texto, '.') : texto;
    ASSERT_EQ(lido, static_cast<double>(lidoEmEstendido(comPonto))) << texto;
    if (!qualquerDouble) {
      // Two decimals and eight digits lie too far from a double midpoint for the two roundings to differ.
      ASSERT_EQ(lido, lidoEmDouble(comPonto)) << texto;
      ASSERT_LE(std::fabs(lido - valor), 0.005 + 1e-9) << valor << " shown as " << texto;
    }
    // The sign and the separator change nothing else.
    const std::string oposto = formataValor(-valor, s);
    if (texto == comSeparador("0,00", s)) {
      ASSERT_EQ(oposto, texto);
    } else if (valor > 0) {
      ASSERT_EQ(oposto, "-" + texto);
    }
    ASSERT_EQ(formataValor(valor, s == ',' ? '.' : ','), comSeparador(texto, '.'));
  }
}

TEST_P(PropriedadesValor, leituraExataConcordaComABiblioteca) {
  const char s = GetParam();
  std::mt19937_64 gerador(20180101);
  const auto digitos = [&](int quantos) {
    std::string texto;
    for (int i = 0; i < quantos; ++i) {
      texto += static_cast<char>('0' + gerador() % 10);
    }
    return texto;
  };
  for (int i = 0; i < rodadas; ++i) {
    // [-]D+[sD*][e[-]D+], with few or many digits and small or large exponents.
    const bool negativo = gerador() % 2;
    std::string numero = digitos(1 + static_cast<int>(gerador() % (gerador() % 2 ? 8 : 30)));
    std::string decimais = gerador() % 2 ? digitos(static_cast<int>(gerador() % 12)) : "";
    std::string expoente;
    if (gerador() % 2) {
      const long e = static_cast<long>(gerador() % 701) - 350;
      expoente = "e" + std::to_string(gerador() % 2 ? e : e % 30);
    }
    const std::string texto = (negativo ? "-" : "") + numero + (decimais.empty() ? "" : s + decimais) + expoente;
    const std::string paraBiblioteca = numero + (decimais.empty() ? "" : "." + decimais) + expoente;
    const long double referencia = lidoEmEstendido(paraBiblioteca);
    ASSERT_FALSE(HasFailure()) << paraBiblioteca;
    const double esperado = static_cast<double>(negativo ? -referencia : referencia);
    if (std::isinf(esperado)) {
      ASSERT_THROW(converteValor(texto, s), EConvertError) << texto;
    } else {
      ASSERT_EQ(converteValor(texto, s), esperado) << texto;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Separadores, PropriedadesValor, testing::Values(',', '.'), nomeSeparador);
