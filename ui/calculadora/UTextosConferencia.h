// The lines the checker's window says about a run: under way, ended, cancelled, and how many rows the list shows.
#pragma once

#include <QString>
#include <cstddef>

#include "UConferenciaEmAndamento.h"

namespace nfe {
class TResumoConferencia;
}

// "1.234 de 5.000 notas · 850 notas/s · faltam 5 s"; "Contando as notas…" until the inputs are counted.
QString textoAndamento(const TAndamento& andamento);
// "Conferência concluída: 120 notas conferidas: 3 com rejeição, …; 4 eventos; 1 entrada ilegível."
QString textoConclusao(const nfe::TResumoConferencia& resumo);
// "Conferência cancelada: N de M notas conferidas."
QString textoCancelamento(const TAndamento& andamento);
// "12 entradas", or "3 de 12 entradas" under a filter; "" for an empty list.
QString textoLinhasMostradas(std::size_t mostradas, std::size_t todas);
