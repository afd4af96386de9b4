// The menu list panel: frame, slots, scrolling, the Add zone, picker mode.
#include <gtest/gtest.h>

#include <cstring>

#include "document/document.h"
#include "editors/editor_state.h"
#include "editors/menus/menu_list_panel.h"
#include "shell/shell.h"
#include "support/menus_scenes.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/status.h"
#include "ui/ui_state.h"

namespace {

using namespace menus_test;

TEST(MenuListPanel, PaintsItsFrameAndBlankSlots) {
  Scenario ed;
  EXPECT_EQ(ed.textAt(0, 4, 47), "\xDA\xC4 \x1B " + repeat('\xC4', 11) + "\xDD Menu   List \xDE" +
                                     repeat('\xC4', 11) + " \x1A \xC4\xBF");
  for (int row = 5; row <= 11; ++row)
    EXPECT_EQ(ed.textAt(0, row, 47), "\xB3" + repeat(' ', 45) + "\xB3") << row;
  EXPECT_EQ(ed.textAt(0, 12, 47), frame('\xC0', '\xC4', 45, '\xD9'));
  for (int column : {0, 3, 20, 43, 46}) EXPECT_EQ(ed.attrAt(column, 4), kPanel) << column;
  EXPECT_EQ(ed.attrAt(1, 8), kPanel);
  for (int slot = 0; slot < 12; ++slot) {
    EXPECT_EQ(menuSlotText(ed, slot), repeat(' ', 10)) << slot;
    EXPECT_EQ(ed.attrAt(2 + 11 * (slot / 3), 6 + 2 * (slot % 3)), kListItem) << slot;
  }
}

TEST(MenuListPanel, WithoutMenusSlotsAreInertAndBothScrollsHitTheBoundary) {
  Scenario ed;
  ed.moveTo(20, 4);
  EXPECT_EQ(ed.statusMessage(), "Add a New Menu Entry");
  ed.clickAt(5, 8);
  EXPECT_EQ(ed.statusMessage(), "");
  EXPECT_EQ(ed.attrAt(17, 4), kPanel) << "the Add zone's highlight is gone";
  EXPECT_EQ(ed.attrAt(5, 8), kListItem);
  EXPECT_EQ(shownMenuTitles(ed), std::vector<std::string>{});
  ed.clickAt(3, 4).clickAt(43, 4);
  ASSERT_EQ(ed.alerts().size(), 2u);
  EXPECT_EQ(ed.alerts()[0], "End of Menu List Boundary");
  EXPECT_EQ(ed.alerts()[1], "End of Menu List Boundary");
  EXPECT_EQ(ed.statusMessage(), "Scrolling Menu List to Right") << "the zone's text is back";
  EXPECT_EQ(editor.menuListPanel.firstVisible, 0);
}

TEST(MenuListPanel, AddingTheFirstMenuFillsSlotZero) {
  Scenario ed;
  ed.moveTo(kRestColumn, kRestRow);
  Screen before = snapshot();
  ed.clickAt(24, 4);
  // The pop-up is open: its box at (20, 5), the panel title inverted.
  EXPECT_EQ(ed.textAt(20, 5, 16), frame('\xC9', '\xCD', 14, '\xBB'));
  EXPECT_EQ(ed.textAt(20, 6, 16), "\xBA Add New Menu \xBA");
  EXPECT_EQ(ed.textAt(20, 7, 16), frame('\xC8', '\xCD', 14, '\xBC'));
  EXPECT_EQ(ed.attrAt(20, 6), kCommandBox);
  EXPECT_EQ(ed.attrAt(17, 4), kPanel ^ kInvert);
  EXPECT_EQ(ed.attrAt(29, 4), kPanel ^ kInvert);
  EXPECT_EQ(ed.attrAt(22, 6), kCommandBox ^ kInvert);
  EXPECT_EQ(ed.statusMessage(), "Add a New Menu");
  EXPECT_EQ(ed.pointerColumn(), 21);
  EXPECT_EQ(ed.pointerRow(), 6);
  ed.click().type("Edit").key(keys::Enter);
  EXPECT_EQ(shownMenuTitles(ed), std::vector<std::string>{"Edit"});
  EXPECT_EQ(ed.pointerColumn(), 24) << "the pointer is back on the click";
  EXPECT_EQ(ed.pointerRow(), 4);
  ed.moveTo(kRestColumn, kRestRow);
  auto changed = differences(before, snapshot());
  for (auto [column, row] : changed) {
    EXPECT_EQ(row, 6) << column;
    EXPECT_TRUE(column >= 2 && column <= 5) << column;
  }
  EXPECT_TRUE(ed.pointerShown());
  // Its editor's box is as wide as the title, with no option in it.
  ed.clickAt(2, 6);
  EXPECT_EQ(ed.textAt(7, 7, 8), frame('\xC9', '\xCD', 6, '\xBB'));
  EXPECT_EQ(ed.textAt(7, 8, 8), "\xBA Edit \xBA");
  ed.rightClick();
  // Saved: video 7, no options, at column 30 and row 12.
  EXPECT_EQ(savedMenuRecords(ed), "\n\r T :Edit\t 7 0 30 12 ");
}

TEST(MenuListPanel, CancelledAddLeavesTheScreenAsItWas) {
  Scenario ed;
  addMenu(ed, "Edit");
  ed.moveTo(kRestColumn, kRestRow);
  Screen before = snapshot();
  // A right click in the field, then an empty Enter: nothing is added and the
  // pop-up stays open; a right click closes it.
  ed.clickAt(20, 4).click().type("Zed").rightClick();
  EXPECT_EQ(ed.textAt(20, 6, 16), "\xBA Add New Menu \xBA");
  ed.click().key(keys::Enter);
  EXPECT_EQ(ed.textAt(20, 6, 16), "\xBA Add New Menu \xBA");
  ed.rightClick();
  EXPECT_EQ(shownMenuTitles(ed), std::vector<std::string>{"Edit"});
  ed.moveTo(kRestColumn, kRestRow);
  EXPECT_TRUE(differences(before, snapshot()).empty());
  EXPECT_TRUE(ed.pointerShown());
}

TEST(MenuListPanel, DuplicateTitlesAreRefusedButCaseCounts) {
  Scenario ed;
  addMenu(ed, "Edit");
  ed.clickAt(20, 4).click().type("Edit").key(keys::Enter);
  ASSERT_EQ(ed.alerts().size(), 1u);
  EXPECT_EQ(ed.alerts()[0], "Menu Title Duplicated");
  EXPECT_EQ(shownMenuTitles(ed), std::vector<std::string>{"Edit"});
  EXPECT_EQ(ed.textAt(20, 6, 16), "\xBA Add New Menu \xBA") << "the pop-up stays open";
  ed.click().type("EDIT").key(keys::Enter);
  EXPECT_EQ(shownMenuTitles(ed), (std::vector<std::string>{"Edit", "EDIT"}));
}

TEST(MenuListPanel, LongTitlesShowTenCharactersAndTheWholeTitleWhileHovered) {
  Scenario ed;
  addMenu(ed, "A Rather Long Menu Title");
  EXPECT_EQ(menuSlotText(ed, 0), "A Rather L");
  ed.moveTo(5, 6);
  EXPECT_EQ(ed.statusMessage(), "Menu List ( Press L_Btn for Editing )");
  EXPECT_EQ(ed.statusDetail(), "A Rather Long Menu Title");
  EXPECT_EQ(ed.attrAt(2, 6), kListItem ^ kInvert);
  EXPECT_EQ(ed.attrAt(11, 6), kListItem ^ kInvert);
  EXPECT_EQ(ed.attrAt(12, 6), kPanel);
  ed.click();  // the lit entry is the one a click opens
  EXPECT_EQ(ed.textAt(9, 8, 24), "A Rather Long Menu Title");
}

TEST(MenuListPanel, GapColumnsAndRowsBetweenEntriesDoNothing) {
  Scenario ed;
  addMenus(ed, 12);
  for (auto [column, row] : {std::pair{12, 6}, {23, 8}, {34, 10}, {45, 6}, {1, 6}, {20, 7}}) {
    ed.moveTo(kRestColumn, kRestRow);
    Screen before = snapshot();
    ed.clickAt(column, row);
    EXPECT_EQ(ed.statusMessage(), "") << column << "," << row;
    EXPECT_TRUE(differences(before, snapshot()).empty()) << column << "," << row;
  }
  // Hovering the slot just right of a gap takes the next slot column.
  ed.moveTo(13, 8);
  EXPECT_EQ(ed.statusDetail(), "Menu5");
  ed.moveTo(44, 10);
  EXPECT_EQ(ed.statusDetail(), "Menu12");
}

TEST(MenuListPanel, ScrollsByWholeSlotColumns) {
  struct Case {
    int menus;
    int scrolls;  // successful scrolls to the left before the boundary
    const char* firstShown;
    int firstBlankSlot;
  };
  for (Case c : {Case{4, 1, "Menu4     ", 1}, Case{12, 3, "Menu10    ", 3}}) {
    Scenario ed;
    addMenus(ed, c.menus);
    for (int i = 0; i < c.scrolls; ++i) ed.clickAt(3, 4);
    EXPECT_TRUE(ed.alerts().empty()) << c.menus;
    EXPECT_EQ(menuSlotText(ed, 0), c.firstShown);
    for (int slot = c.firstBlankSlot; slot < 12; ++slot)
      EXPECT_EQ(menuSlotText(ed, slot), repeat(' ', 10)) << c.menus << " " << slot;
    ed.clickAt(3, 4);
    ASSERT_EQ(ed.alerts().size(), 1u) << c.menus;
    EXPECT_EQ(ed.alerts()[0], "End of Menu List Boundary");
    EXPECT_EQ(menuSlotText(ed, 0), c.firstShown) << c.menus;
  }
}

TEST(MenuListPanel, TheThirteenthMenuScrollsIntoView) {
  Scenario ed;
  addMenus(ed, 12);
  EXPECT_EQ(menuSlotText(ed, 0), "Menu1     ");
  addMenu(ed, "Menu13");
  EXPECT_EQ(menuSlotText(ed, 0), "Menu4     ");
  EXPECT_EQ(menuSlotText(ed, 9), "Menu13    ");
  EXPECT_EQ(menuSlotText(ed, 10), repeat(' ', 10));
  ed.moveTo(40, 6);
  EXPECT_EQ(ed.statusDetail(), "Menu13");
  // Right brings earlier menus back, once; then the boundary.
  ed.moveTo(43, 4);
  EXPECT_EQ(ed.statusMessage(), "Scrolling Menu List to Right");
  ed.click();
  EXPECT_EQ(menuSlotText(ed, 0), "Menu1     ");
  EXPECT_TRUE(ed.alerts().empty());
  ed.click();
  EXPECT_EQ(ed.alerts().size(), 1u);
  // Left: 0, 3, 6, 9, 12 (menu 13 alone in the first slot column).
  for (int i = 0; i < 4; ++i) ed.clickAt(2, 4);
  EXPECT_EQ(menuSlotText(ed, 0), "Menu13    ");
  EXPECT_EQ(menuSlotText(ed, 1), repeat(' ', 10));
  EXPECT_EQ(ed.alerts().size(), 1u);
  ed.clickAt(4, 4);
  EXPECT_EQ(ed.alerts().size(), 2u);
}

// Picker mode, as the action selector uses it: the panel tracked alone.
void pickerProgram() {
  detectDisplay();
  mouseReset();
  mouseSetTextPointer(kInvertingPointer);
  selectPalette(ui.monochrome);
  menuData = defaultDocument();
  for (const char* title : {"One", "Two", "Three", "Four"}) {
    appendNewMenu(menuData, title);
  }
  editor.currentMenu = menuAt(menuData, 0);  // the menu the editors work on
  paintStatusLine();
  paintMenuListPanel();
  mouseShow();
  confinePointer(1, 4, 45, 11, 20, 5);
  for (;;) {
    pollMouse();
    trackMenuListPanel(true);
  }
}

TEST(MenuListPanel, PickerModeSelectsWithoutOpeningAnEditor) {
  Scenario ed(pickerProgram);
  ed.moveTo(20, 4);
  EXPECT_EQ(ed.statusMessage(), "") << "the Add zone is inert";
  EXPECT_EQ(ed.attrAt(17, 4), kPanel);
  ed.moveTo(14, 6);
  EXPECT_EQ(ed.statusMessage(), "Select Menu Entry ( L_Btn/Yes )");
  EXPECT_EQ(ed.statusDetail(), "Four");
  EXPECT_EQ(ed.attrAt(13, 6), kListItem ^ kInvert);
  Screen hovered = snapshot();
  ed.click();
  EXPECT_TRUE(differences(hovered, snapshot()).empty()) << "no editor opened";
  EXPECT_STREQ(menuAt(menuData, editor.menuListPanel.hovered)->title, "Four");
  EXPECT_STREQ(editor.currentMenu->title, "One") << "a pick leaves the menu being edited";
  for (auto [column, row] : {std::pair{12, 6}, {14, 7}, {25, 6}}) {
    ed.moveTo(column, row);
    EXPECT_EQ(ed.attrAt(13, 6), kListItem) << column << "," << row;
    EXPECT_EQ(ed.statusDetail(), "") << column << "," << row;
  }
  ed.clickAt(3, 4);
  EXPECT_EQ(menuSlotText(ed, 0), "Four      ");
  ed.moveTo(5, 6);
  EXPECT_EQ(ed.attrAt(2, 6), kListItem ^ kInvert);
  EXPECT_EQ(ed.statusDetail(), "Four");
  // A scroll arrow keeps the highlight, but a click there picks nothing.
  ed.moveTo(3, 4);
  EXPECT_EQ(editor.menuListPanel.hovered, kNoEntry);
}

// A fast move can take the pointer from a lit slot straight onto a scroll
// arrow, where the highlight stays; the scroll redraws the slots, and the
// slot must not be left inverted once the pointer moves on.
TEST(MenuListPanel, ScrollingWhileASlotIsLitLeavesNoInvertedSlot) {
  Scenario ed;
  addMenus(ed, 4);
  ed.moveTo(5, 6);
  ASSERT_EQ(ed.attrAt(2, 6), kListItem ^ kInvert);
  ed.clickAt(3, 4);  // Menu4 comes into slot 0
  ASSERT_EQ(ed.textAt(2, 6, 5), "Menu4");
  EXPECT_EQ(ed.attrAt(2, 6), kListItem) << "the slot now shows another menu: not lit";
  EXPECT_EQ(ed.statusDetail(), "") << "nor named in the status line";
  ed.moveTo(kRestColumn, kRestRow);
  for (int column = 2; column < 12; ++column) EXPECT_EQ(ed.attrAt(column, 6), kListItem);

  // The same during a menu pick for the left button: the pick starts on slot 0.
  ed.clickAt(43, 4).clickAt(70, 6).clickAt(70, 8);
  ASSERT_EQ(ed.statusDetail(), "Menu1");
  ed.clickAt(3, 4).rightClick();
  ed.moveTo(kRestColumn, kRestRow);
  for (int column = 2; column < 12; ++column) EXPECT_EQ(ed.attrAt(column, 6), kListItem);
}

TEST(MenuListPanel, AMenuAddedWhileTheListIsScrolledBackComesIntoView) {
  Scenario ed;
  addMenus(ed, 16);
  ed.clickAt(43, 4).clickAt(43, 4);  // back to the first slot column
  ASSERT_EQ(ed.textAt(2, 6, 5), "Menu1");
  addMenu(ed, "Last");
  bool shown = false;
  for (int row : {6, 8, 10})
    for (int column : {2, 13, 24, 35}) shown = shown || ed.textAt(column, row, 4) == "Last";
  EXPECT_TRUE(shown);
}

}  // namespace
