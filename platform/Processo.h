// Ending the program at once with exit code 0 after the normal clean-up, showing nothing further.
#pragma once

#include <functional>

[[noreturn]] void encerraPrograma();
// Tests: call this instead (it must not return, e.g. it throws); an empty function restores the real end.
void defineEncerramento(std::function<void()> encerramento);
