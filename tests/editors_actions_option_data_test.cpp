// The option data box and the action panel's option form, opened by a small
// host in place of the option command box.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/document.h"
#include "editors/actions/action_panel.h"
#include "editors/editor_state.h"
#include "editors/macros/macro_list_panel.h"
#include "editors/menus/menu_list_panel.h"
#include "editors/menus/option_data_box.h"
#include "support/hosts.h"
#include "support/menus_scenes.h"
#include "support/scenario.h"
#include "ui/input.h"
#include "ui/mouse.h"
#include "ui/screen.h"
#include "ui/status.h"

namespace {

constexpr std::uint8_t kDialogAttr = 0x0D, kItemAttr = 0x1A, kInverted = 0x77;

// Start-up with one menu "Edit" holding the option "Copy"; every left click
// then opens the data box at (x, y), as the Modify item would.
std::function<void()> dataBoxHost(int x, int y) {
  return [x, y] {
    startToolkit();
    buildEditWithCopy();
    paintMenuListPanel();
    paintMacroListPanel();
    paintActionPanel(menuData.mouseState, ActionForm::Global);
    runOptionDataBoxOnClicks(x, y);
  };
}

// Menu1 (slot 0) gets the option "Copy"; its data box ends up at (20, 14).
void openCopyDataBox(Scenario& ed) {
  ed.clickAt(5, 6);                   // Menu1's option list editor, box at (7, 7)
  ed.clickAt(8, 10).clickAt(16, 12);  // the blank line, then Add
  ed.type("Copy").key(keys::Enter);
  ed.clickAt(8, 10).clickAt(16, 14);  // Copy's line, then Modify
}

MenuOption* copyOption() {
  return menuAt(menuData, 0)->options[0].get();
}

std::string boxLine(const std::string& text) {
  return "\xBA" + text + "\xBA";
}
const std::string kChoiceTop = "\xC9" + std::string(11, '\xCD') + "\xBB";
const std::string kChoiceBottom = "\xC8" + std::string(11, '\xCD') + "\xBC";

TEST(OptionDataBox, NewOptionShowsNoKeysAndNoFollowAction) {
  Scenario ed(dataBoxHost(20, 10));
  std::string under = ed.textAt(20, 11, 30);
  ed.clickAt(0, 0);
  EXPECT_EQ(ed.textAt(20, 10, 29), "\xC9" + std::string(27, '\xCD') + "\xBB");
  EXPECT_EQ(ed.textAt(20, 11, 29), boxLine(" Modify  Macro:  ( No:NUL) "));
  EXPECT_EQ(ed.textAt(20, 12, 29), boxLine(" Follow Action: NO-DEFINED "));
  EXPECT_EQ(ed.textAt(20, 13, 29), boxLine("    Modify  Mouse  State   "));
  EXPECT_EQ(ed.textAt(20, 14, 29), "\xC8" + std::string(27, '\xCD') + "\xBC");
  EXPECT_EQ(ed.attrAt(20, 10), kDialogAttr);
  EXPECT_EQ(ed.attrAt(43, 11), kItemAttr);
  EXPECT_EQ(ed.attrAt(46, 12), kItemAttr);
  EXPECT_EQ(ed.pointerColumn(), 21);
  EXPECT_EQ(ed.pointerRow(), 11);
  EXPECT_EQ(ed.statusMessage(), "Define the Macro Data");
  EXPECT_EQ(ed.statusDetail(), "Copy");
  EXPECT_EQ(ed.attrAt(22, 11), kDialogAttr ^ kInverted);
  EXPECT_EQ(ed.attrAt(35, 11), kDialogAttr ^ kInverted);
  EXPECT_EQ(ed.attrAt(36, 11), kDialogAttr);

  const struct {
    int row, length;
    const char* message;
  } kRows[] = {{12, 14, "Define the Follow Action Entry"}, {13, 24, "Modify Mouse States"}};
  for (const auto& r : kRows) {
    ed.moveTo(24, r.row);
    EXPECT_EQ(ed.statusMessage(), r.message);
    EXPECT_EQ(ed.statusDetail(), "Copy");
    EXPECT_EQ(ed.attrAt(22 + r.length - 1, r.row), kDialogAttr ^ kInverted);
    EXPECT_EQ(ed.attrAt(22 + r.length, r.row) & 0x0F, kDialogAttr);
    EXPECT_EQ(ed.attrAt(22, 11), kDialogAttr);
  }
  ed.moveTo(60, 20);  // confined to the three items
  EXPECT_EQ(ed.pointerColumn(), 28);
  EXPECT_EQ(ed.pointerRow(), 13);

  ed.rightClick();
  EXPECT_EQ(ed.textAt(20, 11, 30), under);
  EXPECT_EQ(ed.statusMessage(), "");
}

TEST(OptionDataBox, FollowActionNeverOffersNoChangeAndEmptyClearsIt) {
  Scenario ed(dataBoxHost(20, 10));
  copyOption()->follow = macroAt(menuData, 1);  // as a loaded file may have it
  ed.clickAt(0, 0);
  EXPECT_EQ(ed.textAt(37, 12, 10), "Down      ");
  std::string under = ed.textAt(42, 16, 13);
  ed.clickAt(24, 12);
  EXPECT_EQ(ed.attrAt(22, 12), kDialogAttr ^ kInverted);  // "Follow Action:" stays lit
  EXPECT_EQ(ed.attrAt(35, 12), kDialogAttr ^ kInverted);
  EXPECT_EQ(ed.textAt(42, 12, 13), kChoiceTop);
  EXPECT_EQ(ed.textAt(42, 13, 13), boxLine("   MENU    "));
  EXPECT_EQ(ed.textAt(42, 14, 13), boxLine("   MACRO   "));
  EXPECT_EQ(ed.textAt(42, 15, 13), boxLine("-  EMPTY  -"));
  EXPECT_EQ(ed.textAt(42, 16, 13), kChoiceBottom);
  EXPECT_EQ(ed.pointerColumn(), 43);
  EXPECT_EQ(ed.pointerRow(), 13);
  ed.moveTo(45, 20);
  EXPECT_EQ(ed.pointerRow(), 15);
  EXPECT_EQ(ed.statusMessage(), "Release Mouse Action Definition");
  ed.click();
  EXPECT_EQ(ed.textAt(37, 12, 10), "NO-DEFINED") << "not NO CHANGE";
  EXPECT_EQ(ed.textAt(42, 16, 13), under);
  EXPECT_EQ(ed.attrAt(35, 12), kDialogAttr);
  EXPECT_EQ(ed.pointerColumn(), 21);  // back in the data box
  EXPECT_EQ(ed.pointerRow(), 11);
}

TEST(OptionDataBox, FollowActionBoxOfALowDataBoxStartsAtRow19) {
  for (int y : {17, 19, 22}) {
    Scenario ed(dataBoxHost(60, y));
    ed.clickAt(0, 0);
    int top = y > 19 ? 19 : y;
    EXPECT_EQ(ed.textAt(50, top, 1), "\xC9") << y;  // the box keeps to column 50
    std::string under = ed.textAt(66, 23, 13);
    ed.clickAt(55, top + 2);
    EXPECT_EQ(ed.textAt(66, 19, 13), kChoiceTop) << y;
    EXPECT_EQ(ed.textAt(66, 20, 13), boxLine("   MENU    ")) << y;
    EXPECT_EQ(ed.textAt(66, 21, 13), boxLine("   MACRO   ")) << y;
    EXPECT_EQ(ed.textAt(66, 22, 13), boxLine("-  EMPTY  -")) << y;
    EXPECT_EQ(ed.textAt(66, 23, 13), kChoiceBottom) << y;
    ed.rightClick();
    EXPECT_EQ(ed.textAt(66, 23, 13), under) << y;
  }
}

TEST(OptionDataBox, OwnMouseStateInTheOptionForm) {
  Scenario ed(dataBoxHost(20, 10));
  PopupMenu* edit = editor.currentMenu;
  ed.clickAt(0, 0).clickAt(24, 13);
  EXPECT_EQ(ed.textAt(49, 4, 31),
            "\xDA\xC4\xC4\xC4\xC4\xDD Modify Mouse State \xDE\xC4\xC4\xC4\xBF");
  for (int row = 6; row <= 18; row += 2) EXPECT_EQ(ed.textAt(67, row, 10), "NO CHANGE ") << row;
  EXPECT_EQ(ed.textAt(63, 20, 15), " NULL  Y-  NULL");
  EXPECT_TRUE(ed.pointerShown());
  EXPECT_EQ(ed.pointerColumn(), 51);
  EXPECT_EQ(ed.pointerRow(), 5);
  ed.moveTo(60, 0);  // row 4 cannot be reached, so no reset is offered
  EXPECT_EQ(ed.pointerRow(), 5);
  EXPECT_EQ(ed.statusMessage(), "");

  // 0 is accepted here.
  ed.clickAt(63, 20).type("0").key(keys::Enter);
  EXPECT_TRUE(ed.alerts().empty());
  EXPECT_EQ(ed.textAt(63, 20, 5), " NULL");
  ed.clickAt(73, 20).type("8").key(keys::Enter);
  EXPECT_EQ(ed.textAt(73, 20, 5), "    8");
  ed.clickAt(73, 20).type("99999");
  ASSERT_EQ(ed.alerts().size(), 1u);
  EXPECT_EQ(ed.alerts()[0], "Too Large ( Max=32767 )");
  ed.rightClick();
  EXPECT_EQ(ed.textAt(73, 20, 5), "    8") << "the cancelled entry keeps the value";

  // A button slot: all four choices.
  ed.clickAt(60, 8);
  EXPECT_EQ(ed.textAt(67, 9, 13), kChoiceTop);
  EXPECT_EQ(ed.textAt(67, 10, 13), boxLine("   MENU    "));
  EXPECT_EQ(ed.textAt(67, 11, 13), boxLine("   MACRO   "));
  EXPECT_EQ(ed.textAt(67, 12, 13), boxLine("-  EMPTY  -"));
  EXPECT_EQ(ed.textAt(67, 13, 13), boxLine("-NO CHANGE-"));
  EXPECT_EQ(ed.textAt(67, 14, 13), kChoiceBottom);
  ed.moveTo(70, 13);
  EXPECT_EQ(ed.statusMessage(), "Not Change Original Mouse Action");
  ed.clickAt(70, 12);
  EXPECT_EQ(ed.textAt(67, 8, 10), "NO DEFINED");
  EXPECT_EQ(ed.pointerColumn(), 51);  // kept in the option form
  EXPECT_EQ(ed.pointerRow(), 8);
  ed.moveTo(10, 2);
  EXPECT_EQ(ed.pointerColumn(), 50);
  EXPECT_EQ(ed.pointerRow(), 5);

  // A move slot: MACRO, EMPTY, NO CHANGE, never MENU.
  ed.clickAt(60, 18);
  EXPECT_EQ(ed.textAt(67, 20, 13), boxLine("   MACRO   "));
  EXPECT_EQ(ed.textAt(67, 21, 13), boxLine("-  EMPTY  -"));
  EXPECT_EQ(ed.textAt(67, 22, 13), boxLine("-NO CHANGE-"));
  EXPECT_EQ(ed.textAt(67, 23, 13), kChoiceBottom);
  ed.clickAt(70, 22);
  EXPECT_EQ(ed.textAt(67, 18, 10), "NO CHANGE ");
  EXPECT_EQ(ed.textAt(67, 23, 13), std::string(13, ' ')) << "the choice box is gone";

  // A right click on a slot row ends the editing; the global panel is back.
  ed.rightClickAt(60, 6);
  EXPECT_EQ(ed.textAt(56, 4, 18), "Pre-Defined Action");
  EXPECT_EQ(ed.textAt(67, 6, 10), "NO DEFINED");
  EXPECT_EQ(ed.textAt(67, 12, 10), "Up        ");
  EXPECT_EQ(ed.textAt(63, 20, 15), "    5  Y-    10");
  EXPECT_EQ(ed.textAt(20, 13, 29), boxLine("    Modify  Mouse  State   "));
  EXPECT_EQ(ed.pointerColumn(), 21);
  EXPECT_EQ(ed.pointerRow(), 11);
  EXPECT_EQ(editor.currentMenu, edit);

  // The option keeps its own state: the form shows it again.
  ed.clickAt(24, 13);
  EXPECT_EQ(ed.textAt(67, 8, 10), "NO DEFINED");
  EXPECT_EQ(ed.textAt(67, 18, 10), "NO CHANGE ");
  EXPECT_EQ(ed.textAt(63, 20, 15), " NULL  Y-     8");
}

// The data box has three cells for an option's key count, and the Define
// Macro window holds well over a thousand keys: a count that does not fit
// must not show as a smaller number.
TEST(OptionDataBox, TheDataBoxDoesNotCutAFourDigitKeyCountShort) {
  Scenario ed;
  menus_test::addMenus(ed, 1);
  openCopyDataBox(ed);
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
    EXPECT_EQ(ed.textAt(43, 15, 3), c.shown);
  }
  // Every key was taken: the data box with the command box, then the option
  // list editor, then a save.
  ed.rightClick().rightClick();
  EXPECT_EQ(menus_test::savedMenuRecords(ed),
            "\n\r T :Menu1\t 7 1 30 12 \n\r T :Copy\t " + std::to_string(total) + " \n\r S" +
                std::string(static_cast<std::size_t>(total), 'y') + "S\n\r U\n\r U");
}

// A pick in a list panel that the option editors cover may scroll the panel;
// once the editors close, the main screen shows the old view again, so the
// panel must act on that view too.
TEST(OptionDataBox, ScrollingDuringAFollowActionPickLeavesThePanelAsShown) {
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
    menus_test::addMenus(ed, 13);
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

}  // namespace
