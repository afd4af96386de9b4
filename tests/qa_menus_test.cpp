// Whole-editor runs across the menu and action editors: what the main screen
// shows after deep nested edits must still be what the panels act on.
#include <gtest/gtest.h>

#include "menus_scenes.h"
#include "model/document.h"

namespace {

using namespace menus_test;

// Menu1 (slot 0) gets the option "Copy"; its data box ends up at (20, 14).
void openCopyDataBox(Scenario& ed) {
  ed.clickAt(5, 6);                   // Menu1's option list editor, box at (7, 7)
  ed.clickAt(8, 10).clickAt(16, 12);  // the blank line, then Add
  ed.type("Copy").key(keys::Enter);
  ed.clickAt(8, 10).clickAt(16, 14);  // Copy's line, then Modify
}

// A pick in a list panel that the option editors cover may scroll the panel;
// once the editors close, the main screen shows the old view again, so the
// panel must act on that view too.
TEST(QaMenus, ScrollingDuringAFollowActionPickLeavesThePanelAsShown) {
  const struct {
    int choiceRow;        // MENU or MACRO in the choice box
    int scrollRow;        // the panel's top border
    int slotRow;          // its first slot row
    const char* picked;   // slot 0 after one scroll
    const char* visible;  // slot 0 on the main screen
  } kCases[] = {
      {17, 4, 6, "Menu4", "Menu1"},
      {18, 14, 16, "Right", "Up"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.picked);
    Scenario ed;
    addMenus(ed, 13);
    ed.clickAt(43, 4);  // back to the first slot column
    ASSERT_EQ(ed.textAt(2, 6, 5), "Menu1");
    openCopyDataBox(ed);
    ed.clickAt(22, 16).clickAt(44, c.choiceRow);  // Follow Action, then MENU or MACRO
    ed.clickAt(3, c.scrollRow).clickAt(5, c.slotRow);
    EXPECT_EQ(ed.textAt(37, 16, 10).substr(0, 5), std::string(c.picked).substr(0, 5));
    ed.rightClick();  // the data box, and with it the command box
    ed.rightClick();  // the option list editor
    ASSERT_EQ(ed.textAt(2, c.slotRow, 10).substr(0, std::string(c.visible).size()), c.visible);
    ed.moveTo(5, c.slotRow);
    EXPECT_EQ(ed.statusDetail(), c.visible);
  }
}

// A fast move can take the pointer from a lit slot straight onto a scroll
// arrow, where the highlight stays; the scroll redraws the slots, and the
// slot must not be left inverted once the pointer moves on.
TEST(QaMenus, ScrollingWhileASlotIsLitLeavesNoInvertedSlot) {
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

TEST(QaMenus, AMenuAddedWhileTheListIsScrolledBackComesIntoView) {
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
