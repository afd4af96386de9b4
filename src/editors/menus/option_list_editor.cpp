#include "editors/menus/option_list_editor.h"

#include "document/menu_box_line.h"
#include "editors/editor_state.h"
#include "editors/menus/menu_attributes.h"
#include "editors/menus/menu_list_panel.h"
#include "editors/menus/menu_popup.h"
#include "editors/menus/option_command_box.h"
#include "ui/input.h"
#include "ui/list_panel.h"
#include "ui/mouse.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

constexpr int kLastRow = 24;
constexpr char kEditorStatus[] = "Modify Menu Entry";

void drawLine(int x, int row, const char* text, BoxLineKind kind, std::uint16_t attribute) {
  putText(x, row, formatBoxLine(editor.currentMenu->width, text, kind).text, 1, attribute);
}

// The option on line `position` of the box; null for the blank line of a menu
// without options.
MenuOption* optionAt(int position) {
  const RecordList<MenuOption>& options = editor.currentMenu->options;
  if (position < 0 || position >= static_cast<int>(options.size())) return nullptr;
  return options[static_cast<std::size_t>(position)].get();
}

// The panel slot that opened the editor, (x - 5, y - 1): inverted while the
// editor is open; inverting again shows it normally.
void invertSlot(int x, int y) {
  invertRun(x - kEditorColumnInSlot, y - 1, editor.optionListEditor.slotHighlight);
}

void confine(int x, int restingRow) {
  const PopupMenu* menu = editor.currentMenu;
  int top = editor.optionListEditor.top;
  int lastRow = top + (menu->optionCount() > 0 ? menu->optionCount() + 2 : 3);
  confinePointer(x + 1, top + 1, x + menu->width + 3, lastRow, x + 1, restingRow);
}

// Shows the changed menu: its slot with the possibly new title and the box
// with its new size and place.
void redraw(int x, int y) {
  OptionListEditor& box = editor.optionListEditor;
  restoreArea(x, box.top, box.savedWidth, box.savedHeight, box.saved);
  showName(x - kEditorColumnInSlot, y - 1, editor.currentMenu, kListSlotWidth, NameMode::List);
  drawMenuBox(x, y);
  invertSlot(x, y);
}

}  // namespace

void drawMenuBox(int x, int y) {
  recomputeMenuBox();
  const PopupMenu* menu = editor.currentMenu;
  OptionListEditor& box = editor.optionListEditor;
  int n = menu->optionCount();
  bool movedUp = y + n + 4 > kLastRow;
  box.top = static_cast<std::int16_t>(movedUp ? 20 - n : y);
  box.slotHighlight = static_cast<std::int16_t>(movedUp ? kEditorColumnInSlot : kListSlotWidth);
  box.savedWidth = static_cast<std::int16_t>(menu->width + 4);
  box.savedHeight = static_cast<std::int16_t>(n + 5);
  saveArea(x, box.top, box.savedWidth, box.savedHeight, box.saved);
  auto attribute = static_cast<std::uint16_t>(menu->video & 0xFF);
  int row = box.top;
  drawLine(x, row++, nullptr, BoxLineKind::TopBorder, attribute);
  drawLine(x, row++, menu->title, BoxLineKind::Text, attribute);
  drawLine(x, row++, nullptr, BoxLineKind::Separator, attribute);
  if (n == 0) drawLine(x, row++, "", BoxLineKind::Text, attribute);
  for (const auto& option : menu->options)
    drawLine(x, row++, option->title, BoxLineKind::Text, attribute);
  drawLine(x, row, nullptr, BoxLineKind::BottomBorder, attribute);
}

void editMenuOptions(int x, int y) {
  mouseHide();
  drawMenuBox(x, y);
  invertSlot(x, y);
  int restingRow = editor.optionListEditor.top + 1;
  bool confineAgain = true;
  for (;;) {
    if (confineAgain) confine(x, restingRow);
    confineAgain = false;
    pollMouse();
    if (ui.mouse.rightButton == ButtonState::Click) break;
    editor.changeFlag = false;
    PopupMenu* menu = editor.currentMenu;
    int width = menu->width, top = editor.optionListEditor.top, row = ui.mouse.pointerRow;
    bool click = ui.mouse.leftButton == ButtonState::Click;
    bool titleClicked = false;
    if (row <= top + 2) {
      highlight(x + 2, top + 1, width, kEditorStatus, menu->title);
      if (click) {
        if (openMenuPopup(x + width + 2, top + 2, MenuPopupForm::Command)) break;
        titleClicked = confineAgain = true;
      }
    } else {
      highlight(x + 2, row, width, kEditorStatus, menu->title);
      if (click) {
        restingRow = row;
        editor.currentOption = optionAt(row - top - 3);
        editOptionCommands(
            x + width + 2, row + 1,
            menu->optionCount() == 0 ? OptionBoxForm::FirstOption : OptionBoxForm::Full);
        confineAgain = true;
      }
    }
    if (editor.changeFlag) redraw(x, y);
    if (titleClicked) restingRow = editor.optionListEditor.top + 1;
  }
  clearHighlight();
  invertSlot(x, y);
  OptionListEditor& box = editor.optionListEditor;
  restoreArea(x, box.top, box.savedWidth, box.savedHeight, box.saved);
  releasePointer(editor.returnColumn, editor.returnRow);
  if (editor.changeFlag) refreshMenuList();
  mouseShow();
}
