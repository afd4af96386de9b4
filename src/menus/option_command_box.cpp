/*
 * Runs the modal box of commands on one option: add, modify, rename and erase, or Add alone in the
 * short form. `editOptionCommands` polls the mouse until a right click, or until `runItem` reports
 * that the box is to close. The commands act on `menuData.currentMenu` and
 * `menuData.currentOption`, and signal a change through `shell.changeFlag`, which has to be clear
 * on entry because `runItem` closes the box whenever it finds it set.
 */
#include "menus/option_command_box.h"

#include <algorithm>
#include <cstring>

#include "menus/option_data_box.h"
#include "model/document.h"
#include "shell/shell.h"
#include "ui/fields.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/status.h"

namespace {

constexpr const char* kFirstOptionBox[] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA  Add   \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
};
constexpr const char* kFullBox[] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA Add \x18  \xBA",
    "\xBA Add \x19  \xBA",
    "\xBA Modify \xBA",
    "\xBA Rename \xBA",
    "\xBA Erase  \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
};
constexpr int kBoxWidth = 10, kFirstOptionRows = 3, kFullRows = 7;
constexpr int kItemHighlight = 6, kModifyMark = 4;

// The order is fixed twice: the values index `kItemStatus`, and those from AddAbove on follow the
// rows of `kFullBox`.
enum class Item { Add, AddAbove, AddAfter, Modify, Rename, Erase };

constexpr const char* kItemStatus[] = {
    "Add New Option",     "Add New Option Above this One", "Add New Option After this One",
    "Modify Option Data", "Redefine Option Title",         "Erase this Option Entry",
};

struct OptionCommandBoxState {
  Cell saved[kBoxWidth * kFullRows];
  FieldSave fieldSave;
  char title[kTitleSize];  // the typed title
};

OptionCommandBoxState box;

bool clicked(ButtonState state) {
  return state == ButtonState::Click;
}

// Returns the shared `box.title`, which the next prompt overwrites. It is empty when nothing was
// typed or a duplicate was declined, so callers test the first character.
const char* askTitle(int column, int row, const char* label) {
  std::memset(box.title, 0, sizeof box.title);
  textField(column, row, label, box.title, 0, box.fieldSave);
  isOptionTitleTaken(box.title);
  return box.title;
}

void renameOption(int x, int y) {
  const char* title = askTitle(x + 6, y + 5, "Option");
  if (title[0] == '\0') return;
  std::memcpy(menuData.currentOption->title, title, kTitleSize);
  shell.changeFlag = 1;
}

void eraseOption() {
  showStatus("Are You Sure ? (L_Btn/Yes)", 1);
  ringBell();
  if (!waitForAnswer()) return;
  eraseOption(menuData.currentMenu, menuData.currentOption);
  // The erased option must not stay current; the polling loop reads its title for the highlight.
  menuData.currentOption = nullptr;
  shell.changeFlag = 1;
}

void modifyOption(int x, int y) {
  // Drops the item's highlight first, so that the mark inverts normal cells and the second
  // inversion restores them.
  clearHighlight();
  // Right of column 50 the data box may cover the command box.
  bool mark = x < 50;
  if (mark) invertRun(x + 2, y + 3, kModifyMark);
  editOptionData(x + 6, y + 3);
  if (mark) invertRun(x + 2, y + 3, kModifyMark);
}

Item itemOnRow(OptionBoxForm form, int index) {
  if (form == OptionBoxForm::FirstOption) return Item::Add;
  if (index < 0) index = 0;
  if (index > 4) index = 4;
  // The + 1 skips `Item::Add`, which belongs to the short form. With y = 10, pointer row 12 gives
  // index 1, thus AddAfter.
  return static_cast<Item>(index + 1);
}

// Runs the item; true when the box is to close.
bool runItem(Item item, int x, int y) {
  switch (item) {
    case Item::Add:
    case Item::AddAbove:
      addOption(x, y + 2, OptionPlace::Before);
      break;
    case Item::AddAfter:
      addOption(x, y + 3, OptionPlace::After);
      break;
    case Item::Modify:
      modifyOption(x, y);
      // Closes the box whether or not any data changed; `modifyOption` itself does not set the
      // flag.
      return true;
    case Item::Rename:
      renameOption(x, y);
      break;
    case Item::Erase:
      eraseOption();
      break;
  }
  // A cancelled or refused command leaves the flag clear, and the box stays open for another
  // choice.
  return shell.changeFlag != 0;
}

}  // namespace

void editOptionCommands(int x, int y, OptionBoxForm form) {
  bool full = form == OptionBoxForm::Full;
  int lineWidth = menuData.currentMenu->width;
  int lineColumn = x - lineWidth, lineRow = y - 1;
  // Shown normally for a moment; the next highlight call inverts it again.
  invertRun(lineColumn, lineRow, lineWidth);
  int rows = full ? kFullRows : kFirstOptionRows;
  // Moves the box up to fit the screen: a full box at y = 18 reaches past row 23 (18 + 7 = 25), so
  // it goes to rows 16 to 22. The label position was taken before this and keeps the original row.
  if (!full && y + 4 > 24) y = 20;
  if (full && y + 7 > 23) y = 16;
  saveArea(x, y, kBoxWidth, rows, box.saved);
  const char* const* lines = full ? kFullBox : kFirstOptionBox;
  for (int i = 0; i < rows; ++i) putText(x, y + i, lines[i], 1, palette.attrCommandBox);
  confinePointer(x + 1, y + 1, x + 8, full ? y + 5 : y + 1, x + 5, y + 1);
  for (;;) {
    pollMouse();
    if (clicked(mouse.rightButton)) break;
    Item item = itemOnRow(form, mouse.pointerRow - y - 1);
    // Undoes the + 1 of `itemOnRow`, so a clamped pointer row still lights a real item.
    int row = y + 1 + (full ? static_cast<int>(item) - 1 : 0);
    const MenuOption* option = menuData.currentOption;
    highlight(x + 2, row, kItemHighlight, kItemStatus[static_cast<int>(item)],
              option ? option->title : nullptr);
    if (clicked(mouse.leftButton) && runItem(item, x, y)) break;
  }
  clearHighlight();
  invertRun(lineColumn, lineRow, lineWidth);
  restoreArea(x, y, kBoxWidth, rows, box.saved);
}

void addOption(int x, int y, OptionPlace place) {
  PopupMenu* menu = menuData.currentMenu;
  // Checked before the prompt, so no title is typed for an option that cannot be added.
  if (menu->optionCount > kMaxOptions - 1) {
    showStatus("Option Entry > 19, Too Many !", 1);
    alert();
    clearHighlight();
    return;
  }
  const char* title = askTitle(x + 6, y, "OPTION");
  if (title[0] == '\0') return;
  // `currentOption` must not be null, as `insertOption` links the new option to it. Asking for the
  // title first means a cancelled prompt leaves the list untouched.
  MenuOption* option = insertOption(menu, menuData.currentOption, place == OptionPlace::Before);
  if (!option) return;
  std::memcpy(option->title, title, kTitleSize);
  shell.changeFlag = 1;
}

// Unlike a menu title, a duplicate is allowed once the user confirms it; true means it was
// declined and wiped. `title` must have room for `kTitleSize` bytes. The current option is
// compared too, so retyping its own title also asks.
bool isOptionTitleTaken(char* title) {
  if (title[0] == '\0') return false;
  const RecordList<MenuOption>& options = menuData.currentMenu->options;
  if (std::none_of(options.begin(), options.end(),
                   [title](const auto& option) { return std::strcmp(option->title, title) == 0; }))
    return false;
  showStatus("Title Duplicated, Do You Want? (L_B/Yes)", 1);
  alert();
  bool keep = waitForAnswer();
  showStatus(nullptr, 1);
  if (keep) return false;
  std::memset(title, 0, kTitleSize);
  return true;
}
