// Opens a web address in the user's browser; the outcome is ignored.
#pragma once

#include <QString>
#include <functional>

void abreEndereco(const QString& endereco);
// Tests: receive the address instead of opening it; an empty function restores the real browser.
void defineAberturaDeEndereco(std::function<void(const QString&)> abertura);
