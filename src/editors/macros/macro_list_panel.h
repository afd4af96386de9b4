// The macro list panel on the main screen (rows 14 to 22), also a macro picker.
#pragma once

#include <cstdint>

#include "editors/editor_state.h"
#include "ui/list_panel.h"

// What the panel is, for the action selector's pick.
const ListPanelDescription& macroListDescription();
// Frame, entries and the status line.
void paintMacroListPanel();
void refreshMacroList();
// One poll of the pointer over the panel; in picker mode the result is
// `hovered`, and the caller decides on the click.
void trackMacroListPanel(bool picker);
