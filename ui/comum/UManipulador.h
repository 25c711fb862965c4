// The edge of every event handler: an error that escapes the handler goes to the application's error box,
// and no exception crosses a Qt frame.
#pragma once

#include <functional>

// True when the handler ran to its end; false when its error was shown.
bool executaManipulador(const std::function<void()>& manipulador);
