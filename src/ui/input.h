// The mouse poll with its click state machine, key reading and the waits.
#pragma once

#include <cstdint>

#include "document/document.h"

enum class ButtonState : std::uint8_t { Up = 0, Down = 1, Click = 2 };

struct PointerState {
  std::int16_t pointerColumn;
  std::int16_t pointerRow;
  ButtonState leftButton;
  ButtonState rightButton;
  std::int16_t motionX;
  std::int16_t motionY;
};

// A burst of keys (a paste, keys that arrived in one read) is answered once:
// the first of its keys refused with the bell has the bell, the first refused
// with the pause has the pause, and its later keys are refused in silence.
// Which key of which burst had each:
struct RefusalAnswer {
  std::uint32_t burst;
  std::uint32_t key;  // counted by readKey
};

struct KeyboardState {
  std::uint32_t keysRead;
  RefusalAnswer bell, pause;
};

constexpr KeyCode kKeyEnter = 13;
constexpr KeyCode kKeyBackspace = 8;
constexpr KeyCode kKeyDel = -83;

void pollMouse();
// Keeps the pointer inside the cells from (firstColumn, firstRow) to
// (lastColumn, lastRow) and puts it on (column, row); the highlight goes.
void confinePointer(int firstColumn, int firstRow, int lastColumn, int lastRow, int column,
                    int row);
// Lets the pointer go anywhere on the screen again, from (column, row).
void releasePointer(int column, int row);
KeyCode readKey();
void flushKeyboard();
// Waits for a key and returns it, or returns 0 at the end that `end` names:
// a click, or (Motion) a button pressed or the pointer moved by a cell.
enum class KeyWaitEnd { Click, Motion };
KeyCode waitKeyOrClick(KeyWaitEnd end);
// The answer to a question: polls until a click, true for the left button
// (yes), false for the right (no).
bool waitForAnswer();
void alert();
void ringBell();  // the bell alone, without the pause
