#include "Fontes.h"

// Tahoma and Arial are Windows' own fonts: nothing to load.
void carregaFontes() {}
