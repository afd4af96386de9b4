// The one loop that every pop-up, dialog and file flow runs while it is open:
// it polls the pointer and hands each poll to the handlers of what is open,
// until one of them says that it closes.
#pragma once

#include <functional>

// What a handler says after a poll.
enum class Modal { Stay, Close };

struct ModalHandlers {
  // Every poll without a right click, before the left click is handed on;
  // the pointer is where the poll found it.
  std::function<Modal()> hover = nullptr;
  // A left click, after `hover` has seen its poll.
  std::function<Modal()> leftClick = nullptr;
  // A right click, which no other handler sees; without a handler it closes.
  std::function<Modal()> rightClick = nullptr;
};

// Polls until a handler returns Modal::Close.
void runModalLoop(const ModalHandlers& handlers);
