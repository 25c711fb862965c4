// The fictional people and companies of the generated notes: one shop per emitting state, and consumers drawn from
// a seed, with valid CNPJ and CPF check digits and addresses in the right state.
#pragma once

#include <cstdint>
#include <string_view>

#include "UNotaGerada.h"

namespace gerador {

// The recipient's name in a note of the SEFAZ's test environment (tpAmb 2), as the layout requires there.
inline constexpr std::string_view nomeHomologacao = "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL";

TParte emitenteDaUF(std::string_view uf);
TParte consumidor(std::uint64_t semente, std::string_view uf);
// Where the goods go when it is not the recipient's address: a relative's house in another state.
TParte localEntrega(std::uint64_t semente, std::string_view uf);

} // namespace gerador
