#include "menus/menu_list_panel.h"

#include "ui/status.h"

MenuListPanel menuListPanel;

void paintMenuListPanel() {}
void refreshMenuList() {}
void trackMenuListPanel(bool) { clearHighlight(); }
