// Text screen output: cells straight into video memory, the Palette, and the
// BIOS video services for mode and cursor.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

using Cell = platform::Cell;

// The twelve attributes chosen at start-up for the display type.
struct Palette {
  std::uint16_t attrTitle;
  std::uint16_t attrPanel;
  std::uint16_t attrListItem;
  std::uint16_t attrStatus;
  std::uint16_t attrStatusDetail;
  std::uint16_t attrFileName;
  std::uint16_t attrCommandBox;
  std::uint16_t attrDialog;
  std::uint16_t attrFieldLabel;
  std::uint16_t attrKeyChar;
  std::uint16_t attrKeyName;
  std::uint16_t attrMacroWindow;
};

// An area saved under a box that is still open: where it lies, and the
// buffer of whoever saved it, which gets the cells back on restoring.
struct SavedArea {
  int column, row, width, height;
  Cell* cells;  // not owned
};

struct ScreenState {
  Cell* video = nullptr;        // current video memory (mono or colour segment)
  std::vector<SavedArea> open;  // saved and not yet restored, oldest first
  int drawingBeneath = 0;       // the DrawBeneathBoxes alive
};

constexpr std::uint8_t kInvertMask = 0x77;

// A run of cells on one row, as the highlight lights them; length 0 is none.
struct CellRun {
  int column = 0, row = 0, length = 0;
};

// A rectangle of the screen.
struct ScreenArea {
  int column = 0, row = 0, width = 0, height = 0;
};

// Sets the text mode and finds the video memory; true (and ui.monochrome)
// for a monochrome display.
bool detectDisplay();
void selectPalette(bool monochrome);
void setTextMode();
void hideCursor();
void showCursor();
void setCursor(int column, int row);

// Writes the first character `repeat` times, then each further character once.
void putText(int column, int row, const char* text, std::uint8_t repeat, std::uint16_t attribute);
void invertRun(int column, int row, int count);
// A saved area counts as under an open box until the same buffer is restored.
// Outside the toolkit the cells are saved through SavedCells below.
void saveArea(int column, int row, int width, int height, Cell* buffer);
void restoreArea(int column, int row, int width, int height, const Cell* buffer);

// The cells under something that covers the screen for a while, saved on
// construction and put back when it goes, so that a save is never left
// without its restore.
class SavedCells {
 public:
  explicit SavedCells(ScreenArea area);
  ~SavedCells();
  SavedCells(const SavedCells&) = delete;
  SavedCells& operator=(const SavedCells&) = delete;

  // Puts the cells back now, as when the box closes; a box drawn again over
  // them without a new save has them put back once more when it goes.
  void restore();

 private:
  ScreenArea area_;
  std::vector<Cell> cells_;
};

// While one is alive, putText and invertRun draw beneath the boxes that are
// open: a covered cell is written into the saved cells that the first box
// over it puts back when it closes, any other cell on the screen.  What
// changes under a pop-up thus shows as it now is once the pop-up is gone.
class DrawBeneathBoxes {
 public:
  DrawBeneathBoxes();
  ~DrawBeneathBoxes();
  DrawBeneathBoxes(const DrawBeneathBoxes&) = delete;
  DrawBeneathBoxes& operator=(const DrawBeneathBoxes&) = delete;
};

// Test and backend access to one cell of the current video memory.
Cell cellAt(int column, int row);
