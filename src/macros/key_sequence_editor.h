// The "Define Macro" window: types, replaces, inserts and deletes the keys of
// a macro or an option.
#pragma once

#include <cstdint>

#include "model/document.h"

void editKeySequence(KeyCode*& keys, std::int16_t& keyCapacity, std::int16_t& keyCount);
