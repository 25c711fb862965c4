// How a cell of the items table shows its mark: a sign drawn beside the text (so that colour is never the only
// cue), and the colours behind and of the text. Empty variants leave the view's own.
#pragma once

#include <QVariant>

#include "TModeloItens.h"

QVariant iconeMarca(TMarcaCelula marca);
QVariant fundoMarca(TMarcaCelula marca);
QVariant textoMarca(TMarcaCelula marca);
