#include "menus/option_data_box.h"

#include <cstdio>

#include "actions/action_panel.h"
#include "actions/action_selector.h"
#include "macros/key_sequence_editor.h"
#include "model/document.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/popup_frame.h"
#include "ui/screen.h"
#include "ui/screen_geometry.h"
#include "ui/status.h"

namespace {

constexpr int kBoxHeight = 5, kSaveWidth = 30;  // the box itself is 29 wide
constexpr int kLastColumn = 50, kLastRow = 19;

// Rows y to y + 4, each 29 cells: the texts sit between two 0xBA borders.
constexpr char kBoxTop[] =
    "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xBB";
constexpr char kBoxBottom[] =
    "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD"
    "\xCD\xCD\xCD\xCD\xCD\xCD\xBC";

struct DataRow {
  const char* line;
  int litLength;  // cells from x + 2
  const char* message;
};

constexpr DataRow kRows[] = {
    {"\xBA Modify  Macro:  ( No:   ) \xBA", 14, "Define the Macro Data"},
    {"\xBA Follow Action:            \xBA", 14, "Define the Follow Action Entry"},
    {"\xBA    Modify  Mouse  State   \xBA", 24, "Modify Mouse States"},
};
enum RowIndex { kKeysRow = 0, kFollowRow = 1, kMouseStateRow = 2 };

constexpr int kKeyCountOffset = 23, kFollowOffset = 17;
constexpr int kFollowAnchorOffset = 22;

struct DataBox {
  int x, y;
  MenuOption* option;
};

void showKeyCount(const DataBox& box) {
  char count[8] = "NUL";
  if (box.option->keyCount != 0) std::snprintf(count, sizeof count, "%3d", box.option->keyCount);
  // Three cells would cut a four-digit count down to a smaller number.
  if (box.option->keyCount > 999) std::snprintf(count, sizeof count, "1k+");
  showName(box.x + kKeyCountOffset, box.y + 1, static_cast<Target>(count), 3, 0);
}

void showFollowAction(const DataBox& box) {
  static char noDefined[] = "NO-DEFINED";
  Target target = box.option->followTarget;
  // A loaded file may hold NO CHANGE here, which shows as the slots show it.
  std::uint8_t mode = target == kNoChange ? 2 : 0;
  if (!target) target = static_cast<Target>(noDefined);
  showName(box.x + kFollowOffset, box.y + 2, target, 10, mode);
}

void confineToItems(const DataBox& box) {
  confinePointer(box.x + 1, box.y + 1, box.x + 8, box.y + 3, box.x + 1, box.y + 1);
}

void editKeys(const DataBox& box) {
  MenuOption* option = box.option;
  editKeySequence(option->keys, option->keyCapacity, option->keyCount);
  showKeyCount(box);
  confineToItems(box);
}

void editFollowAction(const DataBox& box) {
  mouseShow();
  ActionChoice choice =
      chooseAction(box.x + kFollowAnchorOffset, box.y + 1, ActionRefKind::FollowAction,
                   ActionForm::Option, &box.option->followKind);
  if (choice.chosen) {
    box.option->followTarget = choice.target;
    showFollowAction(box);
  }
  mouseHide();
  confineToItems(box);
}

// The action panel in its option form, over the one of the main screen; the
// pointer is shown while it is open.
void editMouseState(const DataBox& box) {
  {
    PopupFrame frame(kActionPanelArea, CellRun{}, PointerWhileOpen::AlreadyHidden);
    MouseState& state = box.option->mouseState;
    paintActionPanel(state, ActionForm::Option);
    confineToOptionPanel(kActionPanelFirstInnerRow);
    mouseShow();
    for (;;) {
      pollMouse();
      if (mouse.rightButton == ButtonState::Click) break;
      trackActionPanel(state, ActionForm::Option);
    }
    mouseHide();
  }
  confineToItems(box);
}

}  // namespace

void editOptionData(int x, int y) {
  if (y > kLastRow) y = kLastRow;
  if (x > kLastColumn) x = kLastColumn;
  DataBox box{x, y, menuData.currentOption};
  if (!box.option) return;

  // The option command box keeps its Modify item lit meanwhile.
  PopupFrame frame({x, y, kSaveWidth, kBoxHeight}, CellRun{}, PointerWhileOpen::AlreadyHidden);
  const char* const lines[] = {kBoxTop, kRows[0].line, kRows[1].line, kRows[2].line, kBoxBottom};
  frame.draw(lines, palette.attrDialog);
  showFollowAction(box);
  showKeyCount(box);
  confineToItems(box);

  for (;;) {
    pollMouse();
    if (mouse.rightButton == ButtonState::Click) break;
    int index = mouse.pointerRow - (y + 1);
    if (index < 0 || index > 2) continue;  // the pointer is confined to the three rows
    highlight(x + 2, mouse.pointerRow, kRows[index].litLength, kRows[index].message,
              box.option->title);
    if (mouse.leftButton != ButtonState::Click) continue;
    if (index == kKeysRow) editKeys(box);
    if (index == kFollowRow) editFollowAction(box);
    if (index == kMouseStateRow) editMouseState(box);
  }
}
