// The window's fonts. The layout is measured in Tahoma, which Debian keeps outside fontconfig's search path.
#pragma once

// Loads Tahoma regular and bold once per process; later calls do nothing. A missing file leaves Qt's substitute.
void carregaFontes();
