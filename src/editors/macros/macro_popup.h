// The macro pop-up: "Add New Macro" from the panel's title, and Modify,
// Rename and Erase for the macro of a clicked entry.
#pragma once

#include "editors/record_popup.h"

// The command form opens this many columns into the slot clicked in the
// macro list panel, which stays lit meanwhile.
constexpr int kCommandPopupColumnInSlot = 6;

// (x, y) is the box's top-left cell.  Sets the change flag when the document
// changed.
void openMacroPopup(int x, int y, RecordPopupForm form);
