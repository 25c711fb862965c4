// Linux: nothing to install; Qt delivers QEvent::LocaleChange itself when the desktop announces a change, which
// Linux desktops rarely do.
#include "AvisoRegional.h"

void instalaAvisoMudancaRegional() {}
