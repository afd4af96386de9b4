/*
 * Drives the handlers from the shared ui.mouse state, polling once per pass; the left button is
 * read only after `hover` has run.
 */
#include "ui/modal_loop.h"

#include "ui/input.h"
#include "ui/ui_state.h"

void runModalLoop(const ModalHandlers& handlers) {
  for (;;) {
    pollMouse();
    if (ui.mouse.rightButton == ButtonState::Click) {
      if (!handlers.rightClick || handlers.rightClick() == Modal::Close) return;
      continue;
    }
    if (handlers.hover && handlers.hover() == Modal::Close) return;
    if (ui.mouse.leftButton == ButtonState::Click && handlers.leftClick &&
        handlers.leftClick() == Modal::Close)
      return;
  }
}
