#include "ui/screen.h"

#include "ui/mouse.h"
#include "ui/ui_state.h"

namespace {

constexpr Palette kMonochromePalette = {0x07, 0x07, 0x78, 0x78, 0x78, 0x07,
                                        0x07, 0x07, 0x0F, 0x07, 0x0F, 0x07};
constexpr Palette kColourPalette = {0x0B, 0x0A, 0x1A, 0x5A, 0x5E, 0x0E,
                                    0x0C, 0x0D, 0x4F, 0x1F, 0x1C, 0x0E};

// Only the low 8 bits of a position address the screen; the offset wraps
// inside the 4000 bytes of the page.
int cellIndex(int column, int row) {
  return ((row & 0xFF) * platform::kColumns + (column & 0xFF)) %
         (platform::kColumns * platform::kRows);
}

Cell& cell(int index) {
  return ui.screen.video[index % (platform::kColumns * platform::kRows)];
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
  for (int i = 0; i < repeat; ++i) cell(index++) = Cell{static_cast<std::uint8_t>(text[0]), attr};
  for (const char* p = text + 1; *p; ++p) cell(index++) = Cell{static_cast<std::uint8_t>(*p), attr};
}

void invertRun(int column, int row, int count) {
  mouseHide();
  int index = cellIndex(column, row);
  for (int i = 0; i < count; ++i) cell(index + i).attr ^= kInvertMask;
  mouseShow();
}

void saveArea(int column, int row, int width, int height, Cell* buffer) {
  mouseHide();
  for (int r = 0; r < height; ++r) {
    int index = cellIndex(column, row + r);
    for (int c = 0; c < width; ++c) *buffer++ = cell(index + c);
  }
  mouseShow();
}

void restoreArea(int column, int row, int width, int height, const Cell* buffer) {
  mouseHide();
  for (int r = 0; r < height; ++r) {
    int index = cellIndex(column, row + r);
    for (int c = 0; c < width; ++c) cell(index + c) = *buffer++;
  }
  mouseShow();
}

Cell cellAt(int column, int row) {
  return cell(cellIndex(column, row));
}
