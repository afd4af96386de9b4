#include "editors/menus/menu_attributes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "document/document.h"
#include "editors/editor_state.h"
#include "ui/fields.h"
#include "ui/input.h"
#include "ui/modal_loop.h"
#include "ui/popup_frame.h"
#include "ui/screen.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

constexpr std::string_view kDialogItems[] = {" X_Loc:", " Y_Loc:", " Video:"};
constexpr Frame kDialogBox{.width = 15, .height = 5, .items = kDialogItems};
constexpr int kRightmostColumn = 65;  // the dialog's right border then stands at column 79
constexpr int kValueOffset = 9, kValueWidth = 4;
constexpr int kFieldOffset = 13;
constexpr int kLastFieldColumn = 80 - kFieldWidth;

struct AttributeRow {
  std::int16_t PopupMenu::*value;
  const char* status;
  const char* label;
  std::int16_t minimum, maximum;
};

constexpr AttributeRow kRows[] = {
    {&PopupMenu::xLoc, "Set Left-Up X Location of Pop-Up Menu", "X_LOC", 0, 79},
    {&PopupMenu::yLoc, "Set Left-Up Y Location of Pop-Up Menu", "Y_LOC", 0, 24},
    {&PopupMenu::video, "Set Video Attribute of Pop-Up Menu", "VIDEO", 0, 255},
};
constexpr int kVideoRow = 2;

void formatValue(char (&text)[8], int value) {
  std::snprintf(text, sizeof text, "%4d", value);
}

// Pulls `currentMenu` back onto the screen: xLoc + width + 5 <= 79 and
// yLoc + optionCount + 1 <= 24.
void clampMenuLocation() {
  PopupMenu* menu = editor.currentMenu;
  if (menu->xLoc + menu->width + 5 > 79) menu->xLoc = static_cast<std::int16_t>(74 - menu->width);
  if (menu->yLoc + menu->optionCount() + 1 > 24)
    menu->yLoc = static_cast<std::int16_t>(21 - menu->optionCount());
}

// Asks for a new value of the row's field; true when one was stored.
bool editRow(int x, int y, int index) {
  const AttributeRow& row = kRows[index];
  int column = x + kFieldOffset;
  // Further left when the dialog stands far right, so the field's box stays on the screen.
  if (column > kLastFieldColumn) column = kLastFieldColumn;
  std::int16_t result = -1;
  numberField(column, y + index + 2, row.label, result, row.maximum, row.minimum);
  if (result == -1) return false;
  editor.currentMenu->*row.value = result;
  if (index != kVideoRow) clampMenuLocation();
  return true;
}

// Writes the three values into the dialog drawn at (x, y).
void showMenuAttributes(int x, int y) {
  clearHighlight();
  const PopupMenu* menu = editor.currentMenu;
  for (int index = 0; index < 3; ++index) {
    char text[8];
    int value = menu->*kRows[index].value;
    formatValue(text, value);
    std::uint16_t attribute =
        index == kVideoRow ? static_cast<std::uint16_t>(value & 0xFF) : ui.palette.attrDialog;
    putText(x + kValueOffset, y + 1 + index, text, 1, attribute);
  }
}

}  // namespace

void editMenuAttributes(int x, int y) {
  if (x > kRightmostColumn) x = kRightmostColumn;
  // The menu pop-up keeps its Attr. item lit meanwhile.
  PopupFrame frame({x, y, kDialogBox.width, kDialogBox.height}, CellRun{},
                   PointerWhileOpen::AlreadyHidden);
  frame.draw(kDialogBox, ui.palette.attrDialog);
  showMenuAttributes(x, y);
  confinePointer(x + 1, y + 1, x + 13, y + 3, x + 1, y + 1);
  // The row under the pointer, or -1 off the three rows the pointer is confined to.
  auto rowIndex = [y] {
    int index = ui.mouse.pointerRow - y - 1;
    return index < 0 || index > 2 ? -1 : index;
  };
  runModalLoop({
      .hover =
          [&] {
            int index = rowIndex();
            if (index < 0) return Modal::Stay;
            char value[8];
            formatValue(value, editor.currentMenu->*kRows[index].value);
            highlight(x + kValueOffset, y + 1 + index, kValueWidth, kRows[index].status, value);
            return Modal::Stay;
          },
      .leftClick =
          [&] {
            int index = rowIndex();
            if (index >= 0 && editRow(x, y, index)) {
              showMenuAttributes(x, y);
              editor.changeFlag = true;
            }
            return Modal::Stay;
          },
  });
}

void recomputeMenuBox() {
  measureMenuWidth(editor.currentMenu);
  clampMenuLocation();
}
