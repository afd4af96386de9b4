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
constexpr int kItemOffset = 2, kItemLength = 9;

constexpr int kFollowLabelOffset = 20, kFollowLabelLength = 14;
constexpr int kFollowLastRow = 18, kFollowLastColumn = 66;

struct Pick {
  int topRow;  // the panel's top border
  void (*paint)();
  void (*track)(bool picker);
  const std::int16_t* hovered;
  std::int16_t* firstVisible;
  ActionRef (*picked)(int position);
};

const Pick kMenuPick = {
    .topRow = kMenuListTopRow,
    .paint = paintMenuListPanel,
    .track = trackMenuListPanel,
    .hovered = &editor.menuListPanel.hovered,
    .firstVisible = &editor.menuListPanel.firstVisible,
    .picked = [](int position) -> ActionRef { return menuAt(menuData, position); }};
const Pick kMacroPick = {
    .topRow = kMacroListTopRow,
    .paint = paintMacroListPanel,
    .track = trackMacroListPanel,
    .hovered = &editor.macroListPanel.hovered,
    .firstVisible = &editor.macroListPanel.firstVisibleMacro,
    .picked = [](int position) -> ActionRef { return macroAt(menuData, position); }};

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
ActionChoice runPick(const Pick& pick, ActionForm form) {
  CellRun firstSlot = listPanelSlot(pick.topRow, 0);
  confinePointer(kListPanelFirstInnerColumn, pick.topRow, kListPanelLastInnerColumn,
                 pick.topRow + kListPanelHeight - 2, firstSlot.column, firstSlot.row);
  // In the option form the option editors lie over the panel: it is painted
  // over them for the pick, with the row above it and the column right of it.
  // The restored screen shows the panel as it was, so a scroll during the
  // pick is undone with it.
  std::optional<PopupFrame> covered;
  std::int16_t firstVisible = *pick.firstVisible;
  if (form == ActionForm::Option) {
    covered.emplace(ScreenArea{0, pick.topRow - 1, kListPanelWidth + 1, kListPanelHeight + 1},
                    CellRun{}, PointerWhileOpen::AlreadyHidden);
    pick.paint();
  }
  mouseShow();
  ActionChoice result{false, ActionRef{}};
  for (;;) {
    pollMouse();
    if (ui.mouse.rightButton == ButtonState::Click) break;
    pick.track(true);
    if (ui.mouse.leftButton == ButtonState::Click && *pick.hovered != kNoEntry) {
      result = ActionChoice{true, pick.picked(*pick.hovered)};
      break;
    }
  }
  mouseHide();
  clearHighlight();
  if (covered) {
    covered.reset();
    *pick.firstVisible = firstVisible;
  }
  return result;
}

ActionChoice runChoiceBox(int boxColumn, int boxRow, const ChoiceItem* const offered[], int count,
                          ActionForm form) {
  for (;;) {
    pollMouse();
    if (ui.mouse.rightButton == ButtonState::Click) return ActionChoice{false, ActionRef{}};
    int index = ui.mouse.pointerRow - (boxRow + 1);
    if (index < 0 || index >= count) continue;  // the pointer is confined to the choices
    const ChoiceItem& item = *offered[index];
    highlight(boxColumn + kItemOffset, ui.mouse.pointerRow, kItemLength, item.message, nullptr);
    if (ui.mouse.leftButton != ButtonState::Click) continue;
    switch (item.choice) {
      case Choice::Empty:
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
  if (ui.mouse.leftButton != ButtonState::Click) return ActionChoice{false, ActionRef{}};
  const ChoiceItem* offered[4];
  int count = offeredChoices(refKind, form, offered);
  bool follow = refKind == ActionRefKind::FollowAction;

  // The opener's label stays lit while the selector is open.
  CellRun label =
      follow ? CellRun{anchorColumn - kFollowLabelOffset, anchorRow + 1, kFollowLabelLength}
             : CellRun{anchorColumn, anchorRow, kActionSlotWidth};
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

    if (form == ActionForm::Global) {
      releasePointer(kActionSlotColumn, anchorRow);
    } else {
      confineToOptionPanel(anchorRow);
    }
  }
  return result;
}
