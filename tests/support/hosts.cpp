/*
 * Sets up the display and mouse, fills the global document and editor state, then loops for ever,
 * opening the option data box on each left click.
 */
#include "support/hosts.h"

#include <cstring>

#include "document/document.h"
#include "editors/editor_state.h"
#include "editors/menus/option_data_box.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/ui_state.h"

void startToolkit() {
  detectDisplay();
  selectPalette(false);
  mouseReset();
  mouseSetTextPointer(kInvertingPointer);
}

void buildEditWithCopy() {
  menuData = defaultDocument();
  appendNewMenu(menuData, "Edit");
  // Index 0 is the appended menu only as long as the default document has no menus of its own.
  PopupMenu* edit = menuAt(menuData, 0);
  MenuOption* copy = insertOption(edit, nullptr, true);
  std::strcpy(copy->title, "Copy");
  editor.currentMenu = edit;
  editor.currentOption = copy;
}

void runOptionDataBoxOnClicks(int x, int y) {
  mouseShow();
  for (;;) {
    pollMouse();
    if (ui.mouse.leftButton != ButtonState::Click) continue;
    mouseHide();
    editOptionData(x, y);
    releasePointer(0, 0);
    mouseShow();
  }
}
