// The option list editor: the menu box as the driver draws it, its place on
// the screen, the pointer range and the restore on closing.
#include <gtest/gtest.h>

#include "document/document.h"
#include "editors/editor_state.h"
#include "support/menus_scenes.h"

namespace {

using namespace menus_test;

// A new menu is saved with video 7, and the editor draws its box in that attribute.
constexpr std::uint8_t kVideo = 0x07;

// The box's rows as text, top to bottom.
std::vector<std::string> boxRows(const Scenario& ed, const EditorBox& box, int rows) {
  std::vector<std::string> lines;
  // The width counts title cells; the 4 more are a border and a blank on either side.
  for (int i = 0; i < rows; ++i) lines.push_back(ed.textAt(box.x, box.top + i, box.width + 4));
  return lines;
}

TEST(OptionListEditor, AMenuWithoutOptionsShowsABlankLine) {
  Scenario ed;
  addMenu(ed, "Edit");
  // The pointer is parked before the snapshot and again before the comparison, so no hover
  // highlight can differ between the two screens.
  ed.moveTo(kRestColumn, kRestRow);
  Screen before = snapshot();
  ed.clickAt(2, 6);
  EditorBox box(0, menuAt(menuData, 0));
  // The literal rows and columns below hold just for a box that starts on row 7, directly under
  // slot 0 on row 6.
  ASSERT_EQ(box.top, 7);
  // An empty menu's box takes five rows, 7 to 11. The sixth row read is row 12, which shows that
  // nothing is drawn below the box.
  EXPECT_EQ(boxRows(ed, box, 6),
            (std::vector<std::string>{
                frame('\xC9', '\xCD', 6, '\xBB'), "\xBA Edit \xBA",
                frame('\xC7', '\xC4', 6, '\xB6'), "\xBA      \xBA",
                frame('\xC8', '\xCD', 6, '\xBC'), repeat('\xC4', 8),  // the panel's bottom border
            }));
  EXPECT_EQ(ed.attrAt(7, 7), kVideo);
  // With 8 columns from column 7, the bottom right corner is at column 14.
  EXPECT_EQ(ed.attrAt(14, 11), kVideo);
  for (int column = 2; column < 12; ++column)
    EXPECT_EQ(ed.attrAt(column, 6), kListItem ^ kInvert) << "the slot stays inverted";
  EXPECT_EQ(ed.pointerColumn(), 8);
  EXPECT_EQ(ed.pointerRow(), 8);
  EXPECT_EQ(ed.statusMessage(), "Modify Menu Entry");
  EXPECT_EQ(ed.statusDetail(), "Edit");
  // The highlight covers the four cells of the title, columns 9 to 12, and leaves the blanks
  // beside it alone.
  EXPECT_EQ(ed.attrAt(9, 8), kVideo ^ kInvert);
  EXPECT_EQ(ed.attrAt(12, 8), kVideo ^ kInvert);
  EXPECT_EQ(ed.attrAt(13, 8), kVideo);
  // The pointer stays inside the box, below its top border.
  ed.moveTo(0, 0);
  EXPECT_EQ(ed.pointerColumn(), 8);
  EXPECT_EQ(ed.pointerRow(), 8);
  ed.moveTo(79, 24);
  // The range reaches the right border, 7 + 4 + 3 = 14, but stops on the last line above the
  // bottom border.
  EXPECT_EQ(ed.pointerColumn(), 14);
  EXPECT_EQ(ed.pointerRow(), 10);
  // The blank line opens the option command box with Add alone.
  ed.clickAt(9, 10);
  // The command box opens one row below the clicked line, at column 13, over the right blank and
  // border of the editor's box.
  EXPECT_EQ(ed.textAt(13, 11, 10), frame('\xC9', '\xCD', 8, '\xBB'));
  EXPECT_EQ(ed.textAt(13, 12, 10), "\xBA  Add   \xBA");
  EXPECT_EQ(ed.textAt(13, 13, 10), frame('\xC8', '\xCD', 8, '\xBC'));
  EXPECT_EQ(ed.attrAt(13, 12), kCommandBox);
  EXPECT_EQ(ed.statusMessage(), "Add New Option");
  EXPECT_EQ(ed.attrAt(9, 10), kVideo ^ kInvert) << "the clicked line stays inverted";
  ed.rightClick();
  EXPECT_EQ(ed.pointerRow(), 10) << "the pointer rests on the row last clicked";
  EXPECT_EQ(ed.pointerColumn(), 8);
  EXPECT_EQ(ed.textAt(13, 12, 10), repeat('\xC4', 10)) << "the panel's border is back";
  ed.rightClick();
  // Closing the editor puts the pointer back on the slot click that opened it.
  EXPECT_EQ(ed.pointerColumn(), 2);
  EXPECT_EQ(ed.pointerRow(), 6);
  EXPECT_TRUE(ed.pointerShown());
  ed.moveTo(kRestColumn, kRestRow);
  EXPECT_TRUE(differences(before, snapshot()).empty());
}

TEST(OptionListEditor, CentresTitlesWithTheOddBlankOnTheRight) {
  Scenario ed;
  addMenu(ed, "Window");
  giveOptions(menuAt(menuData, 0), {"Cut", "Paste", "Window"});
  ed.clickAt(2, 6);
  EditorBox box(0, menuAt(menuData, 0));
  // "Window" sets the width of 6. "Cut" leaves three blanks, one before it and two after; "Paste"
  // leaves one, which goes after it.
  EXPECT_EQ(boxRows(ed, box, 7), (std::vector<std::string>{
                                     frame('\xC9', '\xCD', 8, '\xBB'),
                                     "\xBA Window \xBA",
                                     frame('\xC7', '\xC4', 8, '\xB6'),
                                     "\xBA  Cut   \xBA",
                                     "\xBA Paste  \xBA",
                                     "\xBA Window \xBA",
                                     frame('\xC8', '\xCD', 8, '\xBC'),
                                 }));
  // Option lines highlight the title's width from column x + 2.
  ed.moveTo(10, box.optionRow(1));
  EXPECT_EQ(ed.attrAt(box.x + 1, box.optionRow(1)), kVideo);
  EXPECT_EQ(ed.attrAt(box.x + 2, box.optionRow(1)), kVideo ^ kInvert);
  // "Paste" ends at x + 6, yet x + 7 is inverted too: the highlight has the width of the box's
  // text, not of the option.
  EXPECT_EQ(ed.attrAt(box.x + 7, box.optionRow(1)), kVideo ^ kInvert);
  EXPECT_EQ(ed.attrAt(box.x + 8, box.optionRow(1)), kVideo);
  // Over an option line the status detail still names the menu, not the option "Paste".
  EXPECT_EQ(ed.statusDetail(), "Window");
}

TEST(OptionListEditor, ALongOptionTitleWidensTheBoxAndItsWidthIsKept) {
  Scenario ed;
  addMenu(ed, "Edit");
  giveOptions(menuAt(menuData, 0), {"A Much Longer Option"});
  ASSERT_EQ(menuAt(menuData, 0)->width, 4) << "giving options does not measure the menu again";
  ed.clickAt(2, 6);
  // The 20-character option makes the box 24 columns wide. "Edit" then has 16 spare cells, 8 on
  // each side, plus the blank next to each border.
  EXPECT_EQ(ed.textAt(7, 8, 24), "\xBA" + repeat(' ', 9) + "Edit" + repeat(' ', 9) + "\xBA");
  EXPECT_EQ(ed.textAt(7, 10, 24), "\xBA A Much Longer Option \xBA");
  ed.moveTo(79, 10);
  EXPECT_EQ(ed.pointerColumn(), 7 + 20 + 3);
}

TEST(OptionListEditor, RenamingAnOptionLongerWidensTheBoxAtOnce) {
  Scenario ed;
  addMenu(ed, "Edit");
  giveOptions(menuAt(menuData, 0), {"Cut"});
  ed.moveTo(kRestColumn, kRestRow);
  Screen before = snapshot();
  ed.clickAt(2, 6);
  EditorBox box(0, menuAt(menuData, 0));
  ed.moveTo(79, box.optionRow(0));
  // The limit before renaming, column 14, is checked so that the wider limit below is known to
  // come from the rename.
  EXPECT_EQ(ed.pointerColumn(), 7 + 4 + 3);
  // Rename is the fourth item of the full command box.
  ed.clickAt(8, box.optionRow(0));
  int top = commandBoxTop(box.optionRow(0), true);
  ed.clickAt(box.popupX() + 3, top + 4).type("Cut Everything").key(keys::Enter);
  EXPECT_EQ(ed.textAt(7, box.optionRow(0), 18), "\xBA Cut Everything \xBA");
  // With one option the bottom border is four rows below the top, after the title, the separator
  // and the option.
  EXPECT_EQ(ed.textAt(7, box.top + 4, 18), frame('\xC8', '\xCD', 16, '\xBC'));
  EXPECT_EQ(ed.pointerRow(), box.optionRow(0));
  ed.moveTo(79, box.optionRow(0));
  EXPECT_EQ(ed.pointerColumn(), 7 + 14 + 3) << "the pointer range follows the box";
  // Closing restores the screen under the wider box too.
  ed.rightClick().moveTo(kRestColumn, kRestRow);
  // The box grew from columns 7 to 14 to columns 7 to 24, so the cells it newly covered must come
  // back as well.
  EXPECT_TRUE(differences(before, snapshot()).empty());
  EXPECT_EQ(savedMenuRecords(ed),
            "\n\r T :Edit\t 7 1 30 12 \n\r T :Cut Everything\t 0 \n\r\n\r U\n\r U");
}

TEST(OptionListEditor, ATenOptionMenuFromTheLastRowMovesUp) {
  Scenario ed;
  addMenus(ed, 3);
  PopupMenu* third = menuAt(menuData, 2);
  giveOptions(third,
              {"Opt1", "Opt2", "Opt3", "Opt4", "Opt5", "Opt6", "Opt7", "Opt8", "Opt9", "Opt10"});
  ed.moveTo(kRestColumn, kRestRow);
  Screen before = snapshot();
  ed.clickAt(2, 10);
  EditorBox box(2, third);
  // Ten options need 14 rows. Directly under the slot on row 10 the box would run from 11 to 24,
  // so it moves up one row and ends on 23.
  ASSERT_EQ(box.top, 10);
  EXPECT_EQ(ed.textAt(7, 10, 9), frame('\xC9', '\xCD', 7, '\xBB'));
  EXPECT_EQ(ed.textAt(7, 11, 9), "\xBA Menu3 \xBA");
  EXPECT_EQ(ed.textAt(7, 22, 9), "\xBA Opt10 \xBA");
  EXPECT_EQ(ed.textAt(7, 23, 9), frame('\xC8', '\xCD', 7, '\xBC'));
  // The moved box shares row 10 with the slot and covers it from column 7 on, so the inverted
  // cells are checked in columns 2 to 6.
  for (int column = 2; column < 7; ++column)
    EXPECT_EQ(ed.attrAt(column, 10), kListItem ^ kInvert) << column;
  EXPECT_EQ(ed.attrAt(7, 10), kVideo) << "only the five cells left of the box are inverted";
  EXPECT_EQ(ed.pointerRow(), 11);
  // The full command box from the last option would pass row 22: it moves to row 16.
  ed.clickAt(8, 22);
  EXPECT_EQ(ed.textAt(box.popupX(), 16, 10), frame('\xC9', '\xCD', 8, '\xBB'));
  EXPECT_EQ(ed.textAt(box.popupX(), 17, 10), "\xBA Add \x18  \xBA");
  EXPECT_EQ(ed.textAt(box.popupX(), 21, 10), "\xBA Erase  \xBA");
  EXPECT_EQ(ed.textAt(box.popupX(), 22, 10), frame('\xC8', '\xCD', 8, '\xBC'));
  EXPECT_EQ(ed.pointerRow(), 17);
  EXPECT_EQ(ed.statusMessage(), "Add New Option Above this One");
  EXPECT_EQ(ed.statusDetail(), "Opt10");
  // One right click closes the command box and the next the editor; both must restore what they
  // covered for the screens to match.
  ed.rightClick().rightClick().moveTo(kRestColumn, kRestRow);
  EXPECT_TRUE(differences(before, snapshot()).empty());
}

}  // namespace
