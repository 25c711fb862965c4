// The toolkit's own texts (context menus, standard buttons) in Brazilian Portuguese, like the rest of the window.
#pragma once

// Installs Qt's Brazilian Portuguese translations, kept inside the program; false when they could not be loaded.
bool carregaTraducoesQt();
