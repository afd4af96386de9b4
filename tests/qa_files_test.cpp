// Acceptance scenarios of the file menu, the file selector and the macro
// editor, walked as a user would.
#include <gtest/gtest.h>

#include <string>

#include "files_known_files.h"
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

}  // namespace
