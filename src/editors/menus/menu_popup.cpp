/*
 * Fills in the shared record pop-up for menus: boxes, texts and the callbacks that add, retitle,
 * erase or open the attributes of a menu. The shared code runs the loop and calls back on a click;
 * apart from adding, the callbacks act on `editor.currentMenu`, which must be set before the
 * command form opens.
 */
#include "editors/menus/menu_popup.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "document/document.h"
#include "editors/actions/action_panel.h"
#include "editors/editor_state.h"
#include "editors/menus/menu_attributes.h"
#include "editors/menus/menu_list_panel.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/status.h"

namespace {

// The two boxes.
constexpr std::string_view kAddItems[] = {" Add New Menu"};
constexpr Frame kAddBox{.width = 16, .height = 3, .items = kAddItems};
constexpr std::string_view kCommandItems[] = {" Rename", " Erase", " Attr."};
constexpr Frame kCommandBox{.width = 10, .height = 5, .items = kCommandItems};

// Copies all `kTitleSize` bytes, so `title` must point to a full title buffer and not to a shorter
// string.
void retitleMenu(const char* title) {
  PopupMenu* menu = editor.currentMenu;
  std::memcpy(menu->title, title, kTitleSize);
  showRetitledTarget(menu);
}

// Returns false with nothing altered when the question is declined. After true `currentMenu` is
// null, so callers must close whatever still draws that menu.
bool eraseMenu() {
  showStatus("Are You Sure ? (L_Btn/Yes)", StatusArea::Message);
  ringBell();
  if (!waitForAnswer()) return false;
  PopupMenu* menu = editor.currentMenu;
  menu->title[0] = '\0';
  std::unique_ptr<PopupMenu> erased = unlinkMenu(menuData, menu);
  // `erased` keeps the unlinked menu alive during this call, so `menu` is still a valid pointer
  // while the references to it are cleared; releasing it first would leave them dangling.
  clearReferencesToErased(menu);
  erased.reset();
  editor.currentMenu = nullptr;
  editor.currentOption = nullptr;
  return true;
}

// `modify` can be null because no entry of `commands` is Modify, the one command that calls it.
const RecordPopupDescription kMenuPopup = {
    .panel = menuListDescription,
    .addBox = kAddBox,
    .commandBox = kCommandBox,
    .addSaved = {kAddBox.width, kAddBox.height},
    .commandSaved = {kCommandBox.width, kCommandBox.height},
    .addMessage = "Add a New Menu",
    .commands = {{RecordCommand::Rename, "Redefine Pop_Up Menu's Title"},
                 {RecordCommand::Erase, "Erase this Pop_Up Menu"},
                 {RecordCommand::Attributes, "Modify Pop_Up Menu Attribute"}},
    .titleLabel = "Menu",
    .titleColumn = 5,
    .addTitleRow = 2,
    .renameTitleRow = 2,
    .duplicatedMessage = "Menu Title Duplicated",
    .titleTaken = [](const char* title) { return holdsTitle(menuData.menus, title); },
    .append = [](const char* title) { return appendNewMenu(menuData, title); },
    .currentTitle = []() -> const char* { return editor.currentMenu->title; },
    .retitle = retitleMenu,
    // The title line of the option list editor, left of the box.
    .commandOpener =
        [](int x, int y) {
          // Undoes the offsets of the option list editor, which opens the pop-up at (its x + width
          // + 2, top + 2). With x 15, width 12 and top 7 the pop-up stands at (29, 9), and the run
          // starts at column 17 of row 8.
          int width = editor.currentMenu->width;
          return CellRun{x - width, y - 1, width};
        },
    .erase = eraseMenu,
    .modify = nullptr,
    .attributes = [](int x, int y) { editMenuAttributes(x + 6, y + 4); },
    // The option list editor confines the pointer again.
    .commandFreesPointer = false,
};

}  // namespace

bool openMenuPopup(int x, int y, RecordPopupForm form) {
  return openRecordPopup(kMenuPopup, x, y, form);
}
