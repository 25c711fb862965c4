// The local clock, behind one seam that tests can set.
#pragma once

#include <QDateTime>
#include <functional>

QDateTime agoraLocal();
// Tests: the clock answers with this function from now on; an empty function restores the real clock.
void defineRelogio(std::function<QDateTime()> relogio);
