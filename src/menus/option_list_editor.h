// The option list editor ("Modify Menu Entry"): `currentMenu` drawn as the
// driver shows it, with the way to the menu pop-up and the option commands.
#pragma once

#include <cstdint>

#include "model/document.h"
#include "model/menu_box_line.h"
#include "ui/screen.h"

constexpr int kMaxMenuBoxRows = kMaxOptions + 5;

// The editor opens this many columns into the slot clicked in the menu list
// panel, and a row below it; the slot stays lit meanwhile.
constexpr int kEditorColumnInSlot = 5;

struct OptionListEditor {
  std::int16_t top;            // row of the box's top border
  std::int16_t slotHighlight;  // cells of the panel slot shown inverted: 10, or 5
  std::int16_t savedWidth, savedHeight;
  Cell saved[kMaxBoxLine * kMaxMenuBoxRows];  // the screen under the box
};

// The editor for `currentMenu`, anchored at (x, y): the box's left column is
// x, its top y unless it must move up to fit.
void editMenuOptions(int x, int y);
// Brings the menu's width up to date, places the box, saves the screen under
// it (into `editor.optionListEditor.saved`, which the editor restores on closing)
// and draws it.
void drawMenuBox(int x, int y);
