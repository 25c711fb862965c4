// Finding a running instance by the title of a top-level window, and the guard against two starts at once.
#pragma once

#include <QString>

// True when a top-level window whose title equals titulo exists; it is then asked to come to the foreground.
bool trazJanelaParaFrente(const QString& titulo);
// Takes the per-desktop guard named after titulo for the life of the process; false when another process holds it,
// and false too when no guard can be had (the start then stops rather than risk a second window).
bool obtemTravaInstancia(const QString& titulo);
