// What a console program needs of its terminal: the command line in UTF-8, the standard output and error written in
// UTF-8 whatever the console's code page, whether they are a terminal, and Ctrl+C as a request to stop.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class TFluxoPadrao { saida, erro };

// The arguments after the program's name. Windows: from the wide command line (the ANSI argv loses every name outside
// the code page), in UTF-8. Linux: the bytes as given.
std::vector<std::string> argumentosPrograma(int argc, char* argv[]);
// The path an argument names.
std::filesystem::path caminhoDeArgumento(const std::string& argumento);

bool fluxoEhTerminal(TFluxoPadrao fluxo);
// Writes the UTF-8 text whole. A Windows console gets it as UTF-16, so it shows right whatever the console's code page,
// which stays as it was (a changed code page would outlast the program in that console); elsewhere the bytes go as they
// are. False when it could not be written (a closed pipe, a full disk).
bool escreveFluxo(TFluxoPadrao fluxo, std::string_view texto);

// From now on Ctrl+C (and on Linux SIGTERM and SIGHUP, on Windows Ctrl+Break) sets pedido instead of ending the
// program, which then stops on its own; a second one ends it at once.
void interrupcaoPedeParada(std::atomic<bool>& pedido);
