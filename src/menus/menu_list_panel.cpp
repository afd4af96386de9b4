/*
 * Paints the menu list panel and turns each poll of the pointer into a highlight, a scroll or the
 * opening of a pop-up or the option editor. Twelve slots show consecutive list positions from
 * `firstVisible` on, filled down each column of three, so a scroll moves by one column.
 * `trackMenuListPanel` picks the handler by pointer row, and the handlers read the shared `mouse`
 * state.
 */
#include "menus/menu_list_panel.h"

#include "menus/menu_popup.h"
#include "menus/option_list_editor.h"
#include "model/document.h"
#include "shell/shell.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/status.h"

MenuListPanel menuListPanel;

namespace {

constexpr int kTopRow = 4, kBottomRow = 12;
constexpr int kLeftColumn = 0, kRightColumn = 46;
constexpr int kInnerWidth = 45;

// Row 4, columns 0 to 46: the left arrow at 3, the title between half blocks
// at 16 and 30, the right arrow at 43.  The right arrow (0x1A) is written as
// a text of its own, so here it stands as a blank.
constexpr char kTopBorder[] =
    "\xDA\xC4 \x1B \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4"
    "\xDD Menu   List \xDE"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4   \xC4\xBF";
constexpr char kRightArrow[] = "\x1A";
constexpr int kRightArrowColumn = 43;

constexpr int kPanelSlots = 12, kSlotsPerColumn = 3, kSlotWidth = 10;
constexpr int kSlotColumnPitch = 11, kFirstSlotRow = 6, kSlotRowPitch = 2;

constexpr int kLeftScrollFirst = 2, kLeftScrollLast = 4;
constexpr int kRightScrollFirst = 42, kRightScrollLast = 44;
constexpr int kAddFirst = 16, kAddLast = 30;
// Columns 17 to 29, between the two half blocks. The Add pop-up works out the same run from its
// anchor (20 - 3 = 17, row 5 - 1 = 4, 13 cells), so these constants have to move together.
constexpr int kAddHighlightColumn = 17, kAddHighlightLength = 13;
constexpr int kAddPopupColumn = 20, kAddPopupRow = 5;

// Slot 7 is in the third column, second row: column 2 + 11 * 2 = 24, row 6 + 2 * 1 = 8.
int slotColumn(int slot) {
  return 2 + kSlotColumnPitch * (slot / kSlotsPerColumn);
}
int slotRow(int slot) {
  return kFirstSlotRow + kSlotRowPitch * (slot % kSlotsPerColumn);
}

bool within(int value, int first, int last) {
  return value >= first && value <= last;
}

void boundaryMessage() {
  showError("End of Menu List Boundary");
}

// The slots are drawn anew: a slot's highlight has to go first, or its
// restoring inversion would later fall on the fresh cells.
void refreshScrolled() {
  clearHighlight();
  refreshMenuList();
}

void scrollLeft() {
  // Scrolls only while a menu would remain in the first column: with 7 menus `firstVisible` goes
  // 0, 3, 6 and stops, as 6 is not below 7 - 3.
  if (menuListPanel.firstVisible < menuData.menuCount - kSlotsPerColumn) {
    menuListPanel.firstVisible += kSlotsPerColumn;
    refreshScrolled();
  } else {
    boundaryMessage();
  }
}

void scrollRight() {
  if (menuListPanel.firstVisible > 0) {
    menuListPanel.firstVisible -= kSlotsPerColumn;
    refreshScrolled();
  } else {
    boundaryMessage();
  }
}

// Keeps the click position, to which closing the Add pop-up returns the pointer, and clears the
// change flag so that a flag found set afterwards comes from what was opened.
void rememberClick() {
  shell.returnColumn = mouse.pointerColumn;
  shell.returnRow = mouse.pointerRow;
  shell.changeFlag = 0;
}

void trackTopBorder(bool picker) {
  menuListPanel.hoverValid = 0;
  bool matched = false;
  bool click = mouse.leftButton == ButtonState::Click;
  int column = mouse.pointerColumn;
  if (within(column, kLeftScrollFirst, kLeftScrollLast)) {
    matched = true;
    showStatus("Scrolling Menu List to Left", 1);
    if (click) scrollLeft();
  }
  if (within(column, kRightScrollFirst, kRightScrollLast)) {
    matched = true;
    showStatus("Scrolling Menu List to Right", 1);
    if (click) scrollRight();
  }
  // A picker only chooses among existing menus, so there the title is not an item and counts as
  // unmatched.
  if (!picker && within(column, kAddFirst, kAddLast)) {
    matched = true;
    highlight(kAddHighlightColumn, kTopRow, kAddHighlightLength, "Add a New Menu Entry", nullptr);
    if (click) {
      rememberClick();
      openMenuPopup(kAddPopupColumn, kAddPopupRow, MenuPopupForm::Add);
      // An added menu may also have moved `firstVisible`, so the whole list is redrawn.
      if (shell.changeFlag) refreshMenuList();
    }
  }
  if (!matched) clearHighlight();
}

void leaveSlot() {
  menuListPanel.hoverValid = 0;
  clearHighlight();
}

void trackEntryRow(bool picker) {
  int column = mouse.pointerColumn, row = mouse.pointerRow;
  // Slot column k holds columns 11k + 2 to 11k + 11; 11k + 1 is the gap before it.
  int k = column < 1 ? 0 : (column - 1) / kSlotColumnPitch;
  // Column 12 gives k = 11 / 11 = 1 and is the gap 11 * 1 + 1; column 13 starts the second slot.
  // The right border, column 46, is no gap but gives k = 4, which the next test rejects.
  bool gap = column < 2 || column == kSlotColumnPitch * k + 1;
  if (gap || k >= kPanelSlots / kSlotsPerColumn) return leaveSlot();
  // Row 8 in the second column with `firstVisible` 3 is position 3 + 3 + 1 = 7.
  int position = menuListPanel.firstVisible + kSlotsPerColumn * k + (row - kFirstSlotRow) / 2;
  PopupMenu* menu = position < menuData.menuCount ? menuAt(position) : nullptr;
  if (!menu) return leaveSlot();
  menuData.currentMenu = menu;
  menuListPanel.hoverValid = 1;
  int first = kSlotColumnPitch * k + 2;
  highlight(first, row, kSlotWidth,
            picker ? "Select Menu Entry ( L_Btn/Yes )" : "Menu List ( Press L_Btn for Editing )",
            menu->title);
  if (picker || mouse.leftButton != ButtonState::Click) return;
  rememberClick();
  clearHighlight();
  editMenuOptions(first + 5, row + 1);
}

}  // namespace

void paintMenuListPanel() {
  std::uint16_t attribute = palette.attrPanel;
  putText(kLeftColumn, kTopRow, kTopBorder, 1, attribute);
  putText(kRightArrowColumn, kTopRow, kRightArrow, 1, attribute);
  for (int row = kTopRow + 1; row < kBottomRow; ++row) {
    putText(kLeftColumn, row, "\xB3", 1, attribute);
    putText(kLeftColumn + 1, row, " ", kInnerWidth, attribute);
    putText(kRightColumn, row, "\xB3", 1, attribute);
  }
  putText(kLeftColumn, kBottomRow, "\xC0", 1, attribute);
  putText(kLeftColumn + 1, kBottomRow, "\xC4", kInnerWidth, attribute);
  putText(kRightColumn, kBottomRow, "\xD9", 1, attribute);
  refreshMenuList();
}

void refreshMenuList() {
  mouseHide();
  for (int slot = 0; slot < kPanelSlots; ++slot) {
    // Slots past the end of the list get null instead of being skipped.
    PopupMenu* menu = menuAt(menuListPanel.firstVisible + slot);
    showName(slotColumn(slot), slotRow(slot), menu, kSlotWidth, NameMode::List);
  }
  mouseShow();
}

void trackMenuListPanel(bool picker) {
  int row = mouse.pointerRow;
  if (row == kTopRow) {
    trackTopBorder(picker);
  } else if (row == 6 || row == 8 || row == 10) {
    trackEntryRow(picker);
  } else {
    leaveSlot();
  }
}
