#include "ui/screen.h"

#include <cstddef>

#include "ui/mouse.h"
#include "ui/ui_state.h"

namespace {

constexpr Palette kMonochromePalette = {0x07, 0x07, 0x78, 0x78, 0x78, 0x07,
                                        0x07, 0x07, 0x0F, 0x07, 0x0F, 0x07};
constexpr Palette kColourPalette = {0x0B, 0x0A, 0x1A, 0x5A, 0x5E, 0x0E,
                                    0x0C, 0x0D, 0x4F, 0x1F, 0x1C, 0x0E};

constexpr int kCells = platform::kColumns * platform::kRows;

// Only the low 8 bits of a position address the screen; the offset wraps
// inside the 4000 bytes of the page.
int cellIndex(int column, int row) {
  return ((row & 0xFF) * platform::kColumns + (column & 0xFF)) % kCells;
}

Cell& cell(int index) {
  return ui.screen.video[index % kCells];
}

// The saved cell of `area` for a screen cell, or null when the area does not
// hold it; rows are laid out as saveArea reads them, wrapping at the edges.
Cell* savedCell(const SavedArea& area, int index) {
  for (int r = 0; r < area.height; ++r) {
    int offset = (index - cellIndex(area.column, area.row + r) + kCells) % kCells;
    if (offset < area.width) return area.cells + r * area.width + offset;
  }
  return nullptr;
}

// Where a drawn cell goes: on the screen, or beneath the open boxes into the
// area saved first over it, which holds what lies under all of them.
Cell& drawnCell(int index) {
  index %= kCells;
  if (ui.screen.drawingBeneath > 0)
    for (const SavedArea& area : ui.screen.open)
      if (Cell* saved = savedCell(area, index)) return *saved;
  return cell(index);
}

void forgetArea(const Cell* buffer) {
  std::erase_if(ui.screen.open, [buffer](const SavedArea& area) { return area.cells == buffer; });
}

}  // namespace

bool detectDisplay() {
  platform::biosSetMode(3);
  int mode = platform::biosGetMode();
  ui.monochrome = mode == 7;
  ui.screen.video = platform::videoMemory(mode);
  hideCursor();
  return ui.monochrome;
}

void selectPalette(bool monochrome) {
  ui.palette = monochrome ? kMonochromePalette : kColourPalette;
}

void setTextMode() {
  platform::biosSetMode(3);
}
void hideCursor() {
  platform::biosSetCursorShape(0x2000);
}
void showCursor() {
  platform::biosSetCursorShape(0x0607);
}
void setCursor(int column, int row) {
  platform::biosSetCursorPosition(column, row);
}

void putText(int column, int row, const char* text, std::uint8_t repeat, std::uint16_t attribute) {
  if (!text || !*text) return;
  int index = cellIndex(column, row);
  auto attr = static_cast<std::uint8_t>(attribute);
  for (int i = 0; i < repeat; ++i)
    drawnCell(index++) = Cell{static_cast<std::uint8_t>(text[0]), attr};
  for (const char* p = text + 1; *p; ++p)
    drawnCell(index++) = Cell{static_cast<std::uint8_t>(*p), attr};
}

void invertRun(int column, int row, int count) {
  mouseHide();
  int index = cellIndex(column, row);
  for (int i = 0; i < count; ++i) drawnCell(index + i).attr ^= kInvertMask;
  mouseShow();
}

void saveArea(int column, int row, int width, int height, Cell* buffer) {
  mouseHide();
  Cell* saved = buffer;
  for (int r = 0; r < height; ++r) {
    int index = cellIndex(column, row + r);
    for (int c = 0; c < width; ++c) *saved++ = cell(index + c);
  }
  mouseShow();
  forgetArea(buffer);
  ui.screen.open.push_back(SavedArea{column, row, width, height, buffer});
}

void restoreArea(int column, int row, int width, int height, const Cell* buffer) {
  mouseHide();
  const Cell* saved = buffer;
  for (int r = 0; r < height; ++r) {
    int index = cellIndex(column, row + r);
    for (int c = 0; c < width; ++c) cell(index + c) = *saved++;
  }
  mouseShow();
  forgetArea(buffer);
}

SavedCells::SavedCells(ScreenArea area)
    : area_(area), cells_(static_cast<std::size_t>(area.width * area.height)) {
  saveArea(area_.column, area_.row, area_.width, area_.height, cells_.data());
}

SavedCells::~SavedCells() {
  restore();
}

void SavedCells::restore() {
  restoreArea(area_.column, area_.row, area_.width, area_.height, cells_.data());
}

DrawBeneathBoxes::DrawBeneathBoxes() {
  ++ui.screen.drawingBeneath;
}

DrawBeneathBoxes::~DrawBeneathBoxes() {
  --ui.screen.drawingBeneath;
}

Cell cellAt(int column, int row) {
  return cell(cellIndex(column, row));
}
