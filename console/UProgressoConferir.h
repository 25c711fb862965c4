// The progress of a run on a terminal: notes done of the total, notes per second and the time left. Shown only once
// the run has taken a second, redrawn at most four times a second on one line, and cleared before other text.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "UConferencia.h"

// "1.234 de 20.000 notas · 850 notas/s · faltam 21 s".
std::string textoProgresso(const nfe::TProgresso& progresso);

class TIndicadorProgresso {
public:
  // escreve puts text on the terminal as it is (no line break is added).
  explicit TIndicadorProgresso(std::function<void(std::string_view)> escreve);
  void atualiza(const nfe::TProgresso& progresso);
  // Clears the line when something is shown; the next update draws it again.
  void limpa();

private:
  std::function<void(std::string_view)> escreve_;
  std::size_t largura_ = 0; // code points on the line now; 0 when nothing is shown
  std::chrono::steady_clock::duration ultimo_{};
  bool desenhado_ = false;
};
