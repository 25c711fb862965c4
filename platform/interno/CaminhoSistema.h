// The running executable's path as the system gives it (private to platform/; one .cpp per OS).
#pragma once

#include <QString>

QString caminhoExecutavelDoSistema();
