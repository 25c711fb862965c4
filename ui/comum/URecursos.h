// The pictures built into the windows library: registered once by whichever window comes first, and the programs'
// icon read from them.
#pragma once

#include <QIcon>

// Resources of a static library are registered by hand; calling it again does nothing.
void registraRecursos();
// The icon in its four sizes, read as PNG only: a picture whose format is guessed is first offered to every picture
// plug-in, which loads them all.
QIcon iconeDoPrograma();
