#include "editors/menus/menu_popup.h"

#include <cstring>
#include <memory>

#include "document/document.h"
#include "editors/actions/action_panel.h"
#include "editors/editor_state.h"
#include "editors/main_screen.h"
#include "editors/menus/menu_attributes.h"
#include "editors/menus/menu_list_panel.h"
#include "ui/fields.h"
#include "ui/input.h"
#include "ui/list_panel.h"
#include "ui/modal_loop.h"
#include "ui/popup_frame.h"
#include "ui/screen.h"
#include "ui/status.h"
#include "ui/ui_state.h"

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

constexpr int kItemHighlightAdd = 13, kItemHighlightCommand = 6;

enum class Item { AddNewMenu, Rename, Erase, Attributes };

constexpr const char* kItemStatus[] = {
    "Add a New Menu",
    "Redefine Pop_Up Menu's Title",
    "Erase this Pop_Up Menu",
    "Modify Pop_Up Menu Attribute",
};

struct Popup {
  int x, y;
  MenuPopupForm form;
};

Item itemOnRow(const Popup& p, int row) {
  if (p.form == MenuPopupForm::Add) return Item::AddNewMenu;
  int index = row - p.y - 1;
  if (index <= 0) return Item::Rename;
  return index == 1 ? Item::Erase : Item::Attributes;
}

void highlightItem(const Popup& p, Item item, int row) {
  bool add = item == Item::AddNewMenu;
  highlight(p.x + 2, row, add ? kItemHighlightAdd : kItemHighlightCommand,
            kItemStatus[static_cast<int>(item)], add ? nullptr : editor.currentMenu->title);
}

// Titles are typed into the document's pending menu title.
char* typedTitle() {
  return menuData.pendingMenuTitle;
}

// Leaves the typed title pending, or the pending title all blank again when
// the title was cancelled or refused.
void askTitle(Popup& p) {
  std::memset(typedTitle(), 0, kTitleSize);
  textField(p.x + 5, p.y + 2, "Menu", typedTitle(), FieldStart::Empty);
  isMenuTitleTaken();
  if (typedTitle()[0] == '\0') std::memset(typedTitle(), 0, kTitleSize);
}

void addNewMenu(Popup& p) {
  askTitle(p);
  if (typedTitle()[0] == '\0') return;
  if (appendNewMenu() != 0) {
    std::memset(typedTitle(), 0, kTitleSize);
    return;
  }
  // Scrolled back or not, the list moves on until the new menu is on view.
  while (editor.menuListPanel.firstVisible + 12 < menuData.menuCount())
    editor.menuListPanel.firstVisible += 3;
  editor.changeFlag = true;
}

void renameMenu(Popup& p) {
  askTitle(p);
  if (typedTitle()[0] == '\0') return;
  PopupMenu* menu = editor.currentMenu;
  std::memcpy(menu->title, typedTitle(), kTitleSize);
  std::memset(typedTitle(), 0, kTitleSize);
  editor.changeFlag = true;
  noteTargetChange(menu, TargetChange::Retitled);
}

// Unlinks the menu and clears every reference to it; the caller releases it
// once the pop-up is closed.
std::unique_ptr<PopupMenu> eraseMenu() {
  showStatus("Are You Sure ? (L_Btn/Yes)", StatusArea::Message);
  ringBell();
  if (!waitForAnswer()) return nullptr;
  PopupMenu* menu = editor.currentMenu;
  menu->title[0] = '\0';
  std::unique_ptr<PopupMenu> erased = unlinkMenu(menu);
  noteTargetChange(menu, TargetChange::Erased);
  editor.changeFlag = true;
  return erased;
}

// The item stays lit while the dialog is open, whether or not a value changes.
void editAttributes(const Popup& p) {
  LitLabel item({p.x + 2, p.y + 3, kItemHighlightCommand});
  editMenuAttributes(p.x + 6, p.y + 4);
  editor.changeFlag = true;
}

// The opener's label: the panel title for the add form, the title line of
// the option list editor for the command form.
CellRun openerLabel(const Popup& p) {
  if (p.form == MenuPopupForm::Add) return listPanelTitle(kMenuListTopRow);
  int width = editor.currentMenu->width;
  return {p.x - width, p.y - 1, width};
}

// Polls until a right click, or until an item changed the document; returns
// the erased menu, if any.
std::unique_ptr<PopupMenu> runPopup(Popup& p) {
  std::unique_ptr<PopupMenu> erased;
  runModalLoop({
      .hover =
          [&p] {
            int row = ui.mouse.pointerRow;
            highlightItem(p, itemOnRow(p, row), row);
            return Modal::Stay;
          },
      .leftClick =
          [&] {
            switch (itemOnRow(p, ui.mouse.pointerRow)) {
              case Item::AddNewMenu:
                addNewMenu(p);
                break;
              case Item::Rename:
                renameMenu(p);
                break;
              case Item::Erase:
                erased = eraseMenu();
                break;
              case Item::Attributes:
                editAttributes(p);
                break;
            }
            return editor.changeFlag ? Modal::Close : Modal::Stay;
          },
  });
  return erased;
}

}  // namespace

bool openMenuPopup(int x, int y, MenuPopupForm form) {
  Popup p{x, y, form};
  bool add = form == MenuPopupForm::Add;
  std::unique_ptr<PopupMenu> erased;
  {
    PopupFrame frame(
        {x, y, add ? kAddBoxWidth : kCommandBoxWidth, add ? kAddBoxRows : kCommandBoxRows},
        openerLabel(p));
    if (add) {
      frame.draw(kAddBox, ui.palette.attrCommandBox);
    } else {
      frame.draw(kCommandBox, ui.palette.attrCommandBox);
    }
    confinePointer(x + 1, y + 1, x + 8, add ? y + 1 : y + 3, x + 1, y + 1);
    editor.changeFlag = false;
    erased = runPopup(p);
    // The command form leaves the pointer to the option list editor, which
    // confines it again.
    if (add) confinePointer(0, 0, 79, 24, editor.returnColumn, editor.returnRow);
  }
  if (!erased) return false;
  erased.reset();
  editor.currentMenu = nullptr;
  editor.currentOption = nullptr;
  return true;
}

bool isMenuTitleTaken() {
  char* title = typedTitle();
  if (title[0] == '\0' || !holdsTitle(menuData.menus, title)) return false;
  showError("Menu Title Duplicated");
  std::memset(title, 0, kTitleSize);
  return true;
}
