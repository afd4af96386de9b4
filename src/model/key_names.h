// Which key codes a key sequence may hold, and how each one looks on the
// screen: a printable character as itself, every other key by its name.
#pragma once

#include "model/document.h"

constexpr int kKeyNameCount = 151;

// The index of a code in the name table: 1..31 themselves, 127 at 32, the
// extended codes -15..-132 at 33..150; every other code at 0 (no name).
int keyNameIndex(KeyCode code);

// The name table itself, entry 0 and the unused scan codes empty.
const char* keyName(int index);

// The image of a code (its character, or its name), or nullptr when the code
// has none and so may not enter a sequence.
const char* keyImage(KeyCode code);
