/*
 * Describes the menu list to the shared list panel code: a table of screen rows, messages and
 * callbacks that read `menuData` and `editor`. The exported functions pass that one table on, so
 * painting, refreshing and tracking agree on the same scroll position. Selecting a slot sets
 * `currentMenu`, which the option list editor then works on.
 */
#include "editors/menus/menu_list_panel.h"

#include "document/document.h"
#include "editors/editor_state.h"
#include "editors/main_screen.h"
#include "editors/menus/menu_popup.h"
#include "editors/menus/option_list_editor.h"
#include "ui/input.h"
#include "ui/list_panel.h"
#include "ui/status.h"

namespace {

constexpr int kAddPopupColumn = 20, kAddPopupRow = 5;

void openAddPopup() {
  rememberOpeningClick();
  openMenuPopup(kAddPopupColumn, kAddPopupRow, RecordPopupForm::Add);
  // The pop-up clears the change flag before its loop, so a set flag here means that a menu was
  // added.
  if (editor.changeFlag) refreshMenuList();
}

// The offsets must match the editor, which subtracts them again to find the slot it inverts: a
// slot at column 10, row 6 gives (15, 7).
void openOptionEditor(int slotColumn, int row) {
  rememberOpeningClick();
  clearHighlight();
  editMenuOptions(slotColumn + kEditorColumnInSlot, row + 1);
}

const ListPanelDescription kMenuList = {
    .topRow = kMenuListTopRow,
    .title = "Menu   List",
    .scrollLeftMessage = "Scrolling Menu List to Left",
    .scrollRightMessage = "Scrolling Menu List to Right",
    .boundaryMessage = "End of Menu List Boundary",
    .addMessage = "Add a New Menu Entry",
    .editMessage = "Menu List ( Press L_Btn for Editing )",
    .pickMessage = "Select Menu Entry ( L_Btn/Yes )",
    .firstVisible = &editor.menuListPanel.firstVisible,
    .hovered = &editor.menuListPanel.hovered,
    .count = []() -> int { return menuData.menuCount(); },
    .titleAt = [](int position) -> const char* { return menuAt(menuData, position)->title; },
    .select = [](int position) { editor.currentMenu = menuAt(menuData, position); },
    .openAdd = openAddPopup,
    .openEntry = openOptionEditor,
    .actionAt = [](int position) -> ActionRef { return menuAt(menuData, position); },
};

}  // namespace

const ListPanelDescription& menuListDescription() {
  return kMenuList;
}

void paintMenuListPanel() {
  paintListPanel(kMenuList);
}

void refreshMenuList() {
  refreshListPanel(kMenuList);
}

void trackMenuListPanel(bool picker) {
  trackListPanel(kMenuList, picker);
}
