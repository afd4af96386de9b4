/*
 * Opens a box below the clicked field, offers the choices that suit the kind of reference, and
 * returns the result for the caller to store. chooseAction draws the box over saved cells and
 * hands over to runChoiceBox, which polls the mouse; a menu or macro choice goes on to runPick, a
 * second polling loop in the list panel that a Pick describes. Both loops end only on a click, and
 * a right click in either cancels the whole selection. On the way out the pointer's range, the
 * covered cells and the label are put back.
 */
#include "actions/action_selector.h"

#include "macros/macro_list_panel.h"
#include "menus/menu_list_panel.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/status.h"

namespace {

enum class Choice { Menu, Macro, Empty, NoChange };

struct ChoiceItem {
  Choice choice;
  const char* text;  // 11 characters between the borders
  const char* message;
};

constexpr ChoiceItem kChoices[] = {
    {Choice::Menu, "   MENU    ", "Select Menu Action"},
    {Choice::Macro, "   MACRO   ", "Select Macro Action"},
    {Choice::Empty, "-  EMPTY  -", "Release Mouse Action Definition"},
    {Choice::NoChange, "-NO CHANGE-", "Not Change Original Mouse Action"},
};

// The choice box: 13 columns, a line per offered choice between these two.
constexpr char kBoxTop[] = "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB";
constexpr char kBoxBottom[] = "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC";
constexpr char kBoxSide[] = "\xBA";
// Two border lines and at most four choices make the 6 rows; a box with fewer choices still saves
// and restores all six.
constexpr int kBoxWidth = 13, kBoxSaveHeight = 6;
// The highlight leaves the outermost character on each side unlit: of "-NO CHANGE-" it covers "NO
// CHANGE".
constexpr int kItemOffset = 2, kItemLength = 9;

constexpr int kSlotColumn = 67, kSlotLabelLength = 10;
constexpr int kFollowLabelOffset = 20, kFollowLabelLength = 14;
// At these limits the box covers columns 66 to 78 and its saved area rows 19 to 24, the last row
// of the screen.
constexpr int kFollowLastRow = 18, kFollowLastColumn = 66;

// The panels a pick covers in the option form, where the option editors lie
// over them: 48 columns by 10 rows.
constexpr int kPanelSaveWidth = 48, kPanelSaveHeight = 10;

// The two pointers refer to the panel's live state, so the polling loop sees what track changes,
// and picked reads the current record only when called.
struct Pick {
  int firstRow, lastRow;  // the pointer's rows during the pick
  int startRow;           // the panel's first slot
  int saveRow;
  void (*paint)();
  void (*track)(bool picker);
  const std::uint8_t* hoverValid;
  std::int16_t* firstVisible;
  ActionRef (*picked)();
};

const Pick kMenuPick = {.firstRow = 4,
                        .lastRow = 11,
                        .startRow = 6,
                        .saveRow = 3,
                        .paint = paintMenuListPanel,
                        .track = trackMenuListPanel,
                        .hoverValid = &menuListPanel.hoverValid,
                        .firstVisible = &menuListPanel.firstVisible,
                        .picked = [] { return ActionRef(menuData.currentMenu); }};
// Ten rows below the menu pick: rows 13 to 22 are saved around the pointer's rows 14 to 21.
const Pick kMacroPick = {.firstRow = 14,
                         .lastRow = 21,
                         .startRow = 16,
                         .saveRow = 13,
                         .paint = paintMacroListPanel,
                         .track = trackMacroListPanel,
                         .hoverValid = &macroListPanel.hoverValid,
                         .firstVisible = &macroListPanel.firstVisibleMacro,
                         .picked = [] { return ActionRef(menuData.currentMacro); }};

struct Label {
  int column, row, length;
};

// Fills offered in table order and returns the count; the array needs room for all of kChoices. A
// move slot in the global form gets MACRO and EMPTY, so 2.
int offeredChoices(ActionRefKind refKind, ActionForm form, const ChoiceItem* offered[]) {
  int count = 0;
  for (const ChoiceItem& item : kChoices) {
    bool offer = true;
    if (item.choice == Choice::Menu)
      offer = refKind != ActionRefKind::MoveSlot && menuData.menuCount > 0;
    if (item.choice == Choice::NoChange)
      offer = refKind != ActionRefKind::FollowAction && form == ActionForm::Option;
    if (offer) offered[count++] = &item;
  }
  return count;
}

// Runs a menu or macro pick in its list panel; the box stays drawn meanwhile.
ActionChoice runPick(const Pick& pick, ActionForm form) {
  confinePointer(1, pick.firstRow, 45, pick.lastRow, 2, pick.startRow);
  Cell saved[kPanelSaveWidth * kPanelSaveHeight];
  // The restored screen shows the panel as it was, so a scroll during the
  // pick is undone with it.
  std::int16_t firstVisible = *pick.firstVisible;
  if (form == ActionForm::Option) {
    saveArea(0, pick.saveRow, kPanelSaveWidth, kPanelSaveHeight, saved);
    pick.paint();
  }
  // chooseAction hid the mouse; it is shown for the pick only and hidden again before cells are
  // restored.
  mouseShow();
  ActionChoice result{false, ActionRef{}};
  for (;;) {
    pollMouse();
    if (mouse.rightButton == ButtonState::Click) break;
    pick.track(true);
    // track has already run for this poll, so hoverValid belongs to the clicked position; a click
    // elsewhere keeps the loop going.
    if (mouse.leftButton == ButtonState::Click && *pick.hoverValid) {
      result = ActionChoice{true, pick.picked()};
      break;
    }
  }
  mouseHide();
  clearHighlight();
  // The global form saved nothing, so there a scroll made during the pick stays.
  if (form == ActionForm::Option) {
    restoreArea(0, pick.saveRow, kPanelSaveWidth, kPanelSaveHeight, saved);
    *pick.firstVisible = firstVisible;
  }
  return result;
}

ActionChoice runChoiceBox(int boxColumn, int boxRow, const ChoiceItem* const offered[], int count,
                          ActionForm form) {
  for (;;) {
    pollMouse();
    if (mouse.rightButton == ButtonState::Click) return ActionChoice{false, ActionRef{}};
    // The first choice lies one row below the top border: with boxRow 5, pointer row 7 gives index
    // 1.
    int index = mouse.pointerRow - (boxRow + 1);
    if (index < 0 || index >= count) continue;  // the pointer is confined to the choices
    const ChoiceItem& item = *offered[index];
    highlight(boxColumn + kItemOffset, mouse.pointerRow, kItemLength, item.message, nullptr);
    if (mouse.leftButton != ButtonState::Click) continue;
    switch (item.choice) {
      case Choice::Empty:
        // EMPTY carries the same null reference as a cancel; only the chosen flag tells them
        // apart.
        return ActionChoice{true, ActionRef{}};
      case Choice::NoChange:
        return ActionChoice{true, ActionRef::noChange()};
      case Choice::Menu:
        return runPick(kMenuPick, form);
      case Choice::Macro:
        return runPick(kMacroPick, form);
    }
  }
}

}  // namespace

ActionChoice chooseAction(int anchorColumn, int anchorRow, ActionRefKind refKind, ActionForm form) {
  if (mouse.leftButton != ButtonState::Click) return ActionChoice{false, ActionRef{}};
  const ChoiceItem* offered[4];
  int count = offeredChoices(refKind, form, offered);
  bool follow = refKind == ActionRefKind::FollowAction;

  mouseHide();
  // The opener's label stays lit while the selector is open, without being
  // the remembered highlight.
  Label label = follow ? Label{anchorColumn - kFollowLabelOffset, anchorRow + 1, kFollowLabelLength}
                       : Label{anchorColumn, anchorRow, kSlotLabelLength};
  clearHighlight();
  invertRun(label.column, label.row, label.length);

  // The label was placed from the unclamped anchor, so it still marks the field when the box has
  // to move.
  if (follow) {
    if (anchorRow > kFollowLastRow) anchorRow = kFollowLastRow;
    if (anchorColumn > kFollowLastColumn) anchorColumn = kFollowLastColumn;
  }
  int boxColumn = anchorColumn, boxRow = anchorRow + 1;
  Cell saved[kBoxWidth * kBoxSaveHeight];
  saveArea(boxColumn, boxRow, kBoxWidth, kBoxSaveHeight, saved);
  putText(boxColumn, boxRow, kBoxTop, 1, palette.attrCommandBox);
  for (int i = 0; i < count; ++i) {
    int row = boxRow + 1 + i;
    putText(boxColumn, row, kBoxSide, 1, palette.attrCommandBox);
    putText(boxColumn + 1, row, offered[i]->text, 1, palette.attrCommandBox);
    putText(boxColumn + kBoxWidth - 1, row, kBoxSide, 1, palette.attrCommandBox);
  }
  putText(boxColumn, boxRow + 1 + count, kBoxBottom, 1, palette.attrCommandBox);
  confinePointer(boxColumn + 1, boxRow + 1, boxColumn + 11, boxRow + count, boxColumn + 1,
                 boxRow + 1);

  ActionChoice result = runChoiceBox(boxColumn, boxRow, offered, count, form);

  if (form == ActionForm::Global) {
    confinePointer(0, 0, 79, 24, kSlotColumn, anchorRow);
  } else {
    confinePointer(50, 5, 78, 21, 51, anchorRow);
  }
  // Undone in reverse order: the cells were saved after the label was inverted, so they return
  // before the second inversion cancels the first.
  restoreArea(boxColumn, boxRow, kBoxWidth, kBoxSaveHeight, saved);
  invertRun(label.column, label.row, label.length);
  mouseShow();
  return result;
}
