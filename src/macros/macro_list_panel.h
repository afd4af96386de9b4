// The macro list panel on the main screen (rows 14 to 22), also a macro picker.
#pragma once

#include <cstdint>

struct MacroListPanel {
  std::int16_t firstVisibleMacro;     // list position shown in slot 0; a multiple of 3
  std::uint8_t hoverValid;            // the pointer is over a slot that shows a macro
  std::uint8_t currentMacroReserved;  // currentMacro is one of the first four
};

extern MacroListPanel macroListPanel;

// Frame, entries and the status line.
void paintMacroListPanel();
void refreshMacroList();
// One poll of the pointer over the panel; in picker mode the results are
// currentMacro and hoverValid, and the caller decides on the click.
void trackMacroListPanel(bool picker);
