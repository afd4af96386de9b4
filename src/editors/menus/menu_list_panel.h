// The menu list panel on the main screen (rows 4 to 12), also a menu picker.
#pragma once

#include <cstdint>

#include "editors/editor_state.h"
#include "ui/list_panel.h"

// What the panel is, for the action selector's pick.
const ListPanelDescription& menuListDescription();
void paintMenuListPanel();
void refreshMenuList();
// One poll of the pointer over the panel; in picker mode the result is
// `hovered`, and the caller decides on the click.
void trackMenuListPanel(bool picker);
