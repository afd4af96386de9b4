// The option list editor ("Modify Menu Entry"): `currentMenu` drawn as the
// driver shows it, with the way to the menu pop-up and the option commands.
#pragma once

#include <cstdint>

#include "document/document.h"
#include "document/menu_box_line.h"
#include "editors/editor_state.h"
#include "ui/screen.h"

// The editor opens this many columns into the slot clicked in the menu list
// panel, and a row below it; the slot stays lit meanwhile.
constexpr int kEditorColumnInSlot = 5;

// The editor for `currentMenu`, anchored at (x, y): the box's left column is
// x, its top y unless it must move up to fit.
void editMenuOptions(int x, int y);
