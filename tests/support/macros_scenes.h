// Shared steps and geometry of the macro editor scenarios.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/document.h"
#include "editors/editor_state.h"
#include "platform/platform.h"
#include "support/scenario.h"

namespace macros_test {

// Colour palette attributes the macro editor draws with.
constexpr std::uint8_t kPanel = 0x0A, kListItem = 0x1A, kCommandBox = 0x0C, kTitleAttr = 0x0B;
constexpr std::uint8_t kKeyChar = 0x1F, kKeyName = 0x1C, kMacroWindow = 0x0E;
constexpr std::uint8_t kInvert = 0x77;

// A cell off every panel and pop-up, where the main loop highlights nothing.
constexpr int kRestColumn = 47, kRestRow = 23;

// Every command pop-up of an entry has its top at row 17 (the row below the
// clicked entry, at most 17): Modify, Rename and Erase on rows 18 to 20.
constexpr int kModifyRow = 18, kRenameRow = 19, kEraseRow = 20;

inline int slotColumn(int slot) {
  return 2 + 11 * (slot / 3);
}
inline int slotRow(int slot) {
  return 16 + 2 * (slot % 3);
}
inline std::string slotText(const Scenario& ed, int slot) {
  return ed.textAt(slotColumn(slot), slotRow(slot), 10);
}
inline std::string padded(const std::string& text, int width = 10) {
  return text + std::string(static_cast<std::size_t>(width) - text.size(), ' ');
}

inline std::vector<std::uint8_t> screenBytes() {
  std::vector<std::uint8_t> bytes;
  for (auto& row : platform::machine.video.cells)
    for (auto& cell : row) {
      bytes.push_back(cell.ch);
      bytes.push_back(cell.attr);
    }
  return bytes;
}

// Adds a macro through the Add New Macro pop-up.
inline void addMacro(Scenario& ed, const std::string& title) {
  ed.clickAt(20, 14).clickAt(26, 16).type(title).key(keys::Enter);
}

// Opens the command pop-up of the macro in slot `slot` and clicks an item.
inline void command(Scenario& ed, int slot, int itemRow) {
  ed.clickAt(slotColumn(slot) + 1, slotRow(slot)).clickAt(slotColumn(slot) + 9, itemRow);
}

// The titles the panel's slots show, from slot 0 up to the first blank one.
inline std::vector<std::string> shownMacroTitles(const Scenario& ed) {
  std::vector<std::string> titles;
  for (int slot = 0; slot < 12; ++slot) {
    std::string title = slotText(ed, slot);
    title.erase(title.find_last_not_of(' ') + 1);
    if (title.empty()) break;
    titles.push_back(title);
  }
  return titles;
}

}  // namespace macros_test
