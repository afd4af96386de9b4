// The menu list panel on the main screen (rows 4 to 12), also a menu picker.
#pragma once

#include <cstdint>

struct MenuListPanel {
  std::int16_t firstVisible;  // list position shown in slot 0; a multiple of 3
  std::uint8_t hoverValid;    // the pointer is over a slot that shows a menu
};

extern MenuListPanel menuListPanel;

void paintMenuListPanel();
void refreshMenuList();
void trackMenuListPanel(bool picker);
