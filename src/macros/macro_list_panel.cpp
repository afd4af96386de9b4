/*
 * Draws the macro list as a grid of four columns by three rows and handles the pointer over it.
 * Each poll enters at trackMacroListPanel, which sends the title row to scrolling and adding, and
 * the entry rows to choosing a macro. firstVisibleMacro links drawing and tracking: both count
 * slots from it, so a change to the grid has to be made in both. Outside picker mode a click opens
 * the macro pop-up; in picker mode it is left to the caller.
 */
#include "macros/macro_list_panel.h"

#include <algorithm>

#include "macros/macro_popup.h"
#include "model/document.h"
#include "shell/shell.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/status.h"

MacroListPanel macroListPanel;

namespace {

constexpr int kTopRow = 14, kBottomRow = 22;
constexpr int kFirstEntryRow = 16, kLastEntryRow = 20;
constexpr int kRightColumn = 46;
constexpr int kSlotWidth = 10, kSlotPitch = 11, kSlotColumns = 4, kSlotsPerColumn = 3;
constexpr int kEntrySlots = kSlotColumns * kSlotsPerColumn;
constexpr int kReservedMacros = 4;

// The top border shared with the menu list panel (its title is written over
// it), the bottom border and a side row.
constexpr char kTopBorder[] =
    "\xDA\xC4 \x1B \xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xDD Menu   List \xDE"
    "\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xC4 \x1A \xC4\xBF";
constexpr char kTitle[] = "Macro  List";
constexpr int kTitleColumn = 18;
constexpr char kRightArrow[] = "\x1A";
constexpr int kRightArrowColumn = 43;
constexpr char kSide[] = "\xB3";
constexpr char kBottomLeft[] = "\xC0", kBottomLine[] = "\xC4", kBottomRight[] = "\xD9";
// The border string must fill columns 0 to 46 exactly; the size leaves out the terminating zero.
static_assert(sizeof kTopBorder - 1 == kRightColumn + 1);

struct Zone {
  int first, last;
};
// Columns on the title row, both ends included. The add zone takes in the two marks around the
// title at 16 and 30, while the highlight covers only the 13 cells between them.
constexpr Zone kLeftScroll{2, 4}, kRightScroll{42, 44}, kAddZone{16, 30};
constexpr int kAddHighlightColumn = 17, kAddHighlightLength = 13;
constexpr int kAddPopupColumn = 24, kAddPopupRow = 15;
constexpr int kLastCommandPopupRow = 17;

bool within(int column, Zone zone) {
  return column >= zone.first && column <= zone.last;
}

// Slots fill downwards first, then to the right: slot 7 is at column 2 + 11 * 2 = 24 and row 16 +
// 2 * 1 = 18.
int slotColumn(int slot) {
  return 2 + kSlotPitch * (slot / kSlotsPerColumn);
}
int slotRow(int slot) {
  return kFirstEntryRow + 2 * (slot % kSlotsPerColumn);
}

// The slots are drawn anew: a slot's highlight has to go first, or its
// restoring inversion would later fall on the fresh cells.
void refreshScrolled() {
  clearHighlight();
  refreshMacroList();
}

// Moves on by one grid column while that leaves at least one macro in view. With 14 macros the
// start can go from 9 to 12; with 12 it stops at 9, and with three or fewer it does not move.
void scrollLeft() {
  if (macroListPanel.firstVisibleMacro < menuData.macroCount - kSlotsPerColumn) {
    macroListPanel.firstVisibleMacro += kSlotsPerColumn;
    refreshScrolled();
  } else {
    showError("End of Macro List Boundary");
  }
}

// Steps of three bring the start back to exactly 0 only while it is a multiple of 3, so nothing
// may set it to another value.
void scrollRight() {
  if (macroListPanel.firstVisibleMacro > 0) {
    macroListPanel.firstVisibleMacro -= kSlotsPerColumn;
    refreshScrolled();
  } else {
    showError("End of Macro List Boundary");
  }
}

// Called before a pop-up opens, while the mouse state still holds the cell of the click.
void rememberClick() {
  shell.returnColumn = mouse.pointerColumn;
  shell.returnRow = mouse.pointerRow;
  shell.changeFlag = 0;
}

void trackTopBorder(bool picker) {
  macroListPanel.hoverValid = 0;
  int column = mouse.pointerColumn;
  bool clicked = mouse.leftButton == ButtonState::Click;
  bool matched = false;
  if (within(column, kLeftScroll)) {
    matched = true;
    if (clicked) scrollLeft();
    // Written after the scroll, because removing the highlight there clears the status line.
    showStatus("Scrolling Macro List to Left", 1);
  }
  if (within(column, kRightScroll)) {
    matched = true;
    if (clicked) scrollRight();
    showStatus("Scrolling Macro List to Right", 1);
  }
  if (!picker && within(column, kAddZone)) {
    matched = true;
    highlight(kAddHighlightColumn, kTopRow, kAddHighlightLength, "Add a New Macro Entry", nullptr);
    if (clicked) {
      rememberClick();
      openMacroPopup(kAddPopupColumn, kAddPopupRow, MacroPopupForm::Add);
    }
  }
  if (!matched) clearHighlight();
}

void leaveEntries() {
  macroListPanel.hoverValid = 0;
  clearHighlight();
}

void trackEntryRow(bool picker) {
  int column = mouse.pointerColumn, row = mouse.pointerRow;
  // Works out to (column - 1) / 11. Column 30 gives k = 2, whose slot spans columns 24 to 33; on
  // row 18 that is three macros for each of two columns plus one, seven past the first visible.
  int k = std::max(0, (column - 11 + kSlotPitch - 1) / kSlotPitch);
  // Leaves out the frame, the one-cell gaps at columns 12, 23 and 34, and what lies right of the
  // fourth column, where k reaches 4.
  if (column < 2 || column == kSlotPitch * k + 1 || k >= kSlotColumns) return leaveEntries();
  int position =
      macroListPanel.firstVisibleMacro + kSlotsPerColumn * k + (row - kFirstEntryRow) / 2;
  // Set before the range check, so it also changes over a slot that has no macro.
  macroListPanel.currentMacroReserved = position < kReservedMacros ? 1 : 0;
  if (position >= menuData.macroCount) return leaveEntries();
  Macro* macro = macroAt(position);
  if (!macro) return leaveEntries();
  // Merely pointing at an entry makes it the current macro, and it stays so after the pointer
  // leaves; the command pop-up opened below finds it already set.
  menuData.currentMacro = macro;
  macroListPanel.hoverValid = 1;
  highlight(kSlotPitch * k + 2, row, kSlotWidth,
            picker ? "Select Macro Entry ( L_Btn/Yes )" : "Macro List ( Press L_Btn for Editing )",
            macro->title);
  if (picker || mouse.leftButton != ButtonState::Click) return;
  rememberClick();
  // Entry rows are 16, 18 and 20, so the pop-up opens at row 17 for each of them; only its column
  // follows the entry, from 8 to 41.
  openMacroPopup(kSlotPitch * k + 8, std::min(row + 1, kLastCommandPopupRow),
                 MacroPopupForm::Command);
}

}  // namespace

void paintMacroListPanel() {
  std::uint16_t attribute = palette.attrPanel;
  putText(0, kTopRow, kTopBorder, 1, attribute);
  // Covers the 11 letters and spaces of the menu title in the border, so both titles need the same
  // length.
  putText(kTitleColumn, kTopRow, kTitle, 1, attribute);
  putText(kRightArrowColumn, kTopRow, kRightArrow, 1, attribute);
  for (int row = kTopRow + 1; row < kBottomRow; ++row) {
    putText(0, row, kSide, 1, attribute);
    putText(1, row, " ", kRightColumn - 1, attribute);
    putText(kRightColumn, row, kSide, 1, attribute);
  }
  putText(0, kBottomRow, kBottomLeft, 1, attribute);
  putText(1, kBottomRow, kBottomLine, kRightColumn - 1, attribute);
  putText(kRightColumn, kBottomRow, kBottomRight, 1, attribute);
  paintStatusLine();
  refreshMacroList();
}

void refreshMacroList() {
  mouseHide();
  // Goes through all twelve slots even when fewer macros are left, so that slots past the end of
  // the list are redrawn after a scroll.
  for (int slot = 0; slot < kEntrySlots; ++slot) {
    Macro* macro = macroAt(macroListPanel.firstVisibleMacro + slot);
    showName(slotColumn(slot), slotRow(slot), macro, kSlotWidth, NameMode::List);
  }
  mouseShow();
}

// Entries stand on every second row, 16, 18 and 20. The rows between them, like the rest of the
// panel, drop the highlight.
void trackMacroListPanel(bool picker) {
  int row = mouse.pointerRow;
  if (row == kTopRow) {
    trackTopBorder(picker);
  } else if (row >= kFirstEntryRow && row <= kLastEntryRow && (row - kFirstEntryRow) % 2 == 0) {
    trackEntryRow(picker);
  } else {
    leaveEntries();
  }
}
