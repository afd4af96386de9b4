// Whole-editor runs of a user's session: what the user did a while ago must
// not turn up later where it was never meant to go.
#include <gtest/gtest.h>

#include "macros_scenes.h"
#include "menus_scenes.h"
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
  Macro* up = macroAt(0);
  ASSERT_EQ(up->keys.size(), 2u);
  EXPECT_EQ(up->keys[0], keys::Up);
  EXPECT_EQ(up->keys[1], 'a');
}

// The data box has three cells for an option's key count, and the Define
// Macro window holds well over a thousand keys: a count that does not fit
// must not show as a smaller number.
TEST(QaFinal, TheDataBoxDoesNotCutAFourDigitKeyCountShort) {
  Scenario ed;
  menus_test::addMenus(ed, 1);
  ed.clickAt(5, 6);                   // Menu1's option list editor, box at (7, 7)
  ed.clickAt(8, 10).clickAt(16, 12);  // the blank line, then Add
  ed.type("Copy").key(keys::Enter);
  ed.clickAt(8, 10).clickAt(16, 14);  // Copy's line, then Modify: the data box at (20, 14)
  ASSERT_EQ(ed.textAt(43, 15, 3), "NUL");
  const struct {
    int typed;
    const char* shown;
  } kCases[] = {{999, "999"}, {1, "1k+"}, {100, "1k+"}};
  int total = 0;
  for (const auto& c : kCases) {
    total += c.typed;
    SCOPED_TRACE(total);
    ed.clickAt(22, 15).type(std::string(static_cast<std::size_t>(c.typed), 'y')).bothButtons();
    ASSERT_EQ(static_cast<int>(menuAt(0)->options[0]->keys.size()), total);
    EXPECT_EQ(ed.textAt(43, 15, 3), c.shown);
  }
}

}  // namespace
