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
  ui.mouseRegs.ax = 3;
  mouseCall();
  ui.mouse.pointerColumn =
      static_cast<std::int16_t>(static_cast<std::int16_t>(ui.mouseRegs.cx) / 8);
  ui.mouse.pointerRow = static_cast<std::int16_t>(static_cast<std::int16_t>(ui.mouseRegs.dx) / 8);
  stepButton(ui.mouse.leftButton, ui.mouseRegs.bx & 1);
  stepButton(ui.mouse.rightButton, ui.mouseRegs.bx & 2);
  answerDroppedKeys();
}

void confinePointer(int firstColumn, int firstRow, int lastColumn, int lastRow, int column,
                    int row) {
  clearHighlight();
  auto set = [](std::uint16_t function, int low, int high) {
    ui.mouseRegs.ax = function;
    ui.mouseRegs.cx = static_cast<std::uint16_t>(low);
    ui.mouseRegs.dx = static_cast<std::uint16_t>(high);
    mouseCall();
  };
  set(8, firstRow * 8, lastRow * 8 + 7);
  set(7, firstColumn * 8, lastColumn * 8 + 7);
  set(4, column * 8, row * 8);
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
      ui.mouseRegs.ax = 11;
      mouseCall();
      ui.mouse.motionX =
          static_cast<std::int16_t>(ui.mouse.motionX + static_cast<std::int16_t>(ui.mouseRegs.cx));
      ui.mouse.motionY =
          static_cast<std::int16_t>(ui.mouse.motionY + static_cast<std::int16_t>(ui.mouseRegs.dx));
      ui.mouse.pointerColumn = static_cast<std::int16_t>(ui.mouse.motionX / 8);
      ui.mouse.pointerRow = static_cast<std::int16_t>(ui.mouse.motionY / 8);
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
