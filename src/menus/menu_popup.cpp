/*
 * Runs the modal pop-up that adds a menu, or renames, erases or changes the attributes of the
 * current one. `openMenuPopup` saves the cells under the box and polls the mouse until a right
 * click, or until a command sets `shell.changeFlag`; then it restores the screen. The open box
 * lives in the single `popup` state, so two cannot be open at once. Typed titles pass through
 * `menuData.pendingMenuTitle`, where an empty title means cancelled or refused.
 */
#include "menus/menu_popup.h"

#include <cstring>

#include "actions/action_panel.h"
#include "menus/menu_attributes.h"
#include "menus/menu_list_panel.h"
#include "model/document.h"
#include "shell/shell.h"
#include "ui/fields.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/status.h"

namespace {

// The two boxes, line by line (CP437 double-line frames).
constexpr const char* kAddBox[] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA Add New Menu \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
};
constexpr const char* kCommandBox[] = {
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
    "\xBA Rename \xBA",
    "\xBA Erase  \xBA",
    "\xBA Attr.  \xBA",
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC",
};
constexpr int kAddBoxWidth = 16, kCommandBoxWidth = 10;
constexpr int kAddBoxRows = 3, kCommandBoxRows = 5;

constexpr int kAddLabelLength = 13;  // the panel title's highlighted run
constexpr int kItemHighlightAdd = 13, kItemHighlightCommand = 6;

enum class Item { AddNewMenu, Rename, Erase, Attributes };

constexpr const char* kItemStatus[] = {
    "Add a New Menu",
    "Redefine Pop_Up Menu's Title",
    "Erase this Pop_Up Menu",
    "Modify Pop_Up Menu Attribute",
};

struct MenuPopupState {
  int x, y;
  MenuPopupForm form;
  int labelColumn, labelRow, labelLength;  // the opener's label, inverted meanwhile
  int boxWidth, boxRows;
  // Sized for the wider box times the taller one, 16 * 5 = 80 cells; the forms need 16 * 3 = 48
  // and 10 * 5 = 50.
  Cell saved[kAddBoxWidth * kCommandBoxRows];
  FieldSave fieldSave;
};

MenuPopupState popup;

bool clicked(ButtonState state) {
  return state == ButtonState::Click;
}

void drawBox() {
  const char* const* lines = popup.form == MenuPopupForm::Add ? kAddBox : kCommandBox;
  for (int i = 0; i < popup.boxRows; ++i)
    putText(popup.x, popup.y + i, lines[i], 1, palette.attrCommandBox);
}

// With the box at y = 5, row 6 is Rename, 7 Erase and 8 Attributes; rows beyond either end fall to
// the nearest item.
Item itemOnRow(int row) {
  if (popup.form == MenuPopupForm::Add) return Item::AddNewMenu;
  int index = row - popup.y - 1;
  if (index <= 0) return Item::Rename;
  return index == 1 ? Item::Erase : Item::Attributes;
}

// Adding needs no current menu, so `currentMenu` is read only for the other items.
void highlightItem(Item item, int row) {
  bool add = item == Item::AddNewMenu;
  highlight(popup.x + 2, row, add ? kItemHighlightAdd : kItemHighlightCommand,
            kItemStatus[static_cast<int>(item)], add ? nullptr : menuData.currentMenu->title);
}

// Titles are typed into the document's pending menu title.
char* typedTitle() {
  return menuData.pendingMenuTitle;
}

// Leaves the typed title pending, or the pending title all blank again when
// the title was cancelled or refused.
void askTitle() {
  std::memset(typedTitle(), 0, kTitleSize);
  textField(popup.x + 5, popup.y + 2, "Menu", typedTitle(), 0, popup.fieldSave);
  // The result can be ignored: a duplicate is wiped, and the callers test for an empty title.
  isMenuTitleTaken();
  if (typedTitle()[0] == '\0') std::memset(typedTitle(), 0, kTitleSize);
}

void addNewMenu() {
  askTitle();
  if (typedTitle()[0] == '\0') return;
  // A failed append leaves the list as it was, so only the pending title is wiped. The flag stays
  // clear and the pop-up stays open.
  if (appendNewMenu() != 0) {
    std::memset(typedTitle(), 0, kTitleSize);
    return;
  }
  // Scrolled back or not, the list moves on until the new menu is on view.
  while (menuListPanel.firstVisible + 12 < menuData.menuCount) menuListPanel.firstVisible += 3;
  // Ends the polling loop in `openMenuPopup`.
  shell.changeFlag = 1;
}

void renameMenu() {
  askTitle();
  if (typedTitle()[0] == '\0') return;
  PopupMenu* menu = menuData.currentMenu;
  // Copies the whole field, which `askTitle` zeroed before typing, so nothing of the old title
  // survives behind the new one.
  std::memcpy(menu->title, typedTitle(), kTitleSize);
  std::memset(typedTitle(), 0, kTitleSize);
  shell.changeFlag = 1;
  noteTargetChange(menu, TargetChange::Retitled);
}

// Unlinks the menu and clears every reference to it; the caller releases it
// once the pop-up is closed.
std::unique_ptr<PopupMenu> eraseMenu() {
  showStatus("Are You Sure ? (L_Btn/Yes)", 1);
  ringBell();
  // On a refusal the change flag stays clear, so the pop-up remains open.
  if (!waitForAnswer()) return nullptr;
  PopupMenu* menu = menuData.currentMenu;
  menu->title[0] = '\0';
  std::unique_ptr<PopupMenu> erased = unlinkMenu(menu);
  noteTargetChange(menu, TargetChange::Erased);
  shell.changeFlag = 1;
  return erased;
}

// Keeps the Attr. item inverted while its editor is open; the second inversion undoes the first.
// The flag is set whatever the editor did, so the pop-up closes afterwards.
void editAttributes() {
  int column = popup.x + 2, row = popup.y + 3;
  invertRun(column, row, kItemHighlightCommand);
  editMenuAttributes(popup.x + 6, popup.y + 4);
  invertRun(column, row, kItemHighlightCommand);
  shell.changeFlag = 1;
}

void open(int x, int y, MenuPopupForm form) {
  bool add = form == MenuPopupForm::Add;
  popup.x = x;
  popup.y = y;
  popup.form = form;
  if (add) {
    popup.labelColumn = x - 3;
    popup.labelLength = kAddLabelLength;
  } else {
    // Stored at opening, so `close` inverts the same run even if the menu has changed meanwhile.
    // The label ends just left of the box: width 9 and x = 30 give columns 21 to 29.
    popup.labelLength = menuData.currentMenu->width;
    popup.labelColumn = x - popup.labelLength;
  }
  popup.labelRow = y - 1;
  popup.boxWidth = add ? kAddBoxWidth : kCommandBoxWidth;
  popup.boxRows = add ? kAddBoxRows : kCommandBoxRows;
  mouseHide();
  // Shown normally for a moment; the next highlight call inverts it again,
  // and so it stays while the pop-up is open.
  invertRun(popup.labelColumn, popup.labelRow, popup.labelLength);
  saveArea(x, y, popup.boxWidth, popup.boxRows, popup.saved);
  drawBox();
  confinePointer(x + 1, y + 1, x + 8, add ? y + 1 : y + 3, x + 1, y + 1);
}

// The highlight goes first, while its cells are still on the screen. Only the Add form gives the
// pointer the full screen back; the command form leaves the confinement as it is.
void close() {
  clearHighlight();
  if (popup.form == MenuPopupForm::Add)
    confinePointer(0, 0, 79, 24, shell.returnColumn, shell.returnRow);
  restoreArea(popup.x, popup.y, popup.boxWidth, popup.boxRows, popup.saved);
  invertRun(popup.labelColumn, popup.labelRow, popup.labelLength);
  mouseShow();
}

}  // namespace

// Returns true only when the menu was erased; the caller must then drop its own pointers to the
// menu and its options.
bool openMenuPopup(int x, int y, MenuPopupForm form) {
  open(x, y, form);
  // A flag left set from earlier would end the loop after the first poll.
  shell.changeFlag = 0;
  std::unique_ptr<PopupMenu> erased;
  for (;;) {
    pollMouse();
    if (clicked(mouse.rightButton)) break;
    int row = mouse.pointerRow;
    Item item = itemOnRow(row);
    highlightItem(item, row);
    if (clicked(mouse.leftButton)) {
      switch (item) {
        case Item::AddNewMenu:
          addNewMenu();
          break;
        case Item::Rename:
          renameMenu();
          break;
        case Item::Erase:
          erased = eraseMenu();
          break;
        case Item::Attributes:
          editAttributes();
          break;
      }
    }
    if (shell.changeFlag) break;
  }
  close();
  if (!erased) return false;
  // Released only after `close`; until then `currentMenu` still points to it, so both current
  // pointers are cleared right after.
  erased.reset();
  menuData.currentMenu = nullptr;
  menuData.currentOption = nullptr;
  return true;
}

// The comparison is exact and covers the current menu too, so retyping a menu's own title in
// Rename is refused as a duplicate.
bool isMenuTitleTaken() {
  char* title = typedTitle();
  if (title[0] == '\0') return false;
  for (const auto& menu : menuData.menus) {
    if (std::strcmp(menu->title, title) == 0) {
      showError("Menu Title Duplicated");
      std::memset(title, 0, kTitleSize);
      return true;
    }
  }
  return false;
}
