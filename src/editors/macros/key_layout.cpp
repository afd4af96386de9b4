#include "editors/macros/key_layout.h"

#include <algorithm>
#include <cstring>

#include "document/key_names.h"
#include "editors/editor_state.h"
#include "ui/input.h"
#include "ui/screen.h"
#include "ui/ui_state.h"

namespace {

// A key near the start of a row may, once an earlier key is gone, fit at the
// end of the row above; a pass from the cursor row starts there.
constexpr int kRowStartReach = 7;

struct Pen {
  int column, row;
};

void blankFrom(int column, int row) {
  if (column <= kLayoutLastColumn)
    putText(column, row, " ", static_cast<std::uint8_t>(kLayoutRightBorder - column),
            ui.palette.attrTitle);
}

void enterRow(Pen& pen, int row, int firstKey) {
  pen = {kLayoutFirstColumn, row};
  editor.keyLayout.rowStart[row] = static_cast<std::int16_t>(firstKey);
  editor.keyLayout.rowEnd[row] = kLayoutRightBorder;
}

// Moves the pen on to the next row when an image of `length` cells does not
// fit on this one.  False when that would leave the window.
bool makeRoom(Pen& pen, int length, int index, bool draw) {
  if (pen.column + length <= kLayoutRightBorder) return true;
  if (draw) blankFrom(pen.column, pen.row);
  editor.keyLayout.rowEnd[pen.row] =
      static_cast<std::int16_t>(std::min(pen.column, kLayoutRightBorder));
  if (pen.row >= kLayoutLastRow) return false;
  enterRow(pen, pen.row + 1, index);
  return true;
}

// A key without an image: the key it replaced comes back, or it goes.
void refuseKey(KeySequence& keys, int index, KeyCode& restore) {
  ringBell();
  if (restore != 0) {
    keys[static_cast<std::size_t>(index)] = restore;
    restore = 0;  // the restored key had an image; never loop on it
    return;
  }
  keys.erase(keys.begin() + index);
  int keyCount = static_cast<int>(keys.size());
  if (editor.keyLayout.cursorIndex > keyCount)
    editor.keyLayout.cursorIndex = static_cast<std::int16_t>(keyCount);
}

Pen startFullPass(int& first) {
  std::fill(std::begin(editor.keyLayout.rowStart), std::end(editor.keyLayout.rowStart), 0);
  std::fill(std::begin(editor.keyLayout.rowEnd), std::end(editor.keyLayout.rowEnd),
            kLayoutRightBorder);
  first = 0;
  return {kLayoutFirstColumn, kLayoutFirstRow};
}

Pen startFromCursorRow(int& first, bool draw) {
  KeyLayout& l = editor.keyLayout;
  int row = l.keyColumn < kRowStartReach && l.keyRow > kLayoutFirstRow ? l.keyRow - 1 : l.keyRow;
  row = std::clamp(row, kLayoutFirstRow, kLayoutLastRow);
  first = l.rowStart[row];
  // A redrawn row may now hold images past its old end, where the cursor has
  // to go; a locate pass may stop inside the row and must leave its end as it is.
  if (draw) l.rowEnd[row] = kLayoutRightBorder;
  return {kLayoutFirstColumn, row};
}

// The key just stored is at (keyColumn, keyRow); a shorter image than before
// may now fit on the row above when it starts its row.
Pen startAfterStore(int& first) {
  KeyLayout& l = editor.keyLayout;
  first = std::max(l.cursorIndex - 1, 0);
  Pen pen{l.keyColumn, l.keyRow};
  if (first == 0) {
    pen = {kLayoutFirstColumn, kLayoutFirstRow};
  } else if (l.rowStart[l.keyRow] == first && l.keyRow > kLayoutFirstRow) {
    pen = {l.rowEnd[l.keyRow - 1], l.keyRow - 1};
  }
  l.rowEnd[pen.row] = kLayoutRightBorder;
  if (pen.row < kLayoutLastRow) l.rowEnd[pen.row + 1] = kLayoutRightBorder;
  if (pen.column == kLayoutFirstColumn) l.rowStart[pen.row] = static_cast<std::int16_t>(first);
  return pen;
}

Pen startPass(LayoutStart start, int& first, bool draw) {
  switch (start) {
    case LayoutStart::CursorRow:
      return startFromCursorRow(first, draw);
    case LayoutStart::AfterStore:
      return startAfterStore(first);
    case LayoutStart::Full:
      break;
  }
  return startFullPass(first);
}

// After the last image laid out: the end position, the tables beyond it and
// the blank rest of the window.
void finishDrawPass(Pen pen, bool fits, int shownCount, int keyCount) {
  KeyLayout& l = editor.keyLayout;
  // A last image that ends at column 76 leaves the end at column 77 of its
  // row; the text cursor is shown on the next row, which the last row lacks.
  if (pen.column >= kLayoutRightBorder && pen.row == kLayoutLastRow) fits = false;
  l.overflow = !fits;
  l.hiddenFrom = static_cast<std::int16_t>(shownCount);
  l.endColumn = static_cast<std::int16_t>(pen.column);
  l.endRow = static_cast<std::int16_t>(pen.row);
  l.rowEnd[pen.row] = static_cast<std::int16_t>(l.endColumn + 1);
  for (int row = pen.row + 1; row < kLayoutRows; ++row) l.rowEnd[row] = kLayoutRightBorder;
  if (l.cursorIndex >= l.hiddenFrom) {
    l.cursorIndex = static_cast<std::int16_t>(keyCount);
    placeTextCursor(l.endColumn, l.endRow);
  }
  // Every row below the end is blanked, not only the start of the next: a
  // deletion can pull a key up on each row below it and so move the end back
  // by more than the tail of one row.
  blankFrom(pen.column, pen.row);
  for (int row = pen.row + 1; row <= kLayoutLastRow; ++row) blankFrom(kLayoutFirstColumn, row);
}

}  // namespace

void resetKeyLayout() {
  editor.keyLayout = KeyLayout{};
  std::fill(std::begin(editor.keyLayout.rowEnd), std::end(editor.keyLayout.rowEnd),
            kLayoutRightBorder);
  editor.keyLayout.rowEnd[kLayoutFirstRow] = kLayoutFirstColumn + 1;
  editor.keyLayout.endColumn = editor.keyLayout.keyColumn = editor.keyLayout.cursorColumn =
      kLayoutFirstColumn;
  editor.keyLayout.endRow = editor.keyLayout.keyRow = editor.keyLayout.cursorRow = kLayoutFirstRow;
}

TextCursorCell textCursorCell(int column, int row) {
  const KeyLayout& l = editor.keyLayout;
  row = std::clamp(row, 0, kLayoutLastRow);
  if ((column >= l.rowEnd[row] && row != l.endRow) || column >= kLayoutRightBorder) {
    column = kLayoutFirstColumn;
    ++row;
  }
  if (row > kLayoutLastRow) return {kLayoutLastColumn, kLayoutLastRow};  // never the frame
  return {column, row};
}

void placeTextCursor(int column, int row) {
  KeyLayout& l = editor.keyLayout;
  TextCursorCell cell = textCursorCell(column, row);
  l.cursorColumn = l.keyColumn = static_cast<std::int16_t>(cell.column);
  l.cursorRow = l.keyRow = static_cast<std::int16_t>(cell.row);
  setCursor(cell.column, cell.row);
  ui.mouse.motionX = ui.mouse.motionY = 0;
}

void layoutKeys(KeySequence& keys, LayoutStart start, KeyCode restore, LayoutPass pass) {
  KeyLayout& l = editor.keyLayout;
  bool draw = pass == LayoutPass::Draw;
  if (!draw) {
    l.cursorIndex = -1;
    l.keyColumn = l.cursorColumn;
    l.keyRow = l.cursorRow;
  } else if (l.cursorIndex == 0) {
    placeTextCursor(kLayoutFirstColumn, kLayoutFirstRow);
  }
  int index = 0;
  Pen pen = startPass(start, index, draw);
  bool fits = true;
  while (index < static_cast<int>(keys.size())) {
    const char* image = keyImage(keys[static_cast<std::size_t>(index)]);
    if (!image) {
      refuseKey(keys, index, restore);
      continue;
    }
    int length = static_cast<int>(std::strlen(image));
    if (!makeRoom(pen, length, index, draw)) {
      fits = false;
      break;
    }
    int imageColumn = pen.column;
    pen.column += length;
    if (draw) {
      if (index == l.cursorIndex) placeTextCursor(imageColumn, pen.row);
      putText(imageColumn, pen.row, image, 1,
              length == 1 ? ui.palette.attrKeyChar : ui.palette.attrKeyName);
    } else if ((pen.row == l.cursorRow && l.cursorColumn < pen.column) || pen.row > l.cursorRow) {
      l.cursorIndex = static_cast<std::int16_t>(index);
      l.keyColumn = static_cast<std::int16_t>(imageColumn);
      l.keyRow = static_cast<std::int16_t>(pen.row);
      return;
    }
    ++index;
  }
  int keyCount = static_cast<int>(keys.size());
  if (draw) {
    finishDrawPass(pen, fits, index, keyCount);
  } else {  // the cursor stands past the last key shown: the end position
    l.cursorIndex = static_cast<std::int16_t>(keyCount);
    l.keyColumn = l.endColumn;
    l.keyRow = l.endRow;
  }
}

bool keysFitWindow(const KeyCode* keys, int keyCount) {
  int column = kLayoutFirstColumn, row = kLayoutFirstRow;
  for (int i = 0; i < keyCount; ++i) {
    const char* image = keyImage(keys[i]);
    if (!image) continue;
    int length = static_cast<int>(std::strlen(image));
    if (column + length > kLayoutRightBorder) {
      if (row == kLayoutLastRow) return false;
      ++row;
      column = kLayoutFirstColumn;
    }
    column += length;
  }
  return column < kLayoutRightBorder || row < kLayoutLastRow;
}
