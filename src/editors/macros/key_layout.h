// The layout engine of the "Define Macro" window: places the images of a key
// sequence as flowing text in columns 3 to 76 of rows 5 to 20, tracks the
// text cursor, and finds the key under it.
#pragma once

#include <cstdint>

#include "document/document.h"
#include "editors/editor_state.h"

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
