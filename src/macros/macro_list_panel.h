// The macro list panel on the main screen (rows 14 to 22), also a macro picker.
#pragma once

#include <cstdint>

struct MacroListPanel {
  std::int16_t firstVisibleMacro;
  std::uint8_t hoverValid;
  std::uint8_t currentMacroReserved;
};

extern MacroListPanel macroListPanel;

// Frame, entries and the status line.
void paintMacroListPanel();
void refreshMacroList();
void trackMacroListPanel(bool picker);
