// Acceptance scenarios of the file menu, the file selector and the macro
// editor, walked as a user would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "editors/editor_state.h"
#include "files_known_files.h"
#include "macros/macro_list_panel.h"
#include "macros_scenes.h"
#include "model/document.h"
#include "shell/shell.h"
#include "support/scenario.h"

namespace {

// A question answered "no" is over: the status line goes back to what a
// click there would do, and does not go on asking.
TEST(QaFiles, ADeclinedQuestionLeavesTheStatusLine) {
  Scenario ed;
  ed.writeFile("A.KMT", kDefaultText);
  ed.clickAt(57, 1);
  ed.clickAt(61, 5);
  ASSERT_EQ(ed.statusMessage(), "Are You Sure ? (L_Btn/YES)");
  ed.rightClick();
  EXPECT_EQ(ed.statusMessage(), "Abort Current Menu Data");
  ed.clickAt(61, 6);
  ASSERT_EQ(ed.statusMessage(), "Are You Sure ? ( L_Btn/Yes )");
  ed.rightClick();
  EXPECT_EQ(ed.statusMessage(), "Exit Menu Editor");
  ASSERT_EQ(editor.running, 1);
  ed.clickAt(61, 3).moveTo(66, 5).click();
  ASSERT_EQ(ed.statusMessage(), "L_Btn/Loading, R_Btn/Abort");
  ed.rightClick();
  EXPECT_EQ(ed.statusMessage(), "L_Btn - Select Menu File");
  EXPECT_EQ(ed.statusDetail(), "A.KMT");
  EXPECT_EQ(menuData.menuCount, 0);
}

// However far the list was scrolled back, the macro just added is on view.
TEST(QaFiles, ANewMacroIsShownEvenWhenTheListWasScrolledBack) {
  Scenario ed;
  for (int i = 1; i <= 12; ++i) macros_test::addMacro(ed, "M" + std::to_string(i));
  ASSERT_EQ(menuData.macroCount, 16);
  while (editor.macroListPanel.firstVisibleMacro > 0) ed.clickAt(43, 14);
  macros_test::addMacro(ed, "New");
  ASSERT_EQ(menuData.macroCount, 17);
  int slot = 16 - editor.macroListPanel.firstVisibleMacro;
  ASSERT_GE(slot, 0);
  ASSERT_LT(slot, 12);
  EXPECT_EQ(macros_test::slotText(ed, slot), macros_test::padded("New"));
  EXPECT_EQ(editor.macroListPanel.firstVisibleMacro % 3, 0);
}

// Scrolling redraws the rows under a file row's highlight, which must not
// stay behind inverted on a row the pointer left.
TEST(QaFiles, ScrollingLeavesNoFileRowInverted) {
  Scenario ed;
  for (int i = 1; i <= 11; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%02d.KMT", i);
    ed.writeFile(name, kDefaultText);
  }
  constexpr std::uint8_t kCommandBox = 0x0C;
  ed.clickAt(57, 1).clickAt(61, 3);
  ed.moveTo(64, 6).moveTo(64, 4).click();  // from a file row straight to the up arrow
  ASSERT_EQ(ed.textAt(64, 5, 12), "     F02.KMT");
  ed.moveTo(64, 8);
  for (int row = 5; row <= 14; ++row) {
    std::uint8_t expected = row == 8 ? kCommandBox ^ 0x77 : kCommandBox;
    EXPECT_EQ(ed.attrAt(70, row), expected) << "row " << row;
  }
}

// A scroll redraws the slots; the slot lit before it must not stay inverted.
TEST(QaFiles, ScrollingTheMacroListLeavesNoSlotInverted) {
  Scenario ed;
  for (int i = 1; i <= 3; ++i) macros_test::addMacro(ed, "M" + std::to_string(i));
  while (editor.macroListPanel.firstVisibleMacro > 0) ed.clickAt(43, 14);
  ed.moveTo(4, 16).moveTo(3, 14).click();  // from the lit slot straight to the arrow
  ASSERT_EQ(editor.macroListPanel.firstVisibleMacro, 3);
  ed.moveTo(4, 18);
  for (int slot = 0; slot < 12; ++slot) {
    std::uint8_t expected = macros_test::kListItem;
    if (slot == 1) expected ^= macros_test::kInvert;
    EXPECT_EQ(ed.attrAt(macros_test::slotColumn(slot) + 5, macros_test::slotRow(slot)), expected)
        << "slot " << slot;
  }
}

// The pointer is hidden in the file menu, where the highlight shows where it
// is; after a save or a load that came back, its row is lit again while the
// command's last message stays readable.
TEST(QaFiles, AfterACommandTheBoxStillShowsWhereThePointerIs) {
  Scenario ed;
  ed.clickAt(57, 1).clickAt(61, 4).type("abcdefghi").key(keys::Enter);
  ASSERT_EQ(ed.statusMessage(), "Disk I/O Error, Abort Save");
  EXPECT_EQ(ed.attrAt(61, 4), ed.attrAt(60, 4) ^ 0x77);
  EXPECT_EQ(ed.attrAt(65, 4), ed.attrAt(60, 4) ^ 0x77);
  EXPECT_EQ(ed.attrAt(66, 4), ed.attrAt(60, 4));
  ed.clickAt(61, 3);  // the selector, left with a right click
  ed.rightClick();
  EXPECT_EQ(ed.attrAt(61, 3), ed.attrAt(60, 3) ^ 0x77);
  EXPECT_EQ(ed.attrAt(61, 4), ed.attrAt(60, 4)) << "only one row lit";
  ed.moveTo(64, 5);
  EXPECT_EQ(ed.statusMessage(), "Abort Current Menu Data");
  EXPECT_EQ(ed.attrAt(61, 3), ed.attrAt(60, 3));
  EXPECT_EQ(ed.attrAt(61, 5), ed.attrAt(60, 5) ^ 0x77);
}

// Each alert is a pause: macros that pass the compiled limit by some hundred
// keys must not keep the editor beeping for every key it refuses.
TEST(QaFiles, AnOversizedSaveAlertsOnceForTheSize) {
  Scenario ed;
  for (int m = 0; m < 4; ++m) {
    macroAt(m)->keys.assign(1100, 'a');
  }
  ed.clickAt(57, 1).clickAt(61, 4).type("big").key(keys::Enter).click();
  EXPECT_EQ(ed.alerts(), (std::vector<std::string>{"MENU DATA TOO LARGE (>4K), CANNOT SAVE",
                                                   "Disk I/O Error, Abort Save"}));
  EXPECT_EQ(ed.statusMessage(), "Disk I/O Error, Abort Save");
  EXPECT_FALSE(ed.fileExists("BIG.KMU"));
  EXPECT_FALSE(ed.fileExists("BIG.KMT"));
}

// The drive box opened straight from a lit file row covers part of that row;
// neither the box nor the row may keep a stray inversion.
TEST(QaFiles, TheDriveBoxOverALitFileRowLeavesNoInversion) {
  Scenario ed;
  ed.writeFile("A.KMT", kDefaultText);
  ed.writeFile("B.KMT", kDefaultText);
  constexpr std::uint8_t kCommandBox = 0x0C, kDialog = 0x0D;
  ed.clickAt(57, 1).clickAt(61, 3);
  ed.moveTo(66, 6).moveTo(69, 4).click();  // from the lit row B straight to the drive
  ed.moveTo(73, 7);                        // Device C:
  EXPECT_EQ(ed.attrAt(73, 7), kDialog ^ 0x77);
  EXPECT_EQ(ed.attrAt(72, 6), kDialog) << "the box over the lit row";
  EXPECT_EQ(ed.attrAt(74, 6), kDialog);
  ed.rightClick();
  for (int column = 64; column <= 75; ++column) {
    EXPECT_EQ(ed.attrAt(column, 6), kCommandBox) << "column " << column;
  }
}

}  // namespace
