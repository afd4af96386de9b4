// The menu list panel on the main screen (rows 4 to 12), also a menu picker.
#pragma once

#include <cstdint>

#include "ui/list_panel.h"

struct MenuListPanel {
  std::int16_t firstVisible = 0;    // list position shown in slot 0; a multiple of 3
  std::int16_t hovered = kNoEntry;  // list position of the menu lit in this poll
};

void paintMenuListPanel();
void refreshMenuList();
// One poll of the pointer over the panel; in picker mode the result is
// `hovered`, and the caller decides on the click.
void trackMenuListPanel(bool picker);
