// The mouse poll with its click state machine, key reading and the waits.
#pragma once

#include <cstdint>

#include "model/document.h"

enum class ButtonState : std::uint8_t { Up = 0, Down = 1, Click = 2 };

struct PointerState {
  std::int16_t pointerColumn;
  std::int16_t pointerRow;
  ButtonState leftButton;
  ButtonState rightButton;
  std::int16_t motionX;
  std::int16_t motionY;
};

extern PointerState mouse;

constexpr KeyCode kKeyEnter = 13;
constexpr KeyCode kKeyBackspace = 8;
constexpr KeyCode kKeyDel = -83;

void pollMouse();
void confinePointer(int firstColumn, int firstRow, int lastColumn, int lastRow, int column,
                    int row);
KeyCode readKey();
void flushKeyboard();
constexpr int kMotionMode = 1;
constexpr int kClickMode = 0;
KeyCode waitKeyOrClick(int mode);
// The answer to a question: polls until a click, true for the left button
// (yes), false for the right (no).
bool waitForAnswer();
void alert();
void ringBell();  // the bell alone, without the pause
