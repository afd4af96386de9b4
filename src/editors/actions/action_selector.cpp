/*
 * Lets the user pick what an action reference points at and returns the pick without storing it.
 * chooseAction collects the offered choices, draws them in a box below the anchor and runs the
 * box's loop. EMPTY and NO CHANGE are answered there, while MENU and MACRO run a second, nested
 * loop in the matching list panel. The outcome travels back by value, with `chosen` false until a
 * click settles it. Both loops rely on the pointer confinement set before them, so a new one is
 * set when the box is done.
 */
#include "editors/actions/action_selector.h"

#include <iterator>
#include <optional>
#include <span>

#include "editors/editor_state.h"
#include "editors/macros/macro_list_panel.h"
#include "editors/main_screen.h"
#include "editors/menus/menu_list_panel.h"
#include "ui/input.h"
#include "ui/list_panel.h"
#include "ui/modal_loop.h"
#include "ui/mouse.h"
#include "ui/popup_frame.h"
#include "ui/screen.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

enum class Choice { Menu, Macro, Empty, NoChange };

struct ChoiceItem {
  Choice choice;
  std::string_view item;  // the choice between the box's side borders
  const char* message;
};

constexpr ChoiceItem kChoices[] = {
    {Choice::Menu, "   MENU", "Select Menu Action"},
    {Choice::Macro, "   MACRO", "Select Macro Action"},
    {Choice::Empty, "-  EMPTY  -", "Release Mouse Action Definition"},
    {Choice::NoChange, "-NO CHANGE-", "Not Change Original Mouse Action"},
};

// The choice box: 13 columns, a line per offered choice between its borders.
constexpr int kBoxWidth = 13, kBoxSaveHeight = 6;
// The lit run leaves out the first and last inner cells: in "-NO CHANGE-" it covers the 9 cells of
// NO CHANGE and not the dashes.
constexpr int kItemOffset = 2, kItemLength = 9;

constexpr int kFollowLabelOffset = 20, kFollowLabelLength = 14;
// An anchor on row 22 is taken as 18, so the box starts on row 19 and its six saved rows end on
// row 24; column 66 puts the last saved column at 78.
constexpr int kFollowLastRow = 18, kFollowLastColumn = 66;

// Fills `offered` in table order with pointers into kChoices and returns how many. MACRO and EMPTY
// have no condition, so the count runs from 2 to 4 and the caller's array needs room for four.
int offeredChoices(ActionRefKind refKind, ActionForm form, const ChoiceItem* offered[]) {
  int count = 0;
  for (const ChoiceItem& item : kChoices) {
    bool offer = true;
    if (item.choice == Choice::Menu)
      offer = refKind != ActionRefKind::MoveSlot && menuData.menuCount() > 0;
    if (item.choice == Choice::NoChange)
      offer = refKind != ActionRefKind::FollowAction && form == ActionForm::Option;
    if (offer) offered[count++] = &item;
  }
  return count;
}

// Runs a menu or macro pick in its list panel; the box stays drawn meanwhile.
ActionChoice runPick(const ListPanelDescription& panel, ActionForm form) {
  CellRun firstSlot = listPanelSlot(panel.topRow, 0);
  confinePointer(kListPanelFirstInnerColumn, panel.topRow, kListPanelLastInnerColumn,
                 panel.topRow + kListPanelHeight - 2, firstSlot.column, firstSlot.row);
  // In the option form the option editors lie over the panel: it is painted
  // over them for the pick, with the row above it and the column right of it.
  // The restored screen shows the panel as it was, so a scroll during the
  // pick is undone with it.
  std::optional<PopupFrame> covered;
  // Only the option form puts this back; in the global form a scroll made during the pick stays.
  std::int16_t firstVisible = *panel.firstVisible;
  if (form == ActionForm::Option) {
    covered.emplace(ScreenArea{0, panel.topRow - 1, kListPanelWidth + 1, kListPanelHeight + 1},
                    CellRun{}, PointerWhileOpen::AlreadyHidden);
    paintListPanel(panel);
  }
  mouseShow();
  ActionChoice result{false, ActionRef{}};
  runModalLoop({
      .hover =
          [&panel] {
            trackListPanel(panel, true);
            return Modal::Stay;
          },
      .leftClick =
          [&] {
            if (*panel.hovered == kNoEntry) return Modal::Stay;
            result = ActionChoice{true, panel.actionAt(*panel.hovered)};
            return Modal::Close;
          },
  });
  mouseHide();
  // The highlight has to go while the panel is still drawn, before the cells under it come back.
  clearHighlight();
  if (covered) {
    covered.reset();
    *panel.firstVisible = firstVisible;
  }
  return result;
}

// The offered choice under the pointer, or null off the choices the pointer is confined to.
const ChoiceItem* pointedChoice(int boxRow, const ChoiceItem* const offered[], int count) {
  // With the box on row 10, pointer row 12 gives index 1, the second offered choice; the top
  // border gives -1 and so null.
  int index = ui.mouse.pointerRow - (boxRow + 1);
  return index < 0 || index >= count ? nullptr : offered[index];
}

ActionChoice runChoiceBox(int boxColumn, int boxRow, const ChoiceItem* const offered[], int count,
                          ActionForm form) {
  ActionChoice result{false, ActionRef{}};
  runModalLoop({
      .hover =
          [&] {
            if (const ChoiceItem* item = pointedChoice(boxRow, offered, count))
              highlight(boxColumn + kItemOffset, ui.mouse.pointerRow, kItemLength, item->message,
                        nullptr);
            return Modal::Stay;
          },
      .leftClick =
          [&] {
            const ChoiceItem* item = pointedChoice(boxRow, offered, count);
            if (!item) return Modal::Stay;
            switch (item->choice) {
              case Choice::Empty:
                // The target is the same as after a cancel; only `chosen` tells the two apart.
                result = ActionChoice{true, ActionRef{}};
                break;
              case Choice::NoChange:
                result = ActionChoice{true, ActionRef::noChange()};
                break;
              case Choice::Menu:
                result = runPick(menuListDescription(), form);
                break;
              case Choice::Macro:
                result = runPick(macroListDescription(), form);
                break;
            }
            // A pick left without a choice closes the box too, with `chosen` still false.
            return Modal::Close;
          },
  });
  return result;
}

}  // namespace

ActionChoice chooseAction(int anchorColumn, int anchorRow, ActionRefKind refKind, ActionForm form) {
  if (ui.mouse.leftButton != ButtonState::Click) return ActionChoice{false, ActionRef{}};
  const ChoiceItem* offered[4];
  int count = offeredChoices(refKind, form, offered);
  bool follow = refKind == ActionRefKind::FollowAction;

  // The opener's label stays lit while the selector is open.
  CellRun label =
      follow ? CellRun{anchorColumn - kFollowLabelOffset, anchorRow + 1, kFollowLabelLength}
             : CellRun{anchorColumn, anchorRow, kActionSlotWidth};
  // The label was computed from the anchor as passed in, so it stays on the opener when the box is
  // shifted.
  if (follow) {
    if (anchorRow > kFollowLastRow) anchorRow = kFollowLastRow;
    if (anchorColumn > kFollowLastColumn) anchorColumn = kFollowLastColumn;
  }
  int boxColumn = anchorColumn, boxRow = anchorRow + 1;
  ActionChoice result{};
  {
    PopupFrame frame({boxColumn, boxRow, kBoxWidth, kBoxSaveHeight}, label);
    std::string_view items[std::size(kChoices)];
    for (int i = 0; i < count; ++i) items[i] = offered[i]->item;
    frame.draw({.width = kBoxWidth,
                .height = count + 2,
                .items = std::span(items, static_cast<std::size_t>(count))},
               ui.palette.attrCommandBox);
    confinePointer(boxColumn + 1, boxRow + 1, boxColumn + 11, boxRow + count, boxColumn + 1,
                   boxRow + 1);

    result = runChoiceBox(boxColumn, boxRow, offered, count, form);

    // Replaces the confinement left by the box or by a list panel, while the frame is still open.
    if (form == ActionForm::Global) {
      releasePointer(kActionSlotColumn, anchorRow);
    } else {
      confineToOptionPanel(anchorRow);
    }
  }
  return result;
}
