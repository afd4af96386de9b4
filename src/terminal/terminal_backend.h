// The backend that runs the editor in a real terminal (ncursesw).
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"
#include "terminal/input_decoder.h"

// Sets up the terminal (or finds it unusable, in which case the mouse driver
// answers "not installed") and restores it on every way out.
std::unique_ptr<platform::Backend> makeTerminalBackend();

// After makeTerminalBackend found no mouse: the cause and its remedy, in one
// line; empty when it found one.
std::string noMouseHint();

namespace terminal {

// The key sequences of the terminfo entry set up last (setupterm, newterm),
// for the decoder.  `utf8`: the terminal sends UTF-8, not 8-bit meta.
DecoderConfig configFromTerminfo(bool utf8);

}  // namespace terminal
