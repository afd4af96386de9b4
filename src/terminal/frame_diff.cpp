#include "terminal/frame_diff.h"

#include <cstring>

namespace terminal {

bool FrameDiff::rowMayDiffer(int row, int pointerRow) const {
  const platform::Cell* cells = platform::machine.video.cells[row];
  // Compared as bytes: every present compares all rows.
  return repaintAll_ || row == pointerRow ||
         std::memcmp(cells, shown_[row], sizeof shown_[row]) != 0;
}

void FrameDiff::takeRow(int row, platform::Cell (&cells)[platform::kColumns]) {
  for (int column = 0; column < platform::kColumns; ++column)
    cells[column] = shown_[row][column] = platform::displayedCell(column, row);
}

bool FrameDiff::takeCell(int column, int row, platform::Cell cell) {
  if (!repaintAll_ && cell == shown_[row][column]) return false;
  shown_[row][column] = cell;
  return true;
}

void FrameDiff::takeCursor(bool visible, std::uint16_t shape, int column, int row) {
  cursorShape_ = shape;
  cursorShown_ = visible;
  cursorColumn_ = column;
  cursorRow_ = row;
}

}  // namespace terminal
