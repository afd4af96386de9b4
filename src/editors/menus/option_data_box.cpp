/*
 * Runs the box in which an option's keys, follow action and mouse state are changed. A click picks
 * one of three rows, and each row opens its own editor on top of the box. Results go straight into
 * the option, with no separate step to accept or cancel the whole box. Each of these editors ends
 * by confining the pointer to the rows again, which the loop relies on to map a pointer row to an
 * item.
 */
#include "editors/menus/option_data_box.h"

#include <cstdio>

#include "document/document.h"
#include "editors/actions/action_panel.h"
#include "editors/actions/action_selector.h"
#include "editors/editor_state.h"
#include "editors/macros/key_sequence_editor.h"
#include "editors/main_screen.h"
#include "ui/input.h"
#include "ui/modal_loop.h"
#include "ui/mouse.h"
#include "ui/popup_frame.h"
#include "ui/screen.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

constexpr int kBoxHeight = 5, kSaveWidth = 30;  // the box itself is 29 wide
// With x at most 50 the 30 saved columns end at column 79; with y at most 19 the five rows end at
// row 23.
constexpr int kLastColumn = 50, kLastRow = 19;

struct DataRow {
  std::string_view item;
  int litLength;  // cells from x + 2
  const char* message;
};

// The order must match `RowIndex`, since the pointer's row indexes this table and also picks the
// editor to run.
constexpr DataRow kRows[] = {
    {" Modify  Macro:  ( No:   )", 14, "Define the Macro Data"},
    {" Follow Action:", 14, "Define the Follow Action Entry"},
    {"    Modify  Mouse  State", 24, "Modify Mouse States"},
};
constexpr std::string_view kItems[] = {kRows[0].item, kRows[1].item, kRows[2].item};
// Rows y to y + 4, 29 cells wide.
constexpr Frame kBox{.width = 29, .height = kBoxHeight, .items = kItems};
enum RowIndex { kKeysRow = 0, kFollowRow = 1, kMouseStateRow = 2 };

// Offsets from the box's left column: the count takes x + 23 to x + 25 and the action name x + 17
// to x + 26, both inside the 29 columns.
constexpr int kKeyCountOffset = 23, kFollowOffset = 17;
constexpr int kFollowAnchorOffset = 22;

// Holds the position after clamping and a borrowed pointer to the option, which must outlive the
// box.
struct DataBox {
  int x, y;
  MenuOption* option;
};

// No keys show as "NUL", and 7 as "  7", padded so that a shorter number overwrites all of a
// longer one.
void showKeyCount(const DataBox& box) {
  int keyCount = static_cast<int>(box.option->keys.size());
  char count[8] = "NUL";
  if (keyCount != 0) std::snprintf(count, sizeof count, "%3d", keyCount);
  // Three cells would cut a four-digit count down to a smaller number.
  if (keyCount > 999) std::snprintf(count, sizeof count, "1k+");
  showName(box.x + kKeyCountOffset, box.y + 1, count, 3);
}

void showFollowAction(const DataBox& box) {
  const ActionRef& follow = box.option->follow;
  int column = box.x + kFollowOffset, row = box.y + 2;
  if (follow.isEmpty()) {
    showName(column, row, "NO-DEFINED", 10);
  } else {
    showName(column, row, follow, 10, NameMode::OptionSlot);
  }
}

void confineToItems(const DataBox& box) {
  confinePointer(box.x + 1, box.y + 1, box.x + 8, box.y + 3, box.x + 1, box.y + 1);
}

void editKeys(const DataBox& box) {
  MenuOption* option = box.option;
  editKeySequence(option->keys);
  showKeyCount(box);
  confineToItems(box);
}

// The box runs with the pointer hidden, so it is shown for the chooser and hidden again afterwards
// on both outcomes. Without a choice the old follow action stays.
void editFollowAction(const DataBox& box) {
  mouseShow();
  ActionChoice choice = chooseAction(box.x + kFollowAnchorOffset, box.y + 1,
                                     ActionRefKind::FollowAction, ActionForm::Option);
  if (choice.chosen) {
    box.option->follow = choice.target;
    showFollowAction(box);
  }
  mouseHide();
  confineToItems(box);
}

// The action panel in its option form, over the one of the main screen; the
// pointer is shown while it is open.
void editMouseState(const DataBox& box) {
  {
    // The inner block ends the frame's lifetime before the pointer goes back to the data box's
    // rows.
    PopupFrame frame(kActionPanelArea, CellRun{}, PointerWhileOpen::AlreadyHidden);
    // A reference, so the panel is given the option's own state and not a copy made here.
    MouseState& state = box.option->mouseState;
    paintActionPanel(state, ActionForm::Option);
    confineToOptionPanel(kActionPanelFirstInnerRow);
    mouseShow();
    runModalLoop({.hover = [&state] {
      trackActionPanel(state, ActionForm::Option);
      return Modal::Stay;
    }});
    mouseHide();
  }
  confineToItems(box);
}

}  // namespace

// Clamps before building `DataBox`, so that the frame, values and pointer limits share one origin:
// (60, 22) becomes (50, 19). Does nothing when there is no current option.
void editOptionData(int x, int y) {
  if (y > kLastRow) y = kLastRow;
  if (x > kLastColumn) x = kLastColumn;
  DataBox box{x, y, editor.currentOption};
  if (!box.option) return;

  // The option command box keeps its Modify item lit meanwhile.
  PopupFrame frame({x, y, kSaveWidth, kBoxHeight}, CellRun{}, PointerWhileOpen::AlreadyHidden);
  frame.draw(kBox, ui.palette.attrDialog);
  showFollowAction(box);
  showKeyCount(box);
  confineToItems(box);

  // The row under the pointer, or -1 off the three rows the pointer is confined to.
  auto rowIndex = [y] {
    // With y 10 the items are on rows 11 to 13, so pointer row 12 gives 1, the follow action.
    int index = ui.mouse.pointerRow - (y + 1);
    return index < 0 || index > 2 ? -1 : index;
  };
  runModalLoop({
      .hover =
          [&] {
            if (int index = rowIndex(); index >= 0)
              highlight(x + 2, ui.mouse.pointerRow, kRows[index].litLength, kRows[index].message,
                        box.option->title);
            return Modal::Stay;
          },
      .leftClick =
          [&] {
            // An index of -1 matches none of the rows, so such a click does nothing.
            int index = rowIndex();
            if (index == kKeysRow) editKeys(box);
            if (index == kFollowRow) editFollowAction(box);
            if (index == kMouseStateRow) editMouseState(box);
            return Modal::Stay;
          },
  });
}
