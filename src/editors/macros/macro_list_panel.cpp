/*
 * Describes the document's macros to the general list panel through one table of callbacks, and
 * hands that table to the panel's paint, refresh and tracking functions. Selecting an entry stores
 * it in the shared editor state, where the pop-up commands find the macro to work on. Both pop-up
 * openers refresh the list afterwards if the change flag is set.
 */
#include "editors/macros/macro_list_panel.h"

#include <algorithm>

#include "document/document.h"
#include "editors/editor_state.h"
#include "editors/macros/macro_popup.h"
#include "editors/main_screen.h"
#include "ui/input.h"
#include "ui/list_panel.h"
#include "ui/status.h"

namespace {

constexpr int kAddPopupColumn = 24, kAddPopupRow = 15;
// The command pop-up opens a row below the slot but no lower than row 17, so
// that its five rows stay above the panel's bottom border.
constexpr int kLastCommandPopupRow = 17;

void openAddPopup() {
  rememberOpeningClick();
  openMacroPopup(kAddPopupColumn, kAddPopupRow, RecordPopupForm::Add);
  if (editor.changeFlag) refreshMacroList();
}

void openCommandPopup(int slotColumn, int row) {
  rememberOpeningClick();
  // A slot on row 15 opens the box on row 16; one on row 20 would give 21 and is held at 17, so
  // the box covers rows 17 to 21.
  openMacroPopup(slotColumn + kCommandPopupColumnInSlot, std::min(row + 1, kLastCommandPopupRow),
                 RecordPopupForm::Command);
  if (editor.changeFlag) refreshMacroList();
}

// Sets the pointer and the reserved flag together, because erasing sees only the pointer and
// relies on the flag. Reserved macros hold the first positions and cannot be erased, so erasing
// others never shifts them.
void selectMacro(int position) {
  editor.currentMacro = macroAt(menuData, position);
  editor.macroListPanel.currentMacroReserved = position < kReservedMacros;
}

// Count and titles are read from menuData at each call, so no copy goes stale after an add or
// erase. A position must name an existing macro, as titleAt dereferences it unchecked.
const ListPanelDescription kMacroList = {
    .topRow = kMacroListTopRow,
    .title = "Macro  List",
    .scrollLeftMessage = "Scrolling Macro List to Left",
    .scrollRightMessage = "Scrolling Macro List to Right",
    .boundaryMessage = "End of Macro List Boundary",
    .addMessage = "Add a New Macro Entry",
    .editMessage = "Macro List ( Press L_Btn for Editing )",
    .pickMessage = "Select Macro Entry ( L_Btn/Yes )",
    .firstVisible = &editor.macroListPanel.firstVisibleMacro,
    .hovered = &editor.macroListPanel.hovered,
    .count = []() -> int { return menuData.macroCount(); },
    .titleAt = [](int position) -> const char* { return macroAt(menuData, position)->title; },
    .select = selectMacro,
    .openAdd = openAddPopup,
    .openEntry = openCommandPopup,
    .actionAt = [](int position) -> ActionRef { return macroAt(menuData, position); },
    .paintAlso = paintStatusLine,  // the status line below the panel
};

}  // namespace

const ListPanelDescription& macroListDescription() {
  return kMacroList;
}

void paintMacroListPanel() {
  paintListPanel(kMacroList);
}

void refreshMacroList() {
  refreshListPanel(kMacroList);
}

void trackMacroListPanel(bool picker) {
  trackListPanel(kMacroList, picker);
}
