#include "ui/input.h"

#include "platform/platform.h"
#include "ui/mouse.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

void stepButton(ButtonState& state, bool down) {
  if (state == ButtonState::Click) state = ButtonState::Up;
  if (down) {
    state = ButtonState::Down;
  } else if (state == ButtonState::Down) {
    state = ButtonState::Click;
  }
}

bool clicked() {
  return ui.mouse.leftButton == ButtonState::Click || ui.mouse.rightButton == ButtonState::Click;
}

// Whether a refusal must be answered: always, unless another key of the same
// burst was answered before, so that a long paste cannot ring and pause for
// every key.  All that one key causes is answered, as when it is typed alone.
bool answerDue(RefusalAnswer& answered, RefusalAnswer now) {
  if (now.burst != 0 && now.burst == answered.burst && now.key != answered.key) return false;
  answered = now;
  return true;
}

// The key the editor is handling: the one it read last (of burst 0 once it
// has polled the mouse since).
RefusalAnswer keyInHand() {
  return {platform::keyBurst(), ui.keyboard.keysRead};
}

// Stands for the keys of a burst that never reached the editor: no key read
// has this number, so they count as another key of their burst.
constexpr std::uint32_t kDroppedKeys = UINT32_MAX;

// Keys that found the type-ahead full are lost: the bell says so once for
// their burst, as for the keys the editor refuses, and is not rung again
// for a key of that burst that is refused.
void answerDroppedKeys() {
  std::uint32_t burst = platform::takeDroppedBurst();
  if (burst != 0 && answerDue(ui.keyboard.bell, {burst, kDroppedKeys}))
    platform::dosDirectOutput(7);
}

}  // namespace

void pollMouse() {
  MouseReading reading = mouseRead();
  ui.mouse.pointerColumn = static_cast<std::int16_t>(reading.column);
  ui.mouse.pointerRow = static_cast<std::int16_t>(reading.row);
  stepButton(ui.mouse.leftButton, reading.left);
  stepButton(ui.mouse.rightButton, reading.right);
  answerDroppedKeys();
}

void confinePointer(int firstColumn, int firstRow, int lastColumn, int lastRow, int column,
                    int row) {
  clearHighlight();
  mouseSetRowRange(firstRow, lastRow);
  mouseSetColumnRange(firstColumn, lastColumn);
  mouseSetPosition(column, row);
}

void releasePointer(int column, int row) {
  confinePointer(0, 0, platform::kColumns - 1, platform::kRows - 1, column, row);
}

KeyCode readKey() {
  int byte = platform::dosDirectInput();
  if (byte < 0) return 0;
  ++ui.keyboard.keysRead;
  if (byte == 0) {
    int scan = platform::dosDirectInput();
    return static_cast<KeyCode>(scan < 0 ? 0 : -scan);
  }
  return static_cast<KeyCode>(byte);
}

void flushKeyboard() {
  platform::dosFlushTypeahead();
  platform::dosDirectInput();
}

KeyCode waitKeyOrClick(KeyWaitEnd end) {
  for (;;) {
    if (KeyCode key = readKey()) return key;
    pollMouse();
    if (end == KeyWaitEnd::Motion) {
      if (ui.mouse.leftButton != ButtonState::Up || ui.mouse.rightButton != ButtonState::Up)
        return 0;
      MouseMotion motion = mouseReadMotion();
      ui.mouse.motionX = static_cast<std::int16_t>(ui.mouse.motionX + motion.x);
      ui.mouse.motionY = static_cast<std::int16_t>(ui.mouse.motionY + motion.y);
      // The pointer fields hold the whole cells moved since the wait began.
      ui.mouse.pointerColumn =
          static_cast<std::int16_t>(ui.mouse.motionX / platform::kPixelsPerCell);
      ui.mouse.pointerRow = static_cast<std::int16_t>(ui.mouse.motionY / platform::kPixelsPerCell);
      if (ui.mouse.pointerColumn != 0 || ui.mouse.pointerRow != 0) return 0;
    } else if (clicked()) {
      return 0;
    }
  }
}

bool waitForAnswer() {
  for (;;) {
    pollMouse();
    if (ui.mouse.rightButton == ButtonState::Click) return false;
    if (ui.mouse.leftButton == ButtonState::Click) return true;
  }
}

void ringBell() {
  if (answerDue(ui.keyboard.bell, keyInHand())) platform::dosDirectOutput(7);
}

void alert() {
  ringBell();
  if (!answerDue(ui.keyboard.pause, keyInHand())) return;
  if (platform::Backend* backend = platform::backend()) backend->pause();
}
