// Shared steps and geometry of the menu editor scenarios.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "document/document.h"
#include "platform/platform.h"
#include "support/saving_scenes.h"
#include "support/scenario.h"

namespace menus_test {

// Colour palette attributes the menu editor draws with.
constexpr std::uint8_t kPanel = 0x0A, kListItem = 0x1A, kCommandBox = 0x0C, kDialog = 0x0D;
constexpr std::uint8_t kStatus = 0x5A;
constexpr std::uint8_t kInvert = 0x77;

// A cell off every panel and pop-up, where the main loop highlights nothing.
constexpr int kRestColumn = 47, kRestRow = 23;

using Screen = std::vector<std::pair<std::uint8_t, std::uint8_t>>;

inline Screen snapshot() {
  Screen cells;
  for (auto& row : platform::machine.video.cells)
    for (auto& cell : row) cells.emplace_back(cell.ch, cell.attr);
  return cells;
}

// The cells (column, row) where two screens differ.
inline std::vector<std::pair<int, int>> differences(const Screen& a, const Screen& b) {
  std::vector<std::pair<int, int>> cells;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) cells.emplace_back(static_cast<int>(i % 80), static_cast<int>(i / 80));
  return cells;
}

inline std::string repeat(char c, int n) {
  return std::string(static_cast<std::size_t>(n), c);
}

// The frame line of a box: left end, n fills, right end.
inline std::string frame(char left, char fill, int n, char right) {
  return std::string(1, left) + repeat(fill, n) + std::string(1, right);
}

// The text of the menu list panel's slot `slot` (0 to 11, by columns of three).
inline std::string menuSlotText(const Scenario& ed, int slot) {
  return ed.textAt(2 + 11 * (slot / 3), 6 + 2 * (slot % 3), 10);
}

// The titles the menu panel's slots show, from slot 0 up to the first blank one.
inline std::vector<std::string> shownMenuTitles(const Scenario& ed) {
  std::vector<std::string> titles;
  for (int slot = 0; slot < 12; ++slot) {
    std::string title = menuSlotText(ed, slot);
    title.erase(title.find_last_not_of(' ') + 1);
    if (title.empty()) break;
    titles.push_back(title);
  }
  return titles;
}

// The menus' records in the text file a save writes, for a document that
// keeps the four default macros: what follows the last of them.
inline std::string savedMenuRecords(Scenario& ed) {
  const std::string text = saveThroughFileMenu(ed).text;
  const std::string lastMacro = "\n\r T :Right\t 1 \n\r S\xB3S";
  std::size_t at = text.find(lastMacro);
  return at == std::string::npos ? "(no default macros in: " + text + ")"
                                 : text.substr(at + lastMacro.size());
}

inline void addMenu(Scenario& ed, const std::string& title) {
  ed.clickAt(20, 4).click().type(title).key(keys::Enter);
}

inline void addMenus(Scenario& ed, int count, const std::string& prefix = "Menu") {
  for (int i = 1; i <= count; ++i) addMenu(ed, prefix + std::to_string(i));
}

// Gives the menu the options, straight in the document (for setting up).
inline void giveOptions(PopupMenu* menu, const std::vector<std::string>& titles) {
  for (const std::string& title : titles) {
    MenuOption* option = insertOption(menu, nullptr, true);
    std::strncpy(option->title, title.c_str(), kMaxTitle);
  }
}

inline std::vector<std::string> optionTitles(const PopupMenu* menu) {
  std::vector<std::string> titles;
  for (const auto& option : menu->options) titles.emplace_back(option->title);
  return titles;
}

// The option titles an option list editor shows: its lines from the first
// option's row `firstRow` down to its bottom border, from the box's left
// border at column `x` through its `width` title cells (a pop-up opened from
// a line covers the box's last blank and its right border), without the
// blanks around each title; the blank line of a menu without options is no
// title.
inline std::vector<std::string> shownOptionTitles(const Scenario& ed, int x, int firstRow,
                                                  int width) {
  std::vector<std::string> titles;
  for (int row = firstRow; row < 25 && ed.charAt(x, row) == 0xBA; ++row) {
    std::string line = ed.textAt(x + 1, row, width + 1);
    std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) break;
    titles.push_back(line.substr(first, line.find_last_not_of(' ') + 1 - first));
  }
  return titles;
}

// Where the option list editor of the menu in panel slot `slot` stands.
struct EditorBox {
  int slotColumn, slotRow;  // the panel slot
  int x, y;                 // the anchor
  int top, width, options;

  EditorBox(int slot, const PopupMenu* menu) {
    slotColumn = 2 + 11 * (slot / 3);
    slotRow = 6 + 2 * (slot % 3);
    x = slotColumn + 5;
    y = slotRow + 1;
    options = menu->optionCount();
    width = static_cast<int>(std::strlen(menu->title));
    for (const std::string& title : optionTitles(menu))
      width = std::max(width, static_cast<int>(title.size()));
    top = y + options + 4 > 24 ? 20 - options : y;
  }
  int titleRow() const { return top + 1; }
  int optionRow(int index) const { return top + 3 + index; }
  int popupX() const { return x + width + 2; }  // menu pop-up and option command box column
};

// The option command box's top row when opened from an option line.
inline int commandBoxTop(int lineRow, bool full) {
  int y = lineRow + 1;
  if (!full && y + 4 > 24) y = 20;
  if (full && y + 7 > 23) y = 16;
  return y;
}

}  // namespace menus_test
