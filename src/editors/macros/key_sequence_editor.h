// The "Define Macro" window: types, replaces, inserts and deletes the keys of
// a macro or an option.
#pragma once

#include "document/document.h"
#include "editors/editor_state.h"

void editKeySequence(KeySequence& keys);
