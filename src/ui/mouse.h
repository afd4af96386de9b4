// The mouse driver, one typed call per function the editor uses.  Only this
// module knows the driver's function numbers and registers; positions are
// text cells here, the driver's virtual coordinates inside.
#pragma once

#include <cstdint>

// Resets the driver; false when no driver answers.  The pointer is hidden
// afterwards, in the middle of the screen, free to go anywhere.
bool mouseReset();

void mouseShow();
void mouseHide();  // hides nest: each needs its own mouseShow

struct MouseReading {
  int column, row;   // the cell under the pointer
  bool left, right;  // the buttons held down
};
MouseReading mouseRead();

// Puts the pointer on a cell.
void mouseSetPosition(int column, int row);
// Keeps the pointer on these columns, and on these rows (both ends included).
void mouseSetColumnRange(int firstColumn, int lastColumn);
void mouseSetRowRange(int firstRow, int lastRow);

// The software text pointer: the cell under it is shown as
// (cell AND screen mask) XOR pointer mask, character in the low byte.
struct TextPointerMasks {
  std::uint16_t screen, pointer;
};
// The editor's pointer: the character kept, its colours complemented, blink
// and intensity dropped.
constexpr TextPointerMasks kInvertingPointer{0x77FF, 0x7700};
void mouseSetTextPointer(TextPointerMasks masks);

// The motion counters since the last reading, which this reading clears.
struct MouseMotion {
  std::int16_t x, y;
};
MouseMotion mouseReadMotion();
