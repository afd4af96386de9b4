#include "editors/menus/option_list_editor.h"

#include <optional>

#include "document/menu_box_line.h"
#include "editors/editor_state.h"
#include "editors/menus/menu_attributes.h"
#include "editors/menus/menu_list_panel.h"
#include "editors/menus/menu_popup.h"
#include "editors/menus/option_command_box.h"
#include "ui/input.h"
#include "ui/list_panel.h"
#include "ui/modal_loop.h"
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

// The cells under the box, saved afresh each time the box is drawn.
using UnderBox = std::optional<SavedCells>;

// Brings the menu's width up to date, places the box, saves the screen under
// it into `under` and draws it.
void drawMenuBox(int x, int y, UnderBox& under) {
  recomputeMenuBox();
  const PopupMenu* menu = editor.currentMenu;
  OptionListEditor& box = editor.optionListEditor;
  int n = menu->optionCount();
  bool movedUp = y + n + 4 > kLastRow;
  box.top = static_cast<std::int16_t>(movedUp ? 20 - n : y);
  box.slotHighlight = static_cast<std::int16_t>(movedUp ? kEditorColumnInSlot : kListSlotWidth);
  under.emplace(ScreenArea{x, box.top, menu->width + 4, n + 5});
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

// Shows the changed menu: its slot with the possibly new title and the box
// with its new size and place.
void redraw(int x, int y, UnderBox& under) {
  under.reset();
  showName(x - kEditorColumnInSlot, y - 1, editor.currentMenu, kListSlotWidth, NameMode::List);
  drawMenuBox(x, y, under);
  invertSlot(x, y);
}

}  // namespace

void editMenuOptions(int x, int y) {
  mouseHide();
  UnderBox under;
  drawMenuBox(x, y, under);
  invertSlot(x, y);
  int restingRow = editor.optionListEditor.top + 1;
  confine(x, restingRow);
  // The title rows lead to the menu pop-up, every other row to its option.
  auto onTitle = [] { return ui.mouse.pointerRow <= editor.optionListEditor.top + 2; };
  runModalLoop({
      .hover =
          [&] {
            editor.changeFlag = false;
            const PopupMenu* menu = editor.currentMenu;
            int row = onTitle() ? editor.optionListEditor.top + 1 : ui.mouse.pointerRow;
            highlight(x + 2, row, menu->width, kEditorStatus, menu->title);
            return Modal::Stay;
          },
      .leftClick =
          [&] {
            PopupMenu* menu = editor.currentMenu;
            int width = menu->width, top = editor.optionListEditor.top, row = ui.mouse.pointerRow;
            bool titleClicked = onTitle();
            if (titleClicked) {
              if (openMenuPopup(x + width + 2, top + 2, RecordPopupForm::Command))
                return Modal::Close;
            } else {
              restingRow = row;
              editor.currentOption = optionAt(row - top - 3);
              editOptionCommands(
                  x + width + 2, row + 1,
                  menu->optionCount() == 0 ? OptionBoxForm::FirstOption : OptionBoxForm::Full);
            }
            if (editor.changeFlag) redraw(x, y, under);
            if (titleClicked) restingRow = editor.optionListEditor.top + 1;
            confine(x, restingRow);
            return Modal::Stay;
          },
  });
  clearHighlight();
  invertSlot(x, y);
  under.reset();
  releasePointer(editor.returnColumn, editor.returnRow);
  if (editor.changeFlag) refreshMenuList();
  mouseShow();
}
