// The action panel in its global form on the main screen: the slots, the
// sensitivities, the reset dialog and the action selector's simple choices.
#include <gtest/gtest.h>

#include <string>

#include "document/document.h"
#include "editors/actions/action_panel.h"
#include "editors/editor_state.h"
#include "support/menus_scenes.h"
#include "support/saving_scenes.h"
#include "support/scenario.h"

namespace {

// XOR with kInverted flips the low three bits of each half of an attribute and leaves both top
// bits alone, so 0x0A becomes 0x7D and 0x1A becomes 0x6D. A second XOR gives the first value back.
constexpr std::uint8_t kPanelAttr = 0x0A, kItemAttr = 0x1A, kCommandAttr = 0x0C;
constexpr std::uint8_t kInverted = 0x77;

// The slot value of each display row, from the top.
constexpr int kLeftRow = 6, kRightRow = 8, kMiddleRow = 10;
constexpr int kUpRow = 12, kDownRow = 14, kLeftMoveRow = 16, kRightMoveRow = 18;
constexpr int kSensitivityRow = 20;

// The frame character stands in its own literal because a hex escape takes in every hex digit
// after it; a text starting with "A" would otherwise become part of it. With the 11-character
// texts used here the line is 13 cells, as wide as kBoxTop and kBoxBottom.
std::string boxLine(const std::string& text) {
  return "\xBA" + text + "\xBA";
}
const std::string kBoxTop = "\xC9" + std::string(11, '\xCD') + "\xBB";
const std::string kBoxBottom = "\xC8" + std::string(11, '\xCD') + "\xBC";

constexpr int kSlotColumn = 67;
// Reads columns 67 to 76 with their padding, so an expected value needs its trailing spaces up to
// ten characters, as in "Up" followed by eight spaces.
std::string slotText(const Scenario& ed, int row) {
  return ed.textAt(kSlotColumn, row, 10);
}

TEST(ActionPanel, NewDocumentShowsTheInitialActions) {
  Scenario ed;
  // The 31 cells run from column 49 to 79. Four line cells, a bar and a space follow the corner,
  // which puts the 18 letters of the title in columns 56 to 73, the part that lights on hover.
  EXPECT_EQ(ed.textAt(49, 4, 31),
            "\xDA\xC4\xC4\xC4\xC4\xDD Pre-Defined Action \xDE\xC4\xC4\xC4\xBF");
  EXPECT_EQ(ed.textAt(49, 22, 31), "\xC0" + std::string(29, '\xC4') + "\xD9");
  for (int row = 5; row <= 21; ++row) {
    EXPECT_EQ(ed.textAt(49, row, 1), "\xB3") << row;
    EXPECT_EQ(ed.textAt(79, row, 1), "\xB3") << row;
  }
  EXPECT_EQ(ed.textAt(50, 5, 29), std::string(29, ' '));
  // Each line holds 29 cells from column 50, so index 17 is column 67, where a slot value starts.
  // In the sensitivity line the two right-aligned fields start at indexes 13 and 23, which are
  // columns 63 and 73.
  const struct {
    int row;
    const char* line;  // columns 50 to 78
  } kRows[] = {
      {kLeftRow, "  Lt_Btn     :   NO DEFINED  "},
      {kRightRow, "  Rt_Btn     :   NO DEFINED  "},
      {kMiddleRow, "  Mid_Btn    :   NO DEFINED  "},
      {kUpRow, "  Up_Active  :   Up          "},
      {kDownRow, "  Dn_Active  :   Down        "},
      {kLeftMoveRow, "  Lt_Active  :   Left        "},
      {kRightMoveRow, "  Rt_Active  :   Right       "},
      {kSensitivityRow, "  Sens. : X-     5  Y-    10 "},
  };
  for (const auto& r : kRows) EXPECT_EQ(ed.textAt(50, r.row, 29), r.line) << r.row;
  EXPECT_EQ(ed.attrAt(49, 4), kPanelAttr);
  EXPECT_EQ(ed.attrAt(52, kLeftRow), kPanelAttr);
  EXPECT_EQ(ed.attrAt(63, kLeftRow), kPanelAttr);
  // The item colour must cover exactly the ten value cells: 67 and 76 are its ends, and 77 is
  // panel again.
  EXPECT_EQ(ed.attrAt(67, kLeftRow), kItemAttr);
  EXPECT_EQ(ed.attrAt(76, kUpRow), kItemAttr);
  EXPECT_EQ(ed.attrAt(77, kUpRow), kPanelAttr);
  EXPECT_EQ(ed.attrAt(63, kSensitivityRow), kItemAttr);
  EXPECT_EQ(ed.attrAt(77, kSensitivityRow), kItemAttr);
  EXPECT_EQ(ed.attrAt(62, kSensitivityRow), kPanelAttr);
}

TEST(ActionPanel, HoverLightsTheValueAndExplainsIt) {
  Scenario ed;
  // A zone is wider than what it lights: pointing at column 50 or 78 of a slot row lights only 67
  // to 76. The sensitivity row has two zones, here probed at columns 60 and 68 for X and at 70 and
  // 78 for Y. The detail is the title of the slot's action, empty where none is defined.
  const struct {
    int column, row;
    int litColumn, litLength;
    const char* message;
    const char* detail;
  } kZones[] = {
      {50, kLeftRow, 67, 10, "Set Action when Left Button Press", ""},
      {78, kRightRow, 67, 10, "Set Action when Right Button Press", ""},
      {60, kMiddleRow, 67, 10, "Set Action when Middle Button Press", ""},
      {70, kUpRow, 67, 10, "Set Action when Mouse Move Up", "Up"},
      {70, kDownRow, 67, 10, "Set Action when Mouse Move Down", "Down"},
      {70, kLeftMoveRow, 67, 10, "Set Action when Mouse Move Left", "Left"},
      {70, kRightMoveRow, 67, 10, "Set Action when Mouse Move Right", "Right"},
      {60, kSensitivityRow, 63, 5, "X Movement Sensitivity (Pixel/Mickey)", ""},
      {68, kSensitivityRow, 63, 5, "X Movement Sensitivity (Pixel/Mickey)", ""},
      {70, kSensitivityRow, 73, 5, "Y Movement Sensitivity (Pixel/Mickey)", ""},
      {78, kSensitivityRow, 73, 5, "Y Movement Sensitivity (Pixel/Mickey)", ""},
      {54, 4, 56, 18, "Reset as Initial Action", ""},
      {75, 4, 56, 18, "Reset as Initial Action", ""},
  };
  for (const auto& z : kZones) {
    ed.moveTo(z.column, z.row);
    EXPECT_EQ(ed.statusMessage(), z.message) << z.column << "," << z.row;
    EXPECT_EQ(ed.statusDetail(), z.detail) << z.column << "," << z.row;
    // The panel title on row 4 has the panel colour when unlit, while the values have the item
    // colour, so the expected inversion differs.
    std::uint8_t value = z.row == 4 ? kPanelAttr : kItemAttr;
    // The cells just outside the lit stretch are checked too, so a highlight one cell too long or
    // shifted fails.
    EXPECT_EQ(ed.attrAt(z.litColumn - 1, z.row), kPanelAttr);
    EXPECT_EQ(ed.attrAt(z.litColumn, z.row), value ^ kInverted);
    EXPECT_EQ(ed.attrAt(z.litColumn + z.litLength - 1, z.row), value ^ kInverted);
    EXPECT_EQ(ed.attrAt(z.litColumn + z.litLength, z.row), kPanelAttr);
  }
  // Between the zones nothing is lit and both areas are blank.
  for (auto [column, row] : {std::pair{53, 4},
                             {76, 4},
                             {60, 7},
                             {69, kSensitivityRow},
                             {59, kSensitivityRow},
                             {60, 21},
                             {60, 5}}) {
    // Lighting the Up slot first makes the check meaningful: the move away has to clear a
    // highlight, a message and a detail that were really there.
    ed.moveTo(70, kUpRow).moveTo(column, row);
    EXPECT_EQ(ed.statusMessage(), "") << column << "," << row;
    EXPECT_EQ(ed.statusDetail(), "") << column << "," << row;
    EXPECT_EQ(ed.attrAt(67, kUpRow), kItemAttr) << column << "," << row;
    EXPECT_EQ(ed.attrAt(56, 4), kPanelAttr) << column << "," << row;
  }
}

TEST(ActionPanel, LongTitleShowsTenCellsAndTheWholeTitleAsDetail) {
  Scenario ed;
  // Macro 0 is the action in the Up slot. Writing its title directly leaves the screen as it was,
  // so the new title shows only after something redraws the slots.
  std::snprintf(macroAt(menuData, 0)->title, kTitleSize, "%s", "Cursor Up Twice");
  ed.clickAt(56, 4).clickAt(61, 6);  // the reset redraws the slots
  EXPECT_EQ(slotText(ed, kUpRow), "Cursor Up ");
  ed.moveTo(70, kUpRow);
  EXPECT_EQ(ed.statusDetail(), "Cursor Up Twice");
}

TEST(ActionPanel, SensitivityEntry) {
  Scenario ed;
  ed.clickAt(63, kSensitivityRow);
  EXPECT_EQ(ed.textAt(67, 21, 12), "\xC9" + std::string(10, '\xCD') + "\xBB");
  EXPECT_EQ(ed.textAt(67, 22, 12), "\xBA  X_SEN   \xBA");
  ed.type("8").key(keys::Enter);
  // The value is right-aligned in five cells, which the largest value, 32767, fills exactly.
  EXPECT_EQ(ed.textAt(63, kSensitivityRow, 5), "    8");
  EXPECT_EQ(ed.textAt(67, 22, 12), std::string(12, '\xC4'));  // the panel under the box is back

  ed.clickAt(75, kSensitivityRow);
  EXPECT_EQ(ed.textAt(67, 22, 12), "\xBA  Y_SEN   \xBA");
  ed.type("32767").key(keys::Enter);
  EXPECT_EQ(ed.textAt(73, kSensitivityRow, 5), "32767");

  // Cancelled and empty entries change nothing.
  ed.clickAt(63, kSensitivityRow).type("44").rightClick();
  ed.clickAt(63, kSensitivityRow).key(keys::Enter);
  EXPECT_EQ(ed.textAt(63, kSensitivityRow, 5), "    8");

  // The global form takes no 0 and nothing above 32767.
  ed.clickAt(63, kSensitivityRow).type("0").key(keys::Enter);
  // The refused 0 does not close the entry: the next digits are typed without another click on the
  // field.
  ASSERT_EQ(ed.alerts().size(), 1u);
  EXPECT_EQ(ed.alerts()[0], "Too small ( Min=    1 )");
  // No Enter follows, so the upper limit is checked while the digits are typed. The right click
  // below then abandons the entry, and the 8 stays.
  ed.type("32768");
  ASSERT_EQ(ed.alerts().size(), 2u);
  EXPECT_EQ(ed.alerts()[1], "Too Large ( Max=32767 )");
  ed.rightClick();
  EXPECT_EQ(ed.textAt(63, kSensitivityRow, 5), "    8");
}

TEST(ActionPanel, ResetDialogAsksAndCancels) {
  Scenario ed;
  // Set behind the panel's back, away from the initial 5, so that the text saved at the end shows
  // whether the declined reset touched the state.
  menuData.mouseState.xSensitivity = 8;
  int bells = ed.bells();
  ed.moveTo(60, 4).click();
  EXPECT_EQ(ed.textAt(60, 5, 15), "\xC9" + std::string(13, '\xCD') + "\xBB");
  EXPECT_EQ(ed.textAt(60, 6, 15), "\xBA Init. Value \xBA");
  EXPECT_EQ(ed.textAt(60, 7, 15), "\xC8" + std::string(13, '\xCD') + "\xBC");
  EXPECT_EQ(ed.attrAt(60, 5), kCommandAttr);
  // The lit part is the 11 letters in columns 62 to 72. The pointer may also stand on the blanks
  // beside them, so its range is 61 to 73.
  EXPECT_EQ(ed.attrAt(62, 6), kCommandAttr ^ kInverted);
  EXPECT_EQ(ed.attrAt(72, 6), kCommandAttr ^ kInverted);
  EXPECT_EQ(ed.attrAt(73, 6), kCommandAttr);
  EXPECT_EQ(ed.attrAt(56, 4), kPanelAttr ^ kInverted);  // the opener stays lit
  EXPECT_EQ(ed.statusMessage(), "Are You Sure ? (L_Btn/Yes)");
  EXPECT_EQ(ed.bells(), bells + 1);
  EXPECT_TRUE(ed.alerts().empty());
  EXPECT_FALSE(ed.pointerShown());
  EXPECT_EQ(ed.pointerColumn(), 61);
  EXPECT_EQ(ed.pointerRow(), 6);
  ed.moveTo(10, 20);  // confined to the item
  EXPECT_EQ(ed.pointerColumn(), 61);
  EXPECT_EQ(ed.pointerRow(), 6);
  ed.moveTo(78, 6);
  EXPECT_EQ(ed.pointerColumn(), 73);

  ed.rightClick();
  EXPECT_EQ(ed.textAt(50, 6, 29), "  Lt_Btn     :   NO DEFINED  ");
  EXPECT_EQ(ed.attrAt(62, 6), kPanelAttr);
  EXPECT_TRUE(ed.pointerShown());
  // Closing the dialog puts the pointer at column 57 of the title, not at column 60 where the
  // click was.
  EXPECT_EQ(ed.pointerColumn(), 57);
  EXPECT_EQ(ed.pointerRow(), 4);
  // Back on the panel title, which lights again at the next poll.
  EXPECT_EQ(ed.attrAt(56, 4), kPanelAttr ^ kInverted);
  EXPECT_EQ(ed.statusMessage(), "Reset as Initial Action");
  ed.moveTo(0, 0);  // free again
  EXPECT_EQ(ed.pointerColumn(), 0);
  EXPECT_EQ(ed.attrAt(56, 4), kPanelAttr);
  // The saved text begins with the X and Y sensitivities, here 8 and 10. The screen could not
  // prove this, as nothing redrew the value after the direct write.
  EXPECT_EQ(saveThroughFileMenu(ed).text.substr(0, 6), " 8 10 ")
      << "the declined reset kept the sensitivity";
}

TEST(ActionPanel, ResetRestoresTheInitialActionsUnderCurrentTitles) {
  Scenario ed;
  Macro* up = macroAt(menuData, 0);
  std::snprintf(up->title, kTitleSize, "%s", "North");
  // Macro 3 is Right, so the left button gets an action it does not have initially, and the Up
  // slot loses its own. The reset has to undo both, along with the 8 entered next.
  menuData.mouseState.slots[kSlotLeft] = macroAt(menuData, 3);
  menuData.mouseState.slots[kSlotUp] = ActionRef{};
  ed.clickAt(63, kSensitivityRow).type("8").key(keys::Enter);
  ASSERT_EQ(ed.textAt(63, kSensitivityRow, 5), "    8");

  ed.clickAt(56, 4).clickAt(61, 6);
  EXPECT_EQ(slotText(ed, kLeftRow), "NO DEFINED");
  // The slot is bound to macro 0 again whatever its title is now, so it reads "North" and not
  // "Up".
  EXPECT_EQ(slotText(ed, kUpRow), "North     ");
  EXPECT_EQ(slotText(ed, kRightMoveRow), "Right     ");
  EXPECT_EQ(ed.textAt(63, kSensitivityRow, 15), "    5  Y-    10");
  EXPECT_EQ(ed.textAt(60, 5, 15), std::string(15, ' '));
}

// The global form cannot enter NO CHANGE or 0 (and the reader refuses them in
// the global state); should the state hold them, it shows them as the option
// form does rather than blanks.
TEST(ActionPanel, NoChangeAndZeroInTheGlobalStateShowAsTheOptionFormShowsThem) {
  Scenario ed;
  menuData.mouseState.slots[kSlotMiddle] = ActionRef::noChange();
  menuData.mouseState.ySensitivity = 0;
  ed.clickAt(63, kSensitivityRow).type("7").key(keys::Enter);  // redraws the values
  EXPECT_EQ(slotText(ed, kMiddleRow), "NO CHANGE ");
  // A zero shows as "NULL", right-aligned in the five cells from column 73.
  EXPECT_EQ(ed.textAt(63, kSensitivityRow, 15), "    7  Y-  NULL");
  ed.moveTo(70, kMiddleRow);
  EXPECT_EQ(ed.statusDetail(), "");
  ed.click();  // the global choice box still offers no NO CHANGE; a cancel keeps it
  EXPECT_EQ(ed.textAt(67, 13, 13), boxLine("-  EMPTY  -"));
  // The box opens on the row below the slot: top on 11, MACRO on 12, EMPTY on 13. A bottom line on
  // 14 leaves no room for a third choice.
  EXPECT_EQ(ed.textAt(67, 14, 13), kBoxBottom);
  ed.rightClick();
  EXPECT_EQ(slotText(ed, kMiddleRow), "NO CHANGE ");
}

// ---- the action selector from the global panel

TEST(ActionSelector, ButtonSlotWithoutMenusOffersMacroAndEmpty) {
  Scenario ed;
  ed.clickAt(60, kRightRow);
  EXPECT_EQ(ed.textAt(67, 9, 13), kBoxTop);
  EXPECT_EQ(ed.textAt(67, 10, 13), boxLine("   MACRO   "));
  EXPECT_EQ(ed.textAt(67, 11, 13), boxLine("-  EMPTY  -"));
  EXPECT_EQ(ed.textAt(67, 12, 13), kBoxBottom);
  EXPECT_EQ(ed.attrAt(67, 9), kCommandAttr);
  EXPECT_EQ(ed.attrAt(67, kRightRow), kItemAttr ^ kInverted);  // the slot stays lit
  EXPECT_EQ(ed.attrAt(76, kRightRow), kItemAttr ^ kInverted);
  EXPECT_FALSE(ed.pointerShown());
  EXPECT_EQ(ed.pointerColumn(), 68);
  EXPECT_EQ(ed.pointerRow(), 10);
  EXPECT_EQ(ed.statusMessage(), "Select Macro Action");
  EXPECT_EQ(ed.attrAt(69, 10), kCommandAttr ^ kInverted);
  EXPECT_EQ(ed.attrAt(77, 10), kCommandAttr ^ kInverted);
  EXPECT_EQ(ed.attrAt(78, 10), kCommandAttr);
  // Row 20 is pulled back to 11, the last choice, and the message and highlight follow the pointer
  // there.
  ed.moveTo(70, 20);  // confined to the two choices
  EXPECT_EQ(ed.pointerRow(), 11);
  EXPECT_EQ(ed.statusMessage(), "Release Mouse Action Definition");
  EXPECT_EQ(ed.attrAt(69, 10), kCommandAttr);
  ed.moveTo(0, 0);
  EXPECT_EQ(ed.pointerColumn(), 68);
  EXPECT_EQ(ed.pointerRow(), 10);
  ed.moveTo(79, 10);
  EXPECT_EQ(ed.pointerColumn(), 78);

  ed.rightClick();  // cancels
  EXPECT_EQ(slotText(ed, kRightRow), "NO DEFINED");
  // The box covered rows 9 to 12, so the blank rows and the Middle and Up values under it must all
  // be back.
  EXPECT_EQ(ed.textAt(67, 9, 12), std::string(12, ' '));
  EXPECT_EQ(ed.textAt(67, 10, 10), "NO DEFINED");
  EXPECT_EQ(ed.textAt(67, 12, 10), "Up        ");
  EXPECT_TRUE(ed.pointerShown());
  EXPECT_EQ(ed.pointerColumn(), 67);
  EXPECT_EQ(ed.pointerRow(), kRightRow);
  EXPECT_EQ(ed.statusMessage(), "Set Action when Right Button Press");
}

TEST(ActionSelector, MoveSlotOffersMacroAndEmptyAndEmptyClearsIt) {
  Scenario ed;
  // The lowest slot is the tight case: its box takes rows 19 to 22, over the sensitivities and the
  // panel's bottom border, which is checked again after the choice.
  ed.clickAt(60, kRightMoveRow);
  EXPECT_EQ(ed.textAt(67, 19, 13), kBoxTop);
  EXPECT_EQ(ed.textAt(67, 20, 13), boxLine("   MACRO   "));
  EXPECT_EQ(ed.textAt(67, 21, 13), boxLine("-  EMPTY  -"));
  EXPECT_EQ(ed.textAt(67, 22, 13), kBoxBottom);
  ed.clickAt(70, 21);
  EXPECT_EQ(slotText(ed, kRightMoveRow), "NO DEFINED");
  EXPECT_EQ(ed.textAt(49, 22, 31), "\xC0" + std::string(29, '\xC4') + "\xD9");
  EXPECT_EQ(ed.pointerColumn(), 67);
  EXPECT_EQ(ed.pointerRow(), kRightMoveRow);
  ed.moveTo(5, 23);
  EXPECT_EQ(ed.pointerColumn(), 5);
  EXPECT_EQ(ed.pointerRow(), 23);
}

TEST(ActionSelector, EmptyLeavesTheKindCharacter) {
  Scenario ed;
  Macro* down = macroAt(menuData, 1);
  menuData.mouseState.slots[kSlotMiddle] = down;
  // Typing the initial value 5 again repaints the panel without changing the sensitivity.
  ed.clickAt(63, kSensitivityRow).type("5").key(keys::Enter);  // redraws the slots
  ASSERT_EQ(slotText(ed, kMiddleRow), "Down      ");
  ed.moveTo(60, kMiddleRow);
  EXPECT_EQ(ed.statusDetail(), "Down");
  ed.click().clickAt(70, 13);
  EXPECT_EQ(slotText(ed, kMiddleRow), "NO DEFINED");
}

// A menu whose title reaches the widest box, in the fourth slot column: its
// editor and the menu pop-up of its title line then lie over the global
// action panel's slot values.
TEST(ActionPanel, ShowARetitledOrErasedMenuOnceThePopupsOverThemAreGone) {
  // An empty typed text marks the erase case, which takes a second click where the rename takes a
  // title, Enter and a right click.
  struct Case {
    const char* name;
    int itemRow;  // below the pop-up's top
    const char* typed;
    const char* shown;
  };
  for (Case c : {Case{"rename", 1, "Renamed", "Renamed   "}, Case{"erase", 2, "", "NO DEFINED"}}) {
    Scenario ed;
    // Nine menus take indexes 0 to 8, so the 25-letter one added next is number 9.
    menus_test::addMenus(ed, 9);
    menus_test::addMenu(ed, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    PopupMenu* wide = menuAt(menuData, 9);
    menuData.mouseState.slots[kSlotMiddle] = wide;
    // The slot was set directly in the state, so the panel must be drawn by hand before the pop-up
    // covers it.
    showActionSlots(menuData.mouseState, ActionForm::Global);
    ASSERT_EQ(slotText(ed, kMiddleRow), "ABCDEFGHIJ");
    menus_test::EditorBox box(9, wide);
    ed.clickAt(box.slotColumn, box.slotRow).clickAt(box.x + 2, box.titleRow());
    int x = box.popupX(), y = box.top + 2;
    // If the layout moved the pop-up elsewhere, the test would pass without proving anything, so
    // it stops here instead.
    ASSERT_EQ(x, kSlotColumn) << "the pop-up covers the slot values";
    ed.clickAt(x + 3, y + c.itemRow);
    if (c.typed[0]) {
      ed.type(c.typed).key(keys::Enter).rightClick();
    } else {
      ed.click();
    }
    // The pointer must rest away from the slot, since a hovered value is inverted and would fail
    // the colour check.
    ed.moveTo(menus_test::kRestColumn, menus_test::kRestRow);
    EXPECT_EQ(slotText(ed, kMiddleRow), c.shown) << c.name;
    EXPECT_EQ(ed.attrAt(kSlotColumn, kMiddleRow), kItemAttr) << c.name;
  }
}

}  // namespace
