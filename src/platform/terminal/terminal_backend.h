// The backend that runs the editor in a real terminal (ncursesw).
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

// Sets up the terminal (or finds it unusable, in which case the mouse driver
// answers "not installed") and restores it on every way out.
std::unique_ptr<platform::Backend> makeTerminalBackend();

// After makeTerminalBackend found no mouse: the cause and its remedy, in one
// line; empty when it found one.
std::string noMouseHint();
