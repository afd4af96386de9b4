/*
 * Draws the list panels and turns the polled pointer into scrolling, highlighting and the panel's
 * callbacks. trackListPanel reads ui.mouse, so the caller polls first; it sends the pointer's row
 * to trackTopBorder or trackEntryRow. Both panels' code is shared: what differs comes from the
 * description, whose firstVisible and hovered point at state kept elsewhere. firstVisible ties
 * drawing and tracking together, since both use it to convert between slots and list positions.
 */
#include "ui/list_panel.h"

#include "platform/cp437_box.h"
#include "ui/frame.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

constexpr int kLeftColumn = 0;

// The top border from column 0: the left arrow at 3, the title between half
// blocks at 16 and 30 (the title itself from column 18), the right arrow at 43.
constexpr int kTitleHalfBlockColumn = 16;
constexpr char kLeftArrow[] = {' ', cp437::kArrowLeft, ' ', '\0'};
constexpr char kRightArrow[] = {' ', cp437::kArrowRight, ' ', '\0'};
constexpr FrameText kArrows[] = {{2, 0, kLeftArrow}, {42, 0, kRightArrow}};

constexpr int kPanelSlots = 12, kSlotsPerColumn = 3, kSlotColumns = kPanelSlots / kSlotsPerColumn;
constexpr int kFirstSlotColumn = 2, kSlotColumnPitch = 11;
constexpr int kFirstSlotRowOffset = 2, kSlotRowPitch = 2;

struct Zone {
  int first, last;
};
// The Add zone takes in both half blocks, columns 16 and 30, while the highlight covers only the
// 13 cells between them.
constexpr Zone kLeftScroll{2, 4}, kRightScroll{42, 44}, kAddZone{16, 30};
constexpr int kTitleHighlightColumn = 17, kTitleHighlightLength = 13;

bool within(int column, Zone zone) {
  return column >= zone.first && column <= zone.last;
}

int firstSlotRow(const ListPanelDescription& panel) {
  return panel.topRow + kFirstSlotRowOffset;
}

bool isEntryRow(const ListPanelDescription& panel, int row) {
  int offset = row - firstSlotRow(panel);
  return offset >= 0 && offset < kSlotsPerColumn * kSlotRowPitch && offset % kSlotRowPitch == 0;
}

// The slots are drawn anew: a slot's highlight has to go first, or its
// restoring inversion would later fall on the fresh cells.
void refreshScrolled(const ListPanelDescription& panel) {
  clearHighlight();
  refreshListPanel(panel);
}

// Moves on to later entries, as long as at least one stays in view. With 14 entries firstVisible
// goes 0, 3, 6, 9, 12 and is then refused, since 12 is not below 14 - 3.
void scrollLeft(const ListPanelDescription& panel) {
  if (*panel.firstVisible < panel.count() - kSlotsPerColumn) {
    *panel.firstVisible += kSlotsPerColumn;
    refreshScrolled(panel);
  } else {
    showError(panel.boundaryMessage);
  }
}

void scrollRight(const ListPanelDescription& panel) {
  // As firstVisible is a multiple of 3, a step back from anything above 0 cannot go below 0.
  if (*panel.firstVisible > 0) {
    *panel.firstVisible -= kSlotsPerColumn;
    refreshScrolled(panel);
  } else {
    showError(panel.boundaryMessage);
  }
}

// A scroll zone leaves the highlight as it is; only status area 1 changes.
void trackTopBorder(const ListPanelDescription& panel, bool picker) {
  int column = ui.mouse.pointerColumn;
  bool click = ui.mouse.leftButton == ButtonState::Click;
  if (within(column, kLeftScroll)) {
    showStatus(panel.scrollLeftMessage, StatusArea::Message);
    if (click) scrollLeft(panel);
  } else if (within(column, kRightScroll)) {
    showStatus(panel.scrollRightMessage, StatusArea::Message);
    if (click) scrollRight(panel);
  } else if (!picker && within(column, kAddZone)) {
    CellRun title = listPanelTitle(panel.topRow);
    highlight(title.column, title.row, title.length, panel.addMessage, nullptr);
    if (click) panel.openAdd();
  } else {
    clearHighlight();
  }
}

void trackEntryRow(const ListPanelDescription& panel, bool picker) {
  int column = ui.mouse.pointerColumn, row = ui.mouse.pointerRow;
  // Slot column k holds columns 11k + 2 to 11k + 11; 11k + 1 is the gap before it.
  int k = (column - 1) / kSlotColumnPitch;
  // Column 12 gives k = 1 and is the gap, 13 is the first cell of slot column 1, and 45 gives k =
  // 4, past the last slot column.
  if (column < kFirstSlotColumn || column == kSlotColumnPitch * k + 1 || k >= kSlotColumns)
    return clearHighlight();
  // With firstVisible 3, column 25 on the second entry row gives k = 2 and position 3 + 6 + 1 =
  // 10.
  int position =
      *panel.firstVisible + kSlotsPerColumn * k + (row - firstSlotRow(panel)) / kSlotRowPitch;
  if (position >= panel.count()) return clearHighlight();
  *panel.hovered = static_cast<std::int16_t>(position);
  // Has to come before openEntry below, which is given only the slot's cells and not the position.
  if (!picker) panel.select(position);
  CellRun slot = listPanelSlot(panel.topRow, position - *panel.firstVisible);
  highlight(slot.column, slot.row, slot.length, picker ? panel.pickMessage : panel.editMessage,
            panel.titleAt(position));
  if (!picker && ui.mouse.leftButton == ButtonState::Click) panel.openEntry(slot.column, slot.row);
}

}  // namespace

// Slots are filled column by column: slot s is in slot column s / 3.
CellRun listPanelSlot(int topRow, int slot) {
  // Slot 7 is in slot column 2, second row: column 24, four rows below the top border.
  return {kFirstSlotColumn + kSlotColumnPitch * (slot / kSlotsPerColumn),
          topRow + kFirstSlotRowOffset + kSlotRowPitch * (slot % kSlotsPerColumn), kListSlotWidth};
}

CellRun listPanelTitle(int topRow) {
  return {kTitleHighlightColumn, topRow, kTitleHighlightLength};
}

void paintListPanel(const ListPanelDescription& panel) {
  drawFrame(kLeftColumn, panel.topRow,
            {.width = kListPanelWidth,
             .height = kListPanelHeight,
             .lines = FrameLines::Single,
             .title = {kTitleHalfBlockColumn, panel.title},
             .texts = kArrows},
            ui.palette.attrPanel);
  // Comes after the frame, whose inside rows are drawn blank and would wipe the slots.
  refreshListPanel(panel);
  if (panel.paintAlso) panel.paintAlso();
}

// With 14 entries and firstVisible 0, one step to 3 is enough, as positions 3 to 14 are then in
// view. A list of twelve or fewer is left where it is.
void scrollOnToLastEntry(const ListPanelDescription& panel) {
  while (*panel.firstVisible + kPanelSlots < panel.count()) *panel.firstVisible += kSlotsPerColumn;
}

void refreshListPanel(const ListPanelDescription& panel) {
  mouseHide();
  int count = panel.count();
  for (int slot = 0; slot < kPanelSlots; ++slot) {
    int position = *panel.firstVisible + slot;
    CellRun cells = listPanelSlot(panel.topRow, slot);
    // Slots past the last entry are passed null, so titleAt is only asked for positions below
    // count().
    showName(cells.column, cells.row, position < count ? panel.titleAt(position) : nullptr,
             cells.length);
  }
  mouseShow();
}

// `hovered` is reset before anything else, so every path that does not light an entry leaves
// kNoEntry and no position from an earlier poll survives.
void trackListPanel(const ListPanelDescription& panel, bool picker) {
  *panel.hovered = kNoEntry;
  int row = ui.mouse.pointerRow;
  if (row == panel.topRow) {
    trackTopBorder(panel, picker);
  } else if (isEntryRow(panel, row)) {
    trackEntryRow(panel, picker);
  } else {
    clearHighlight();
  }
}
