// The macro list panel on the main screen (rows 14 to 22), also a macro picker.
#pragma once

#include <cstdint>

#include "ui/list_panel.h"

struct MacroListPanel {
  std::int16_t firstVisibleMacro = 0;  // list position shown in slot 0; a multiple of 3
  std::int16_t hovered = kNoEntry;     // list position of the macro lit in this poll
  bool currentMacroReserved = false;   // currentMacro is one of the first four
};

// Frame, entries and the status line.
void paintMacroListPanel();
void refreshMacroList();
// One poll of the pointer over the panel; in picker mode the result is
// `hovered`, and the caller decides on the click.
void trackMacroListPanel(bool picker);
