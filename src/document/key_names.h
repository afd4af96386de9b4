// Which key codes a key sequence may hold, and how each one looks on the
// screen: a printable character as itself, every other key by its name.
#pragma once

#include "document/document.h"

// The image of a code (its character, or its name), or nullptr when the code
// has none and so may not enter a sequence.
const char* keyImage(KeyCode code);
