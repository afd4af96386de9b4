// Whole-editor runs of a user's session: what the user did a while ago must
// not turn up later where it was never meant to go.
#include <gtest/gtest.h>

#include "macros_scenes.h"
#include "model/document.h"

namespace {

using namespace macros_test;

// Keys pressed on the main screen do nothing there; they must not land in
// the next sequence the Define Macro window opens on, whether a macro's or
// an option's.
TEST(QaFinal, KeysTypedOnTheMainScreenStayOutOfTheDefineMacroWindow) {
  Scenario ed;
  ed.moveTo(kRestColumn, kRestRow).type("junk").key(keys::F1);
  command(ed, 0, kModifyRow);  // "Up", whose sequence is [UP]
  ASSERT_EQ(ed.statusMessage(), "L_Btn/Ins, R_Btn/Del");
  EXPECT_EQ(ed.textAt(3, 5, 10), "[UP]      ");
  ed.type("a");
  EXPECT_EQ(ed.textAt(3, 5, 10), "[UP]a     ");
  Macro* up = menuData.macros;
  ASSERT_EQ(up->keyCount, 2);
  EXPECT_EQ(up->keys[0], keys::Up);
  EXPECT_EQ(up->keys[1], 'a');
}

}  // namespace
