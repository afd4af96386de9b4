// The macro list panel and the macro pop-up: painting, hovering, scrolling,
// Add New Macro, Rename, Erase, the reserved macros and picker mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "document/document.h"
#include "editors/editor_state.h"
#include "editors/macros/macro_list_panel.h"
#include "shell/shell.h"
#include "support/macros_scenes.h"
#include "support/menus_scenes.h"
#include "support/saving_scenes.h"

namespace {

using namespace macros_test;

const std::string kTopBorder = "\xDA\xC4 \x1B " + std::string(11, '\xC4') +
                               "\xDD Macro  List \xDE" + std::string(11, '\xC4') + " \x1A \xC4\xBF";

void addMacros(Scenario& ed, int count) {
  for (int i = 0; i < count; ++i) addMacro(ed, "M" + std::to_string(5 + i));
}

TEST(MacroListPanel, PaintsItsFrameTheDefaultMacrosAndTheStatusLine) {
  Scenario ed;
  EXPECT_EQ(ed.textAt(0, 14, 47), kTopBorder);
  for (int row = 15; row <= 21; ++row) {
    EXPECT_EQ(ed.textAt(0, row, 1), "\xB3") << row;
    EXPECT_EQ(ed.textAt(46, row, 1), "\xB3") << row;
  }
  for (int row : {15, 17, 19, 21}) EXPECT_EQ(ed.textAt(1, row, 45), std::string(45, ' ')) << row;
  EXPECT_EQ(ed.textAt(0, 22, 47), "\xC0" + std::string(45, '\xC4') + "\xD9");
  for (int column : {0, 3, 18, 43, 46}) EXPECT_EQ(ed.attrAt(column, 14), kPanel) << column;
  EXPECT_EQ(ed.attrAt(46, 22), kPanel);
  const char* titles[] = {"Up", "Down", "Left", "Right"};
  for (int slot = 0; slot < 12; ++slot) {
    EXPECT_EQ(slotText(ed, slot), padded(slot < 4 ? titles[slot] : "")) << slot;
    EXPECT_EQ(ed.attrAt(slotColumn(slot) + 9, slotRow(slot)), kListItem) << slot;
  }
  EXPECT_EQ(ed.attrAt(12, 16), kPanel);  // the gap between slot columns
  EXPECT_EQ(ed.textAt(0, 24, 80), "Status :" + std::string(72, ' '));
}

TEST(MacroListPanel, HoverLightsAnEntryAndNothingElse) {
  Scenario ed;
  ed.moveTo(16, 16);  // slot 3 ("Right") is in the second slot column, top row
  EXPECT_EQ(ed.statusMessage(), "Macro List ( Press L_Btn for Editing )");
  EXPECT_EQ(ed.statusDetail(), "Right");
  EXPECT_EQ(ed.attrAt(13, 16), kListItem ^ kInvert);
  EXPECT_EQ(ed.attrAt(22, 16), kListItem ^ kInvert);
  EXPECT_EQ(ed.attrAt(23, 16), kPanel);
  // The lit entry is the one a click opens, and it is one of the reserved four.
  command(ed, 3, kEraseRow);
  EXPECT_EQ(ed.alerts().back(), "This Macro is Reserved, Cannot Erase");
  ed.rightClick();
  // Gap columns, the rows between entries and empty slots light nothing.
  for (auto [column, row] : {std::pair{12, 16},
                             {1, 18},
                             {23, 16},
                             {45, 20},
                             {5, 17},
                             {5, 15},
                             {5, 21},
                             {16, 18},
                             {40, 20},
                             {5, 13}}) {
    ed.moveTo(16, 16).moveTo(column, row);
    EXPECT_EQ(ed.statusMessage(), "") << column << "," << row;
    EXPECT_EQ(ed.attrAt(13, 16), kListItem) << column << "," << row;
  }
  // Clicks there open nothing.
  std::vector<std::uint8_t> before = screenBytes();
  ed.clickAt(12, 16).clickAt(5, 17).clickAt(16, 18);
  EXPECT_EQ(screenBytes(), before);
}

TEST(MacroListPanel, AddNewMacroAppendsTheTitleAndShowsIt) {
  Scenario ed;
  ed.moveTo(kRestColumn, kRestRow);
  std::vector<std::uint8_t> before = screenBytes();
  ed.moveTo(29, 14);
  EXPECT_EQ(ed.statusMessage(), "Add a New Macro Entry");
  EXPECT_EQ(ed.attrAt(17, 14), kPanel ^ kInvert);
  EXPECT_EQ(ed.attrAt(29, 14), kPanel ^ kInvert);
  EXPECT_EQ(ed.attrAt(30, 14), kPanel);
  ed.click();
  // The box at (24, 15), the panel title kept inverted, the pointer on the item.
  EXPECT_EQ(ed.textAt(24, 15, 17), "\xC9" + std::string(15, '\xCD') + "\xBB");
  EXPECT_EQ(ed.textAt(24, 16, 17), "\xBA Add New Macro \xBA");
  EXPECT_EQ(ed.textAt(24, 17, 17), "\xC8" + std::string(15, '\xCD') + "\xBC");
  EXPECT_EQ(ed.attrAt(24, 15), kCommandBox);
  EXPECT_EQ(ed.attrAt(17, 14), kPanel ^ kInvert);
  EXPECT_EQ(ed.pointerColumn(), 25);
  EXPECT_EQ(ed.pointerRow(), 16);
  EXPECT_FALSE(ed.pointerShown());
  EXPECT_EQ(ed.statusMessage(), "Add a New Macro");
  EXPECT_EQ(ed.attrAt(26, 16), kCommandBox ^ kInvert);
  EXPECT_EQ(ed.attrAt(38, 16), kCommandBox ^ kInvert);
  EXPECT_EQ(ed.attrAt(39, 16), kCommandBox);
  ed.moveTo(60, 3);  // confined to columns 25 to 32 of the item row
  EXPECT_EQ(ed.pointerColumn(), 32);
  EXPECT_EQ(ed.pointerRow(), 16);

  ed.click();
  EXPECT_EQ(ed.textAt(30, 18, 12), "\xBA  Macro   \xBA");  // the text field below the box
  ed.type("Fifth").key(keys::Enter);
  EXPECT_EQ(shownMacroTitles(ed),
            (std::vector<std::string>{"Up", "Down", "Left", "Right", "Fifth"}));
  EXPECT_EQ(macroAt(menuData, 4)->number, 4) << "numbered after the one before it";
  EXPECT_EQ(slotText(ed, 4), padded("Fifth"));
  // Closed: the pointer back on the click, shown, free again.
  EXPECT_TRUE(ed.pointerShown());
  EXPECT_EQ(ed.pointerColumn(), 29);
  EXPECT_EQ(ed.pointerRow(), 14);
  ed.moveTo(kRestColumn, kRestRow);
  std::vector<std::uint8_t> after = screenBytes();
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != after[i];
  EXPECT_EQ(changed, 5) << "only the five characters of the new slot";
  // Saved last of the macros, without keys.
  const std::string saved = saveThroughFileMenu(ed).text;
  const std::string fifth = "\n\r T :Right\t 1 \n\r S\xB3S\n\r T :Fifth\t 0 \n\r SS";
  EXPECT_EQ(saved.substr(saved.size() - std::min(saved.size(), fifth.size())), fifth);
}

TEST(MacroListPanel, AddRefusesDuplicatesAndEmptyTitlesAndStaysOpen) {
  Scenario ed;
  ed.clickAt(20, 14).clickAt(26, 16).type("Down").key(keys::Enter);
  ASSERT_EQ(ed.alerts().size(), 1u);
  EXPECT_EQ(ed.alerts()[0], "Macro Title Duplicated");
  EXPECT_EQ(shownMacroTitles(ed).size(), 4u);
  EXPECT_EQ(ed.textAt(24, 16, 17), "\xBA Add New Macro \xBA") << "still open";
  ed.clickAt(26, 16).key(keys::Enter);          // empty
  ed.clickAt(26, 16).type("abc").rightClick();  // cancelled
  EXPECT_EQ(shownMacroTitles(ed).size(), 4u);
  EXPECT_EQ(ed.textAt(24, 16, 17), "\xBA Add New Macro \xBA");
  ed.clickAt(26, 16).type("down").key(keys::Enter);  // case matters
  EXPECT_EQ(shownMacroTitles(ed).back(), "down");
  ed.clickAt(20, 14).rightClick();  // a right click closes without a change
  EXPECT_EQ(shownMacroTitles(ed).size(), 5u);
  EXPECT_EQ(ed.textAt(24, 16, 17), std::string(17, ' '));
  EXPECT_EQ(ed.attrAt(17, 14), kPanel ^ kInvert) << "hovered again after closing";
}

TEST(MacroListPanel, ALongTitleShowsTenCharactersAndWholeWhenLit) {
  Scenario ed;
  addMacro(ed, "Twelve chars");
  EXPECT_EQ(slotText(ed, 4), "Twelve cha");
  ed.moveTo(15, 18);
  EXPECT_EQ(ed.statusDetail(), "Twelve chars");
}

TEST(MacroListPanel, TheThirteenthMacroScrollsIntoView) {
  Scenario ed;
  addMacros(ed, 8);
  EXPECT_EQ(slotText(ed, 0), padded("Up"));
  EXPECT_EQ(slotText(ed, 11), padded("M12"));
  addMacro(ed, "M13");
  EXPECT_EQ(slotText(ed, 9), padded("M13"));
  EXPECT_EQ(slotText(ed, 0), padded("Right"));
  EXPECT_EQ(slotText(ed, 10), padded(""));
}

TEST(MacroListPanel, ScrollingByWholeSlotColumnsUpToTheBoundary) {
  Scenario ed;
  ed.moveTo(3, 14);
  EXPECT_EQ(ed.statusMessage(), "Scrolling Macro List to Left");
  ed.clickAt(43, 14);
  ASSERT_EQ(ed.alerts().size(), 1u);
  EXPECT_EQ(ed.alerts()[0], "End of Macro List Boundary");
  EXPECT_EQ(ed.statusMessage(), "Scrolling Macro List to Right");
  ed.clickAt(3, 14);  // four macros: the fourth alone in slot 0
  EXPECT_EQ(slotText(ed, 0), padded("Right"));
  EXPECT_EQ(slotText(ed, 1), padded(""));
  ed.clickAt(3, 14);
  EXPECT_EQ(ed.alerts().size(), 2u);
  EXPECT_EQ(slotText(ed, 0), padded("Right"));
  ed.clickAt(5, 16);  // now the entry at list position 3
  EXPECT_EQ(ed.statusDetail(), "Right");
  ed.rightClick().clickAt(42, 14);
  EXPECT_EQ(slotText(ed, 0), padded("Up"));

  addMacros(ed, 8);  // exactly 12
  int scrolls = 0;
  for (int i = 0; i < 4; ++i) {
    std::size_t alerts = ed.alerts().size();
    ed.clickAt(2, 14);
    if (ed.alerts().size() == alerts) ++scrolls;
  }
  EXPECT_EQ(scrolls, 3);
  EXPECT_EQ(ed.alerts().back(), "End of Macro List Boundary");
  EXPECT_EQ(slotText(ed, 0), padded("M10"));
  EXPECT_EQ(slotText(ed, 2), padded("M12"));
  EXPECT_EQ(slotText(ed, 3), padded(""));
}

TEST(MacroListPanel, TheCommandPopUpKeepsTheEntryLitAndPutsThePointerBack) {
  Scenario ed;
  ed.clickAt(5, 18);  // "Down": the box at (8, 17), over the entry's own row
  EXPECT_EQ(ed.textAt(8, 17, 10), "\xC9" + std::string(8, '\xCD') + "\xBB");
  EXPECT_EQ(ed.textAt(8, 18, 10), "\xBA Modify \xBA");
  EXPECT_EQ(ed.textAt(8, 19, 10), "\xBA Rename \xBA");
  EXPECT_EQ(ed.textAt(8, 20, 10), "\xBA Erase  \xBA");
  EXPECT_EQ(ed.textAt(8, 21, 10), "\xC8" + std::string(8, '\xCD') + "\xBC");
  EXPECT_EQ(ed.attrAt(2, 18), kListItem ^ kInvert);  // the part of the entry left of the box
  EXPECT_EQ(ed.attrAt(7, 18), kListItem ^ kInvert);
  EXPECT_EQ(ed.pointerColumn(), 9);
  EXPECT_EQ(ed.pointerRow(), 18);
  EXPECT_EQ(ed.statusMessage(), "Modify Macro");
  EXPECT_EQ(ed.statusDetail(), "Down");
  EXPECT_EQ(ed.attrAt(10, 18), kCommandBox ^ kInvert);
  EXPECT_EQ(ed.attrAt(15, 18), kCommandBox ^ kInvert);
  EXPECT_EQ(ed.attrAt(16, 18), kCommandBox);
  struct Item {
    int row;
    const char* message;
  } items[] = {{19, "Redefine Macro's Title"}, {20, "Erase this Macro"}, {18, "Modify Macro"}};
  for (const Item& item : items) {
    ed.moveTo(12, item.row);
    EXPECT_EQ(ed.statusMessage(), item.message);
    EXPECT_EQ(ed.attrAt(10, item.row), kCommandBox ^ kInvert);
  }
  ed.moveTo(30, 23);
  EXPECT_EQ(ed.pointerColumn(), 16);
  EXPECT_EQ(ed.pointerRow(), 20);
  ed.rightClick();
  EXPECT_EQ(ed.pointerColumn(), 5);
  EXPECT_EQ(ed.pointerRow(), 18);
  EXPECT_EQ(slotText(ed, 1), padded("Down"));
  EXPECT_EQ(ed.textAt(12, 18, 5), std::string(5, ' '));
  EXPECT_EQ(ed.textAt(0, 21, 3), "\xB3  ");
  ed.moveTo(kRestColumn, kRestRow);
  EXPECT_EQ(ed.attrAt(2, 18), kListItem);
  EXPECT_EQ(ed.attrAt(9, 18), kListItem);
}

TEST(MacroListPanel, ReservedMacrosCannotBeErasedButCanBeRenamed) {
  Scenario ed;
  for (int slot = 0; slot < 4; ++slot) {
    command(ed, slot, kEraseRow);
    EXPECT_EQ(ed.alerts().back(), "This Macro is Reserved, Cannot Erase") << slot;
    ed.moveTo(slotColumn(slot) + 9, kRenameRow);  // the pop-up is still open
    EXPECT_EQ(ed.statusMessage(), "Redefine Macro's Title");
    ed.rightClick();
  }
  EXPECT_EQ(shownMacroTitles(ed).size(), 4u);
  command(ed, 2, kRenameRow);
  EXPECT_EQ(ed.textAt(14, 22, 12), "\xC8" + std::string(10, '\xCD') + "\xBC");  // field at (14, 20)
  ed.type("West").key(keys::Enter);
  EXPECT_EQ(shownMacroTitles(ed), (std::vector<std::string>{"Up", "Down", "West", "Right"}));
  EXPECT_EQ(slotText(ed, 2), padded("West"));
  EXPECT_EQ(ed.textAt(67, 16, 10), padded("West")) << "the action panel shows the new title";
}

TEST(MacroListPanel, RenameRefusesEveryTakenTitleIncludingItsOwn) {
  Scenario ed;
  command(ed, 1, kRenameRow);
  ed.type("Down").key(keys::Enter);
  EXPECT_EQ(ed.alerts().back(), "Macro Title Duplicated");
  ed.clickAt(12, kRenameRow).type("Up").key(keys::Enter);
  EXPECT_EQ(ed.alerts().size(), 2u);
  EXPECT_EQ(slotText(ed, 1).substr(0, 6), "Down  ") << "left of the pop-up";
  ed.clickAt(12, kRenameRow).type("DOWN").key(keys::Enter);
  EXPECT_EQ(slotText(ed, 1), padded("DOWN"));
}

TEST(MacroListPanel, EraseAsksFirstAndARightClickKeepsTheMacro) {
  Scenario ed;
  addMacro(ed, "Fifth");
  addMacro(ed, "Sixth");
  int bells = ed.bells();
  command(ed, 4, kEraseRow);
  EXPECT_EQ(ed.statusMessage(), "Are You Sure ? (L_Btn/YES)");
  EXPECT_EQ(ed.bells(), bells + 1);
  EXPECT_EQ(ed.alerts().size(), 0u) << "a bell without the pause";
  ed.rightClick();
  EXPECT_EQ(slotText(ed, 5).substr(0, 6), "Sixth ") << "left of the pop-up";
  ed.clickAt(12, kRenameRow).type("Fifty").key(keys::Enter);  // still open; Rename works
  EXPECT_EQ(slotText(ed, 4), padded("Fifty"));

  command(ed, 4, kEraseRow);
  ed.click();  // confirms
  EXPECT_EQ(shownMacroTitles(ed),
            (std::vector<std::string>{"Up", "Down", "Left", "Right", "Sixth"}));
}

TEST(MacroListPanel, ErasingAMacroClearsEveryReferenceToIt) {
  Scenario ed;
  addMacro(ed, "Fifth");
  // Wire it to Up_Active with the action selector, which picks in this panel.
  ed.clickAt(60, 12).clickAt(70, 13);
  EXPECT_EQ(ed.pointerColumn(), 2);
  EXPECT_EQ(ed.pointerRow(), 16);
  ed.moveTo(20, 14);  // the Add zone is inert while picking
  EXPECT_EQ(ed.statusMessage(), "");
  EXPECT_EQ(ed.attrAt(17, 14), kPanel);
  ed.moveTo(15, 18);
  EXPECT_EQ(ed.statusMessage(), "Select Macro Entry ( L_Btn/Yes )");
  EXPECT_EQ(ed.statusDetail(), "Fifth");
  ed.clickAt(12, 18);                 // a gap, right after passing over the macro: nothing picked
  ed.moveTo(15, 18).clickAt(15, 17);  // between the entry rows
  ed.moveTo(15, 18).clickAt(26, 18);  // an empty slot
  EXPECT_EQ(ed.textAt(67, 12, 10), padded("Up"));
  ed.clickAt(15, 18);
  ASSERT_EQ(ed.textAt(67, 12, 10), padded("Fifth"));
  Macro* fifth = macroAt(menuData, 4);

  // An option of a menu follows it too.
  appendNewMenu(menuData, "Edit");
  MenuOption* option = insertOption(menuAt(menuData, 0), nullptr, true);
  option->follow = fifth;
  option->mouseState.slots[kSlotLeft] = fifth;

  command(ed, 4, kEraseRow);
  ed.click();
  EXPECT_EQ(ed.textAt(67, 12, 10), "NO DEFINED");
  // Saved: no follow action ("U") and an EMPTY left button slot ("X00").
  EXPECT_EQ(menus_test::savedMenuRecords(ed),
            "\n\r T :Edit\t 7 1 30 12 \n\r T :\t 0 \n\r\n\r U\n\r R 0 0  X00  X01  X01  X01  X01  "
            "X01  X01 ");
}

TEST(MacroListPanel, PickerModeScrollsButNeverOpensThePopUp) {
  Scenario ed;
  addMacro(ed, "Fifth");
  ed.moveTo(5, 16);
  Macro* current = editor.currentMacro;
  ed.clickAt(60, 6).clickAt(70, 7);  // Lt_Btn, MACRO
  ed.clickAt(3, 14);
  EXPECT_EQ(slotText(ed, 0), padded("Right"));
  EXPECT_EQ(slotText(ed, 1), padded("Fifth"));
  ed.clickAt(5, 18);
  EXPECT_EQ(ed.textAt(67, 6, 10), padded("Fifth"));
  EXPECT_EQ(editor.currentMacro, current) << "the pick leaves the macro last lit";
  EXPECT_EQ(slotText(ed, 1), padded("Fifth")) << "no command box was opened";
  EXPECT_EQ(ed.textAt(8, 17, 10), std::string(10, ' '));
}

// However far the list was scrolled back, the macro just added is on view.
TEST(MacroListPanel, ANewMacroIsShownEvenWhenTheListWasScrolledBack) {
  Scenario ed;
  for (int i = 1; i <= 12; ++i) macros_test::addMacro(ed, "M" + std::to_string(i));
  while (slotText(ed, 0) != padded("Up")) ed.clickAt(43, 14);
  macros_test::addMacro(ed, "New");
  // The new macro is the 17th: the list shows it in the slot 16 - (the first
  // one shown), and scrolls by whole slot columns of three.
  int slot = 0;
  while (slot < 12 && slotText(ed, slot) != padded("New")) ++slot;
  ASSERT_LT(slot, 12);
  EXPECT_EQ(slot % 3, 1);
  EXPECT_EQ(slotText(ed, slot - 1), padded("M12"));
}

// A scroll redraws the slots; the slot lit before it must not stay inverted.
TEST(MacroListPanel, ScrollingTheMacroListLeavesNoSlotInverted) {
  Scenario ed;
  for (int i = 1; i <= 3; ++i) macros_test::addMacro(ed, "M" + std::to_string(i));
  while (slotText(ed, 0) != padded("Up")) ed.clickAt(43, 14);
  ed.moveTo(4, 16).moveTo(3, 14).click();  // from the lit slot straight to the arrow
  ASSERT_EQ(slotText(ed, 0), padded("Right"));
  ed.moveTo(4, 18);
  for (int slot = 0; slot < 12; ++slot) {
    std::uint8_t expected = macros_test::kListItem;
    if (slot == 1) expected ^= macros_test::kInvert;
    EXPECT_EQ(ed.attrAt(macros_test::slotColumn(slot) + 5, macros_test::slotRow(slot)), expected)
        << "slot " << slot;
  }
}

}  // namespace
