// The 27 federative units in the fixed order of the state lists, and their IBGE codes.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

inline constexpr std::size_t quantidadeUFs = 27;

// Entry i of cUFs is the code of entry i of UFs; the order is also the order of the state lists.
extern const std::array<std::string_view, quantidadeUFs> UFs;
extern const std::array<std::int32_t, quantidadeUFs> cUFs;

// Code of the abbreviation after trimming (chars <= U+0020 at both ends), case-sensitive; 0 for no state.
std::int32_t ufToCuf(std::string_view pUF);

// First decimal digit of a state code: the IBGE region (1 North ... 5 Center-West).
int digitoRegiao(std::int32_t cUF);
