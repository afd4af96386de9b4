// Screens that pop-ups and the main loop leave behind after their work.
#include <gtest/gtest.h>

#include <string>

#include "actions/action_panel.h"
#include "menus_scenes.h"
#include "model/document.h"

namespace {

using namespace menus_test;

constexpr int kActionSlotColumn = 67, kMiddleButtonRow = 10;

// A menu whose title reaches the widest box, in the fourth slot column: its
// editor and the menu pop-up of its title line then lie over the global
// action panel's slot values.
TEST(GlobalSlots, ShowARetitledOrErasedMenuOnceThePopupsOverThemAreGone) {
  struct Case {
    const char* name;
    int itemRow;  // below the pop-up's top
    const char* typed;
    const char* shown;
  };
  for (Case c : {Case{"rename", 1, "Renamed", "Renamed   "}, Case{"erase", 2, "", "NO DEFINED"}}) {
    Scenario ed;
    addMenus(ed, 9);
    addMenu(ed, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    PopupMenu* wide = menuAt(9);
    menuData.mouseState.slots[kSlotMiddle] = wide;
    showActionSlots(menuData.mouseState, ActionForm::Global);
    ASSERT_EQ(ed.textAt(kActionSlotColumn, kMiddleButtonRow, 10), "ABCDEFGHIJ");
    EditorBox box(9, wide);
    ed.clickAt(box.slotColumn, box.slotRow).clickAt(box.x + 2, box.titleRow());
    int x = box.popupX(), y = box.top + 2;
    ASSERT_EQ(x, kActionSlotColumn) << "the pop-up covers the slot values";
    ed.clickAt(x + 3, y + c.itemRow);
    if (c.typed[0]) {
      ed.type(c.typed).key(keys::Enter).rightClick();
    } else {
      ed.click();
    }
    ed.moveTo(kRestColumn, kRestRow);
    EXPECT_EQ(ed.textAt(kActionSlotColumn, kMiddleButtonRow, 10), c.shown) << c.name;
    EXPECT_EQ(ed.attrAt(kActionSlotColumn, kMiddleButtonRow), kListItem) << c.name;
  }
}

}  // namespace
