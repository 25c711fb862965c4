/*
 * Turns hand-typed text into a checked date or a Portuguese reason for refusing it. leData trims
 * the text, admits digits and slashes only, and cuts it into day, month and year, by position when
 * there is no slash. confere then checks the lengths, converts the parts and tests them against
 * the calendar. Refusals go through falha, which leaves the date empty; a success carries an empty
 * message.
 */
#include "ULeituraData.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "UTextoValor.h"

namespace {

constexpr const char* erroIncompleta = "Data incompleta: use dd/mm/aaaa.";
constexpr const char* erroFormato = "Use a data como dd/mm/aaaa.";

// Both ends are accepted. The refusal text in confere spells out the same two years, so they must
// change together.
constexpr int primeiroAno = 2000;
constexpr int ultimoAno = 2099;

TLeituraData falha(std::string erro) {
  return {std::nullopt, std::move(erro)};
}

// Empty text passes too: for "1/2/" the empty year gets through here and confere reports it as
// incomplete.
bool soAlgarismos(std::string_view texto) {
  return std::ranges::all_of(texto, [](char c) { return c >= '0' && c <= '9'; });
}

// At most four digits, so no overflow.
int numeroDe(std::string_view algarismos) {
  int n = 0;
  for (const char c : algarismos) {
    n = n * 10 + (c - '0');
  }
  return n;
}

// Needs mes from 1 to 12, because mes - 1 indexes the table; confere tests the month first.
int diasDoMes(int mes, int ano) {
  constexpr std::array<int, 12> dias{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bissexto = (ano % 4 == 0 && ano % 100 != 0) || ano % 400 == 0;
  return mes == 2 && bissexto ? 29 : dias[static_cast<std::size_t>(mes - 1)];
}

std::string doisAlgarismos(int n) {
  return std::string(1, static_cast<char>('0' + n / 10)) + static_cast<char>('0' + n % 10);
}

// The three parts, each digits only, checked as a calendar date.
TLeituraData confere(std::string_view dia, std::string_view mes, std::string_view ano) {
  if (dia.empty() || mes.empty() || ano.empty()) {
    return falha(erroIncompleta);
  }
  // Checking lengths before converting keeps numeroDe within its four digits.
  if (dia.size() > 2 || mes.size() > 2) {
    return falha(erroFormato);
  }
  if (ano.size() != 4) {
    // 10/05/15: the century is never guessed.
    return falha(ano.size() < 4 ? "Use o ano com quatro algarismos: dd/mm/aaaa." : erroFormato);
  }
  const TDataDigitada data{numeroDe(ano), numeroDe(mes), numeroDe(dia)};
  if (data.mes < 1 || data.mes > 12) {
    return falha("Mês " + std::to_string(data.mes) + " não existe.");
  }
  if (data.dia < 1 || data.dia > 31) {
    return falha("Dia " + std::to_string(data.dia) + " não existe.");
  }
  if (data.ano < primeiroAno || data.ano > ultimoAno) {
    return falha("O ano vai de 2000 a 2099.");
  }
  // 31/04/2026 passes the 1 to 31 test and is caught here.
  if (data.dia > diasDoMes(data.mes, data.ano)) {
    return falha("Não existe o dia " + doisAlgarismos(data.dia) + "/" + doisAlgarismos(data.mes) + "/" +
                 std::to_string(data.ano) + ".");
  }
  return {data, ""};
}

} // namespace

TLeituraData leData(std::string_view texto) {
  const std::string_view t = apara(texto);
  if (t.empty()) {
    return falha("Informe a data.");
  }
  if (!std::ranges::all_of(t, [](char c) { return (c >= '0' && c <= '9') || c == '/'; })) {
    return falha("Use só algarismos e a barra: dd/mm/aaaa.");
  }
  const std::size_t barra1 = t.find('/');
  if (barra1 == std::string_view::npos) {
    // ddmmaaaa, or fewer digits still being typed.
    if (t.size() < 8) {
      return falha(erroIncompleta);
    }
    if (t.size() > 8) {
      return falha(erroFormato);
    }
    // "01022026" is cut into "01", "02" and "2026".
    return confere(t.substr(0, 2), t.substr(2, 2), t.substr(4));
  }
  const std::size_t barra2 = t.find('/', barra1 + 1);
  if (barra2 == std::string_view::npos) {
    return falha(erroIncompleta);
  }
  const std::string_view ano = t.substr(barra2 + 1);
  if (!soAlgarismos(ano)) {
    return falha(erroFormato); // a third slash
  }
  return confere(t.substr(0, barra1), t.substr(barra1 + 1, barra2 - barra1 - 1), ano);
}
