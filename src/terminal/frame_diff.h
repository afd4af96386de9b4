// What the terminal was shown last of the machine's screen, so that a present
// draws only what has changed since: the cells of video memory with the
// pointer applied, and the text cursor.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace terminal {

// The columns [first, end) of a row.
struct ColumnSpan {
  int first = 0, end = 0;
  bool empty() const { return first >= end; }
};

class FrameDiff {
 public:
  // The terminal's screen is unknown (the first frame, a resize, a stop):
  // the next present draws everything.
  void forgetShown() { repaintAll_ = true; }
  bool repainting() const { return repaintAll_; }
  // The frame is on the terminal.
  void framePresented() { repaintAll_ = false; }

  // Whether `row` may differ from what was shown: its cells changed, or the
  // pointer is on it (which changes what it shows without changing them).
  bool rowMayDiffer(int row, int pointerRow) const;
  // Takes `cells`, the row as the display shows it now, as shown; returns
  // the columns that the terminal does not show so (all of them when
  // repainting).
  ColumnSpan takeRow(int row, const platform::Cell (&cells)[platform::kColumns]);
  // Whether `cell` differs from what the terminal shows there; it is taken
  // as shown.
  bool takeCell(int column, int row, platform::Cell cell);

  // A cursor that goes is hidden before the cells are drawn, one that comes
  // is shown after them.
  bool cursorGoes(bool visible) const { return !visible && (cursorShown_ || repaintAll_); }
  bool cursorComes(bool visible) const { return visible && (!cursorShown_ || repaintAll_); }
  bool cursorReshaped(std::uint16_t shape) const { return shape != cursorShape_; }
  bool cursorMoved(bool visible, int column, int row) const {
    return visible && (!cursorShown_ || column != cursorColumn_ || row != cursorRow_);
  }
  void takeCursor(bool visible, std::uint16_t shape, int column, int row);
  // Something else took the terminal's screen and hid the cursor.
  void cursorHidden() { cursorShown_ = false; }

 private:
  bool repaintAll_ = true;
  platform::Cell shown_[platform::kRows][platform::kColumns];
  bool cursorShown_ = false;
  std::uint16_t cursorShape_ = 0;  // the shape shown last
  int cursorColumn_ = -1, cursorRow_ = -1;
};

}  // namespace terminal
