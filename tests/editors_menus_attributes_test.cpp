// The menu attribute dialog: the three values, the number fields and the
// rules that keep a menu on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "document/document.h"
#include "editors/editor_state.h"
#include "editors/menus/menu_list_panel.h"
#include "support/menus_scenes.h"

namespace {

using namespace menus_test;

// Added to a dialog's y these give screen rows, and row 0 is the top border. The Y value of a
// dialog at y = 13 is therefore on row 15.
constexpr int kXRow = 1, kYRow = 2, kVideoRow = 3;  // rows below the dialog's top

// The top-left corner of the dialog box. The tests measure their clicks and text checks from it.
struct Dialog {
  int x, y;
};

// Opens the attribute dialog of the menu in `slot` through its pop-up.
Dialog openDialog(Scenario& ed, int slot) {
  // `slot` counts from the first menu on view, so the scroll position is added to reach the menu
  // in the list. The box has to be computed from that same menu, because the click positions below
  // come from it.
  EditorBox box(slot, menuAt(menuData, editor.menuListPanel.firstVisible + slot));
  int popupX = box.popupX(), popupY = box.top + 2;
  // The order matters: the list slot opens the menu's box, the box's title row opens the pop-up,
  // and the pop-up's third row opens the dialog.
  ed.clickAt(box.slotColumn, box.slotRow)
      .clickAt(box.x + 2, box.titleRow())
      .clickAt(popupX + 3, popupY + 3);
  // The dialog is 15 cells wide, so column 65 is the last start that ends on column 79. A pop-up
  // at 13 gives 19; one at 67 would give 73 and is held at 65.
  int x = popupX + 6;
  return Dialog{x > 65 ? 65 : x, popupY + 4};
}

// Types a value into the row's number field.
void setValue(Scenario& ed, const Dialog& d, int row, const std::string& value) {
  ed.clickAt(d.x + 3, d.y + row).type(value).key(keys::Enter);
}

TEST(MenuAttributes, ShowsTheValuesAndTheVideoInItsOwnColour) {
  Scenario ed;
  addMenu(ed, "Edit");
  ed.moveTo(kRestColumn, kRestRow);
  Screen before = snapshot();
  Dialog d = openDialog(ed, 0);
  ASSERT_EQ(d.x, 19);
  ASSERT_EQ(d.y, 13);
  const char* lines[] = {"\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
                         "\xBA X_Loc:   30 \xBA", "\xBA Y_Loc:   12 \xBA", "\xBA Video:    7 \xBA",
                         "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ed.textAt(d.x, d.y + i, 15), lines[i]) << i;
  EXPECT_EQ(ed.attrAt(d.x, d.y + 1), kDialog);
  EXPECT_EQ(ed.attrAt(d.x + 9, d.y + 3), 0x07) << "the video value in the attribute it names";
  EXPECT_EQ(ed.attrAt(d.x + 2, d.y + 3), kDialog);
  EXPECT_EQ(ed.attrAt(15, 12), kCommandBox ^ kInvert) << "the Attr. item stays inverted";
  // The pointer has not been moved since the dialog opened, so this also checks that the X row is
  // lit from the start.
  EXPECT_EQ(ed.statusMessage(), "Set Left-Up X Location of Pop-Up Menu");
  EXPECT_EQ(ed.statusDetail(), "  30");
  EXPECT_EQ(ed.attrAt(d.x + 9, d.y + 1), kDialog ^ kInvert);
  ed.moveTo(d.x + 5, d.y + kYRow);
  EXPECT_EQ(ed.statusMessage(), "Set Left-Up Y Location of Pop-Up Menu");
  ed.moveTo(d.x + 5, d.y + kVideoRow);
  EXPECT_EQ(ed.statusMessage(), "Set Video Attribute of Pop-Up Menu");
  EXPECT_EQ(ed.statusDetail(), "   7");
  // The number field for the video row opens at (x + 13, y + 4).
  ed.click();
  EXPECT_EQ(ed.textAt(d.x + 13, d.y + 4, 12), frame('\xC9', '\xCD', 10, '\xBB'));
  EXPECT_EQ(ed.textAt(d.x + 13, d.y + 5, 12), "\xBA  VIDEO   \xBA");
  ed.type("0").key(keys::Enter);
  // A lit row shows its value inverted, so the pointer leaves the video row before its plain
  // attribute is read.
  ed.moveTo(d.x + 5, d.y + kXRow);
  EXPECT_EQ(ed.textAt(d.x + 9, d.y + 3, 4), "   0");
  EXPECT_EQ(ed.attrAt(d.x + 9, d.y + 3), 0x00) << "black on black";
  // Closing the dialog closes the pop-up too; the box is drawn in the new video.
  ed.rightClick();
  EXPECT_EQ(ed.attrAt(7, 7), 0x00);
  EXPECT_EQ(ed.textAt(15, 10, 6), repeat(' ', 6)) << "the pop-up's box is gone";
  // The second right click closes the option list editor. The pointer then returns to where the
  // first snapshot was taken, so that no hover highlight counts as a difference.
  ed.rightClick().moveTo(kRestColumn, kRestRow);
  EXPECT_TRUE(differences(before, snapshot()).empty());
  EXPECT_EQ(savedMenuRecords(ed), "\n\r T :Edit\t 0 0 30 12 ");
}

// A location that fits is kept as typed. One that does not is replaced by a fixed fallback, 74
// less the title width or 21 less the option count, which can lie below the largest value that
// fits: with five options 18 is kept, but 19 becomes 16.
TEST(MenuAttributes, ClampsTheLocationToKeepTheMenuOnTheScreen) {
  struct Case {
    int options;
    int row;
    const char* typed;
    int expected;
  };
  const Case cases[] = {
      {0, kXRow, "79", 64},  // width 10: 79 + 10 + 5 > 79, so 74 - 10
      {0, kXRow, "64", 64}, {0, kXRow, "65", 64}, {5, kYRow, "24", 16},
      {5, kYRow, "18", 18},  // 18 + 5 + 1 = 24 is still on the screen
      {5, kYRow, "19", 16}, {0, kYRow, "23", 23}, {0, kYRow, "24", 21},
  };
  for (const Case& c : cases) {
    Scenario ed;
    addMenu(ed, "ABCDEFGHIJ");
    std::vector<std::string> titles;
    for (int i = 0; i < c.options; ++i) titles.push_back("O" + std::to_string(i));
    // The option count sets the menu's height, which the Y cases depend on.
    giveOptions(menuAt(menuData, 0), titles);
    Dialog d = openDialog(ed, 0);
    setValue(ed, d, c.row, c.typed);
    SCOPED_TRACE(std::to_string(c.options) + " options, " + c.typed);
    char shown[8];
    std::snprintf(shown, sizeof shown, "%4d", c.expected);
    EXPECT_EQ(ed.textAt(d.x + 9, d.y + c.row, 4), shown);
    // The dialog with its pop-up, then the option list editor.
    ed.rightClick().rightClick();
    // The record holds title, video, option count, X and Y in that order. Only this head is
    // compared, since the option records follow it, and the coordinate not under test must keep
    // its default of 30 or 12.
    std::string head = "\n\r T :ABCDEFGHIJ\t 7 " + std::to_string(c.options) + " " +
                       std::to_string(c.row == kXRow ? c.expected : 30) + " " +
                       std::to_string(c.row == kYRow ? c.expected : 12) + " ";
    EXPECT_EQ(savedMenuRecords(ed).substr(0, head.size()), head);
  }
}

TEST(MenuAttributes, RefusedAndCancelledValuesChangeNothing) {
  Scenario ed;
  addMenu(ed, "Edit");
  Dialog d = openDialog(ed, 0);
  // 80 is over the field's own maximum and is refused with an alert, whereas 79 would be accepted
  // and then moved left to fit.
  setValue(ed, d, kXRow, "80");
  EXPECT_EQ(ed.alerts().back(), "Too Large ( Max=   79 )");
  setValue(ed, d, kVideoRow, "256");  // Enter on the emptied field gives up
  EXPECT_EQ(ed.alerts().back(), "Too Large ( Max=  255 )");
  ed.clickAt(d.x + 3, d.y + kYRow).type("5").rightClick();
  EXPECT_EQ(ed.textAt(d.x, d.y + 1, 15), "\xBA X_Loc:   30 \xBA");
  EXPECT_EQ(ed.textAt(d.x, d.y + 2, 15), "\xBA Y_Loc:   12 \xBA") << "the dialog stays open";
  EXPECT_EQ(ed.textAt(d.x, d.y + 3, 15), "\xBA Video:    7 \xBA");
  ed.rightClick().rightClick();
  EXPECT_EQ(savedMenuRecords(ed), "\n\r T :Edit\t 7 0 30 12 ");
}

TEST(MenuAttributes, FarRightTheDialogAndItsFieldsStayOnTheScreen) {
  Scenario ed;
  addMenus(ed, 9);
  addMenu(ed, "A Title Of Twenty-Five Ch");
  Dialog d = openDialog(ed, 9);
  ASSERT_EQ(d.x, 65) << "the pop-up stands at column 67";
  EXPECT_EQ(ed.textAt(65, d.y, 15), frame('\xC9', '\xCD', 13, '\xBB'));
  EXPECT_EQ(ed.textAt(65, d.y + 1, 15), "\xBA X_Loc:   30 \xBA");
  // Read before the field opens, to be compared afterwards. Thirteen columns right of the dialog
  // would be column 78, so the 12-cell field has to move back to 68 to end on column 79.
  std::uint8_t nextRowStart = ed.charAt(0, d.y + 3);
  ed.clickAt(70, d.y + kXRow);
  EXPECT_EQ(ed.textAt(68, d.y + 2, 12), frame('\xC9', '\xCD', 10, '\xBB'));
  EXPECT_EQ(ed.textAt(68, d.y + 3, 12), "\xBA  X_LOC   \xBA");
  EXPECT_EQ(ed.charAt(0, d.y + 3), nextRowStart) << "nothing runs on into the next row";
  ed.type("79").key(keys::Enter);
  EXPECT_EQ(ed.textAt(65, d.y + 1, 15), "\xBA X_Loc:   49 \xBA") << "74 less the title's 25";
  ed.rightClick().rightClick();
  std::string last = "\n\r T :A Title Of Twenty-Five Ch\t 7 0 49 12 ";
  std::string records = savedMenuRecords(ed);
  // Ten menus are saved, so only the tail is compared. The `min` keeps `substr` from throwing when
  // the saved text is shorter than the expected record.
  EXPECT_EQ(records.substr(records.size() - std::min(records.size(), last.size())), last);
}

}  // namespace
