// The rates in force as the generator's named cases state them, a row per case's day: the cases' own figures (that
// they are the project's dated rates is the generator's test).
#pragma once

#include <string>
#include <vector>

#include "UCasosNomeados.h"
#include "UVigencias.h"

namespace testeNfe {

inline nfe::TData dataDe(const std::string& dh) {
  return {std::stoi(dh.substr(0, 4)), std::stoi(dh.substr(5, 2)), std::stoi(dh.substr(8, 2))};
}

inline const nfe::TTabelaVigencias& vigenciasDosCasos() {
  static const nfe::TTabelaVigencias tabela = [] {
    std::vector<nfe::TVigencia> linhas;
    for (const gerador::TCaso& c : gerador::casosNomeados()) {
      nfe::TVigencia v;
      v.uf = c.ufEntrega.empty() ? c.ufDestinatario : c.ufEntrega;
      v.inicio = dataDe(c.dhEmi);
      v.fim = v.inicio;
      v.interna = c.pICMSUFDest;
      v.fcp = c.pFCPUFDest;
      v.lei = "caso " + c.nome;
      v.confianca = "alta";
      linhas.push_back(v);
    }
    return nfe::TTabelaVigencias(std::move(linhas));
  }();
  return tabela;
}

} // namespace testeNfe
