// The menu pop-up's command form: Rename and Erase of a menu, opened from the
// title line of its option list editor.
#include <gtest/gtest.h>

#include "document/document.h"
#include "editors/actions/action_panel.h"
#include "editors/editor_state.h"
#include "editors/menus/menu_list_panel.h"
#include "support/menus_scenes.h"

namespace {

using namespace menus_test;

// The global action panel's slots.
constexpr int kActionSlotColumn = 67, kLeftButtonRow = 6, kRightButtonRow = 8;
constexpr int kMiddleButtonRow = 10;

constexpr int kRename = 1, kErase = 2, kAttributes = 3;  // item rows below the pop-up's top

// Opens the editor of the menu in `slot` and its pop-up from the title line.
EditorBox openPopup(Scenario& ed, int slot) {
  EditorBox box(slot, menuAt(menuData, editor.menuListPanel.firstVisible + slot));
  ed.clickAt(box.slotColumn, box.slotRow).clickAt(box.x + 2, box.titleRow());
  return box;
}

TEST(MenuPopup, ShowsItsThreeItemsForTheMenu) {
  Scenario ed;
  addMenu(ed, "Edit");
  ed.moveTo(kRestColumn, kRestRow);
  Screen before = snapshot();
  EditorBox box = openPopup(ed, 0);
  int x = box.popupX(), y = box.top + 2;
  const char* lines[] = {"\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB", "\xBA Rename \xBA",
                         "\xBA Erase  \xBA", "\xBA Attr.  \xBA",
                         "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ed.textAt(x, y + i, 10), lines[i]) << i;
  EXPECT_EQ(ed.attrAt(x, y + 1), kCommandBox);
  for (int column = box.x + 2; column < box.x + 6; ++column)
    EXPECT_EQ(ed.attrAt(column, box.titleRow()), 0x07 ^ kInvert) << "the title line stays inverted";
  struct Item {
    int row;
    const char* status;
  };
  for (Item item : {Item{kRename, "Redefine Pop_Up Menu's Title"},
                    {kErase, "Erase this Pop_Up Menu"},
                    {kAttributes, "Modify Pop_Up Menu Attribute"}}) {
    ed.moveTo(x + 5, y + item.row);
    EXPECT_EQ(ed.statusMessage(), item.status);
    EXPECT_EQ(ed.statusDetail(), "Edit");
    EXPECT_EQ(ed.attrAt(x + 2, y + item.row), kCommandBox ^ kInvert);
    EXPECT_EQ(ed.attrAt(x + 7, y + item.row), kCommandBox ^ kInvert);
    EXPECT_EQ(ed.attrAt(x + 8, y + item.row), kCommandBox);
  }
  ed.moveTo(79, 0);
  EXPECT_EQ(ed.pointerColumn(), x + 8);
  EXPECT_EQ(ed.pointerRow(), y + 1);
  // Closed: the box is gone and, off the title line, the line shows normally.
  ed.rightClick().moveTo(box.x + 1, box.optionRow(0));
  EXPECT_EQ(ed.attrAt(box.x + 2, box.titleRow()), 0x07);
  EXPECT_EQ(ed.textAt(x, y + 1, 10), " \xBA" + repeat(' ', 8))
      << "the box's blank line and the panel";
  ed.rightClick().moveTo(kRestColumn, kRestRow);
  EXPECT_TRUE(differences(before, snapshot()).empty());
  EXPECT_TRUE(ed.pointerShown());
}

TEST(MenuPopup, RenamesAMenuToAFreeTitleOnly) {
  Scenario ed;
  addMenu(ed, "Edit");
  addMenu(ed, "Files");
  EditorBox box = openPopup(ed, 0);
  int x = box.popupX(), y = box.top + 2;
  // Its own title and another menu's title are refused; the pop-up stays open.
  for (const char* taken : {"Edit", "Files"}) {
    ed.clickAt(x + 3, y + kRename).type(taken).key(keys::Enter);
    EXPECT_EQ(ed.alerts().back(), "Menu Title Duplicated") << taken;
    EXPECT_EQ(ed.textAt(x, y + kRename, 10), "\xBA Rename \xBA");
  }
  EXPECT_EQ(ed.alerts().size(), 2u);
  EXPECT_EQ(menuSlotText(ed, 0), "Edit      ");
  // A right click at the erase question, then Rename proceeds normally.
  ed.clickAt(x + 3, y + kErase).rightClick();
  ed.clickAt(x + 3, y + kRename).type("Window").key(keys::Enter);
  // The editor shows the new title in the wider box and in the slot.
  EXPECT_EQ(ed.textAt(box.x, box.titleRow(), 10), "\xBA Window \xBA");
  EXPECT_EQ(menuSlotText(ed, 0), "Window    ");
  EXPECT_EQ(ed.attrAt(2, 6), kListItem ^ kInvert);
  EXPECT_EQ(ed.pointerRow(), box.titleRow());
  ed.rightClick();
  EXPECT_EQ(shownMenuTitles(ed), (std::vector<std::string>{"Window", "Files"}));
}

TEST(MenuPopup, EraseAsksFirstAndTheEditorClosesAfterIt) {
  Scenario ed;
  addMenus(ed, 3);
  EditorBox box = openPopup(ed, 0);
  int x = box.popupX(), y = box.top + 2;
  int bells = ed.bells();
  ed.clickAt(x + 3, y + kErase);
  EXPECT_EQ(ed.statusMessage(), "Are You Sure ? (L_Btn/Yes)");
  EXPECT_EQ(ed.bells(), bells + 1);
  EXPECT_TRUE(ed.alerts().empty());
  ed.rightClick();
  for (int slot = 0; slot < 3; ++slot)
    EXPECT_EQ(menuSlotText(ed, slot).substr(0, 5), "Menu" + std::to_string(slot + 1))
        << "left of the editor's box";
  EXPECT_EQ(ed.textAt(x, y + kErase, 10), "\xBA Erase  \xBA") << "the pop-up stays open";
  ed.click().click();
  EXPECT_EQ(ed.statusDetail(), "Menu2") << "now under the pointer";
  EXPECT_EQ(menuSlotText(ed, 0), "Menu2     ");
  EXPECT_EQ(menuSlotText(ed, 1), "Menu3     ");
  EXPECT_EQ(menuSlotText(ed, 2), repeat(' ', 10));
  EXPECT_EQ(ed.pointerColumn(), 2) << "back on the slot that was clicked";
  EXPECT_EQ(ed.textAt(box.x, box.top, 8), repeat(' ', 8)) << "the box is gone";
  EXPECT_TRUE(ed.pointerShown());
  // The last menu.
  box = openPopup(ed, 1);
  ed.clickAt(box.popupX() + 3, box.top + 2 + kErase).click();
  EXPECT_EQ(shownMenuTitles(ed), std::vector<std::string>{"Menu2"});
}

TEST(MenuPopup, ErasingAMenuClearsEveryReferenceToIt) {
  Scenario ed;
  addMenu(ed, "Main");
  addMenu(ed, "Sub");
  PopupMenu* main = menuAt(menuData, 0);
  PopupMenu* sub = menuAt(menuData, 1);
  giveOptions(main, {"Go", "Other"});
  giveOptions(sub, {"Back"});
  MenuOption* go = main->options[0].get();
  MenuOption* other = main->options[1].get();
  go->follow = sub;
  other->mouseState.slots[kSlotLeft] = sub;
  other->follow = main;
  sub->options[0]->follow = main;
  menuData.mouseState.slots[kSlotLeft] = sub;
  menuData.mouseState.slots[kSlotRight] = main;
  showActionSlots(menuData.mouseState, ActionForm::Global);
  EXPECT_EQ(ed.textAt(kActionSlotColumn, kLeftButtonRow, 10), "Sub       ");
  EditorBox box = openPopup(ed, 1);
  ed.clickAt(box.popupX() + 3, box.top + 2 + kErase).click();
  ASSERT_EQ(shownMenuTitles(ed), std::vector<std::string>{"Main"});
  EXPECT_EQ(ed.textAt(kActionSlotColumn, kLeftButtonRow, 10), "NO DEFINED");
  EXPECT_EQ(ed.textAt(kActionSlotColumn, kRightButtonRow, 10), "Main      ")
      << "a reference to the menu that stays is kept";
  // The follow action of "Go" in its data box is cleared, that of "Other"
  // kept; the left button of "Other" in its own mouse state is cleared, its
  // other slots kept.
  box = EditorBox(0, main);
  ed.clickAt(box.slotColumn, box.slotRow);
  int modify = commandBoxTop(box.optionRow(0), true) + 3;
  ed.clickAt(box.x + 1, box.optionRow(0)).clickAt(box.popupX() + 3, modify);
  EXPECT_EQ(ed.textAt(box.popupX() + 6 + 17, modify + 2, 10), "NO-DEFINED");
  ed.rightClick();
  modify = commandBoxTop(box.optionRow(1), true) + 3;
  ed.clickAt(box.x + 1, box.optionRow(1)).clickAt(box.popupX() + 3, modify);
  EXPECT_EQ(ed.textAt(box.popupX() + 6 + 17, modify + 2, 10), "Main      ");
  ed.clickAt(box.popupX() + 6 + 3, modify + 3);
  EXPECT_EQ(ed.textAt(kActionSlotColumn, kLeftButtonRow, 10), "NO DEFINED");
  for (int row = kRightButtonRow; row <= 18; row += 2)
    EXPECT_EQ(ed.textAt(kActionSlotColumn, row, 10), "NO CHANGE ") << row;
  ed.rightClick().rightClick().rightClick();
  // The remaining menu opens and draws without reading the released one;
  // renaming it shows the new title in the slot that refers to it.
  box = openPopup(ed, 0);
  EXPECT_EQ(ed.textAt(7, 10, 7), "\xBA  Go  ") << "the pop-up covers the right border";
  ed.clickAt(box.popupX() + 3, box.top + 2 + kRename).type("Top").key(keys::Enter);
  EXPECT_EQ(ed.textAt(kActionSlotColumn, kRightButtonRow, 10), "Top       ");
}

// A menu whose title fills the widest box, in the panel's fourth slot column:
// its editor reaches column 68 and the pop-up of its title line opens at
// column 67, over the global slot that names the menu.  The slot shows the
// new title as soon as the pop-up is gone, as far as the editor's box, drawn
// anew, leaves it in view.
TEST(MenuPopup, ARenameShowsInTheGlobalSlotOnceThePopupIsGone) {
  struct Case {
    const char* typed;
    int firstInView;  // the first column of the slot beside the box drawn anew
  };
  for (Case c : {Case{"Renamed", kActionSlotColumn}, Case{"ZYXWVUTSRQPONMLKJIHGFEDCB", 69}}) {
    Scenario ed;
    addMenus(ed, 9);
    addMenu(ed, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    PopupMenu* wide = menuAt(menuData, 9);
    menuData.mouseState.slots[kSlotMiddle] = wide;
    showActionSlots(menuData.mouseState, ActionForm::Global);
    ASSERT_EQ(ed.textAt(kActionSlotColumn, kMiddleButtonRow, 10), "ABCDEFGHIJ");
    EditorBox box = openPopup(ed, 9);
    ASSERT_EQ(box.popupX(), kActionSlotColumn) << "the pop-up covers the slot";
    ed.clickAt(box.popupX() + 3, box.top + 2 + kRename).type(c.typed).key(keys::Enter);
    std::string shown = (c.typed + repeat(' ', 10)).substr(0, 10);
    int covered = c.firstInView - kActionSlotColumn;
    EXPECT_EQ(ed.textAt(c.firstInView, kMiddleButtonRow, 10 - covered), shown.substr(covered))
        << c.typed;
    for (int column = c.firstInView; column < kActionSlotColumn + 10; ++column)
      EXPECT_EQ(ed.attrAt(column, kMiddleButtonRow), kListItem) << c.typed << " " << column;
    if (covered > 0) {
      EXPECT_EQ(ed.textAt(kActionSlotColumn, kMiddleButtonRow, covered), " \xBA")
          << "the box's blank line and right border";
    }
    // Closed: the cells under the box show the slot whole.
    ed.rightClick().moveTo(kRestColumn, kRestRow);
    EXPECT_EQ(ed.textAt(kActionSlotColumn, kMiddleButtonRow, 10), shown) << c.typed;
    EXPECT_EQ(ed.attrAt(kActionSlotColumn, kMiddleButtonRow), kListItem) << c.typed;
  }
}

}  // namespace
