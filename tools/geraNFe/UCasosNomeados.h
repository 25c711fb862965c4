// The project's fixture set: the named cases the checker's tests and examples use, each rule with a note that passes
// it and one that breaks it. `geraNFe casos PASTA` writes them.
#pragma once

#include <vector>

#include "UCasoNFe.h"

namespace gerador {

const std::vector<TCaso>& casosNomeados();

} // namespace gerador
