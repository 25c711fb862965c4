// conferirDifal as a program: the real terminal, the command line, Ctrl+C and the dated rates beside the executable,
// around one run (UExecucaoConferir.h). app/conferirDifal.cpp only calls it.
#pragma once

#include <string>

#include "UVigencias.h"

int conferirDifal(int argc, char* argv[]);

// The dated rates of TabVigenciaUFDest.db beside the executable; when it cannot be read, an empty table and, in aviso,
// why and that the rates go unchecked.
nfe::TTabelaVigencias vigenciasDaPastaDoPrograma(std::string& aviso);
