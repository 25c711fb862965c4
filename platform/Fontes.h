// The window's fonts. The layout is measured in Tahoma (and Arial for the maker's name). Windows has both; Debian
// keeps its Tahoma outside fontconfig's search path, so Linux loads it for the process.
#pragma once

// Loads what the system lacks once per process; later calls do nothing. A missing file leaves Qt's substitute.
void carregaFontes();
