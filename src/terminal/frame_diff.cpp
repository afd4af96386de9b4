/*
 * Compares the display's cells with a copy of those last shown and updates the copy in the same
 * step, so a change is reported once and the caller must then draw it.
 */
#include "terminal/frame_diff.h"

#include <algorithm>
#include <cstring>

namespace terminal {

bool FrameDiff::rowMayDiffer(int row, int pointerRow) const {
  const platform::Cell* cells = platform::machine.video.cells[row];
  // Compared as bytes: every present compares all rows.
  return repaintAll_ || row == pointerRow ||
         std::memcmp(cells, shown_[row], sizeof shown_[row]) != 0;
}

ColumnSpan FrameDiff::takeRow(int row, const platform::Cell (&cells)[platform::kColumns]) {
  platform::Cell* shown = shown_[row];
  ColumnSpan changed{0, platform::kColumns};
  if (!repaintAll_) {
    // Only the ends are trimmed: changes in columns 5 and 9 give [5, 10), and an unchanged row
    // gives an empty span at kColumns.
    while (changed.first < changed.end && cells[changed.first] == shown[changed.first])
      ++changed.first;
    while (changed.end > changed.first && cells[changed.end - 1] == shown[changed.end - 1])
      --changed.end;
  }
  std::copy(cells + changed.first, cells + changed.end, shown + changed.first);
  return changed;
}

bool FrameDiff::takeCell(int column, int row, platform::Cell cell) {
  if (!repaintAll_ && cell == shown_[row][column]) return false;
  shown_[row][column] = cell;
  return true;
}

// Overwrites what cursorGoes, cursorComes, cursorReshaped and cursorMoved compare with, so ask
// them first.
void FrameDiff::takeCursor(bool visible, std::uint16_t shape, int column, int row) {
  cursorShape_ = shape;
  cursorShown_ = visible;
  cursorColumn_ = column;
  cursorRow_ = row;
}

}  // namespace terminal
