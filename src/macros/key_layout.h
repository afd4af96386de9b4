// The layout engine of the "Define Macro" window: places the images of a key
// sequence as flowing text in columns 3 to 76 of rows 5 to 20, tracks the
// text cursor, and finds the key under it.
#pragma once

#include <cstdint>

#include "model/document.h"

constexpr int kLayoutFirstColumn = 3, kLayoutLastColumn = 76;
constexpr int kLayoutRightBorder = 77;  // an image must end before this column
constexpr int kLayoutFirstRow = 5, kLayoutLastRow = 20;
constexpr int kLayoutRows = kLayoutLastRow + 1;  // the tables are indexed by screen row

struct KeyLayout {
  // The first key on each row, and for a row the layout left early the column
  // after its last image (for the end row the end column + 1; otherwise 77).
  std::int16_t rowStart[kLayoutRows];
  std::int16_t rowEnd[kLayoutRows];
  // The drawing position after the last key: column 77 when the last image
  // ends its row exactly.
  std::int16_t endColumn, endRow;
  std::int16_t cursorIndex;              // 0..keyCount, or -1 while it must be located
  std::int16_t keyColumn, keyRow;        // where the layout last put the text cursor
  std::int16_t cursorColumn, cursorRow;  // where the text cursor is now
  // The sequence needs more room than the window has: the keys from
  // `hiddenFrom` on are kept but not shown, and the end position stands
  // after the last image shown.
  bool overflow;
  std::int16_t hiddenFrom;
};

enum class LayoutStart { Full, CursorRow, AfterStore };
enum class LayoutPass { Draw, Locate };

// The state of a window just opened: everything at (3, 5), cursorIndex 0.
void resetKeyLayout();

// Lays out the keys (or the part a partial start covers): draws the images
// and places the text cursor, or in a locate pass sets cursorIndex to the key
// under the text cursor.  A key without an image is taken out (or replaced by
// `restore` when that is not 0), with the bell.
void layoutKeys(KeySequence& keys, LayoutStart start, KeyCode restore, LayoutPass pass);

// The cell where the text cursor stands for (column, row): past the end of a
// row other than the end row, or past column 76, it is the start of the next
// row, and never below the window's last cell.
struct TextCursorCell {
  int column, row;
};
TextCursorCell textCursorCell(int column, int row);

void placeTextCursor(int column, int row);

// Whether a full layout of the sequence keeps every image and the end
// position inside the window; keys without an image take no room.
bool keysFitWindow(const KeyCode* keys, int keyCount);
