// Acceptance scenarios of the file menu, the file selector and the macro
// editor, walked as a user would.
#include <gtest/gtest.h>

#include <string>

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
  ASSERT_EQ(shell.running, 1);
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
  while (macroListPanel.firstVisibleMacro > 0) ed.clickAt(43, 14);
  macros_test::addMacro(ed, "New");
  ASSERT_EQ(menuData.macroCount, 17);
  int slot = 16 - macroListPanel.firstVisibleMacro;
  ASSERT_GE(slot, 0);
  ASSERT_LT(slot, 12);
  EXPECT_EQ(macros_test::slotText(ed, slot), macros_test::padded("New"));
  EXPECT_EQ(macroListPanel.firstVisibleMacro % 3, 0);
}

}  // namespace
