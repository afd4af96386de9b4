#include "macros/macro_list_panel.h"

#include "ui/status.h"

MacroListPanel macroListPanel;

void paintMacroListPanel() { paintStatusLine(); }
void refreshMacroList() {}
void trackMacroListPanel(bool) { clearHighlight(); }
