// The "Define Macro" window: types, replaces, inserts and deletes the keys of
// a macro or an option.
#pragma once

#include "model/document.h"

void editKeySequence(KeySequence& keys);
