// The option command box: adding above and after, the 20-option limit,
// duplicate titles, renaming and erasing an option.
#include <gtest/gtest.h>

#include "document/document.h"
#include "editors/editor_state.h"
#include "support/menus_scenes.h"

namespace {

using namespace menus_test;

using Titles = std::vector<std::string>;

// Rows of the full command box's items, counted from its top.
constexpr int kAddAbove = 1, kAddAfter = 2, kModify = 3, kRename = 4, kErase = 5;

// The menu "Edit" in slot 0 with the given options, its editor open.
struct EditingEdit {
  Scenario ed;
  // Options are given before the click that opens the editor, so its first drawing already shows
  // them. An empty list leaves the menu as addMenu made it.
  explicit EditingEdit(const Titles& options) {
    addMenu(ed, "Edit");
    if (!options.empty()) giveOptions(menuAt(menuData, 0), options);
    ed.clickAt(2, 6);
  }
  PopupMenu* menu() const { return menuAt(menuData, 0); }
  // Built from the menu at each call, so a box taken after an add or an erase follows the titles
  // the menu has then.
  EditorBox box() const { return EditorBox(0, menu()); }
  // The option titles the editor's box shows.
  Titles shown() const {
    EditorBox b = box();
    return shownOptionTitles(ed, b.x, b.optionRow(0), b.width);
  }
  // Opens the command box on option `index` and clicks the item.
  Scenario& command(int index, int item) {
    EditorBox b = box();
    ed.clickAt(b.x + 1, b.optionRow(index));
    // Passing true asks for the place of the full form, so an option must exist at `index`. With
    // the option on row 10 the command box's top is row 11, and kRename, 4, clicks row 15.
    return ed.clickAt(b.popupX() + 4, commandBoxTop(b.optionRow(index), true) + item);
  }
};

TEST(OptionCommandBox, TheFirstOptionBecomesTheOnlyOption) {
  EditingEdit e({});
  // With no options the first click opens a box holding Add alone, and the bare click takes that
  // item where the pointer has been put. The typed text then goes to the title field.
  e.ed.clickAt(8, 10).click().type("Copy").key(keys::Enter);
  // The box now shows it; the pointer rests on its line.
  EXPECT_EQ(e.shown(), (Titles{"Copy"}));
  EXPECT_EQ(e.ed.textAt(7, 10, 8), "\xBA Copy \xBA");
  EXPECT_EQ(e.ed.textAt(7, 11, 8), frame('\xC8', '\xCD', 6, '\xBC'));
  EXPECT_EQ(e.ed.pointerRow(), 10);
  // Its line offers the full form now.
  e.ed.clickAt(8, 10);
  const char* expected[] = {"\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBB",
                            "\xBA Add \x18  \xBA",
                            "\xBA Add \x19  \xBA",
                            "\xBA Modify \xBA",
                            "\xBA Rename \xBA",
                            "\xBA Erase  \xBA",
                            "\xC8\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(e.ed.textAt(13, 11 + i, 10), expected[i]) << i;
  struct Item {
    int row;
    const char* status;
  };
  for (Item item : {Item{12, "Add New Option Above this One"},
                    {13, "Add New Option After this One"},
                    {14, "Modify Option Data"},
                    {15, "Redefine Option Title"},
                    {16, "Erase this Option Entry"}}) {
    e.ed.moveTo(18, item.row);
    EXPECT_EQ(e.ed.statusMessage(), item.status);
    EXPECT_EQ(e.ed.statusDetail(), "Copy");
    // With the box at column 13 the item text fills columns 15 to 20, so 21 is the first cell past
    // the highlight.
    EXPECT_EQ(e.ed.attrAt(15, item.row), kCommandBox ^ kInvert);
    EXPECT_EQ(e.ed.attrAt(21, item.row), kCommandBox);
  }
  // A move outside the box is held at its nearest item cell: column 14 is just inside the left
  // border and row 12 is the first item.
  e.ed.moveTo(0, 0);
  EXPECT_EQ(e.ed.pointerColumn(), 14);
  EXPECT_EQ(e.ed.pointerRow(), 12);
  // Saved with no keys, no follow action and no mouse state of its own.
  e.ed.rightClick().rightClick();
  EXPECT_EQ(savedMenuRecords(e.ed), "\n\r T :Edit\t 7 1 30 12 \n\r T :Copy\t 0 \n\r\n\r U\n\r U");
}

TEST(OptionCommandBox, AddsAboveTheFirstAndAfterTheLast) {
  EditingEdit e({"Copy"});
  e.command(0, kAddAbove).type("Cut").key(keys::Enter);
  EXPECT_EQ(e.shown(), (Titles{"Cut", "Copy"}));
  e.command(1, kAddAfter).type("Paste").key(keys::Enter);
  // "Copy" is still option 1, so "Delete" goes between it and "Paste".
  e.command(1, kAddAfter).type("Delete").key(keys::Enter);
  EXPECT_EQ(e.shown(), (Titles{"Cut", "Copy", "Delete", "Paste"}));
  EditorBox box = e.box();
  // "Delete" makes the box 6 wide, so "Cut" has three spare blanks: one on its left and two on its
  // right.
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(e.ed.textAt(box.x + 2, box.optionRow(i), 6),
              (Titles{" Cut  ", " Copy ", "Delete", "Paste "}[i]))
        << i;
}

TEST(OptionCommandBox, TwentyOptionsAtMost) {
  Titles nineteen;
  for (int i = 1; i <= 19; ++i) nineteen.push_back("Opt" + std::to_string(i));
  EditingEdit e(nineteen);
  e.command(0, kAddAfter).type("Twenty").key(keys::Enter);
  Titles twenty = nineteen;
  twenty.insert(twenty.begin() + 1, "Twenty");
  EXPECT_EQ(e.shown(), twenty);
  EXPECT_TRUE(e.ed.alerts().empty());
  EditorBox box = e.box();
  // Twenty options take 24 rows with the title, the separator and two borders, so the box starts
  // at row 0 and ends on row 23.
  EXPECT_EQ(box.top, 0);
  EXPECT_EQ(e.ed.textAt(box.x, 23, box.width + 4), frame('\xC8', '\xCD', box.width + 2, '\xBC'));
  e.command(0, kAddAbove);
  ASSERT_EQ(e.ed.alerts().size(), 1u);
  EXPECT_EQ(e.ed.alerts()[0], "Option Entry > 19, Too Many !");
  EXPECT_EQ(e.shown(), twenty);
  EXPECT_EQ(e.ed.textAt(box.popupX(), 5, 10), "\xBA Add \x18  \xBA") << "the box stays open";
  // Had the refused command opened a title field, these keys would have filled it and changed the
  // list.
  e.ed.type("X").key(keys::Enter);
  EXPECT_EQ(e.shown(), twenty) << "no field was opened";
}

TEST(OptionCommandBox, DuplicateTitlesAreAskedAbout) {
  EditingEdit e({"Copy"});
  e.command(0, kAddAfter).type("Copy").key(keys::Enter);
  ASSERT_EQ(e.ed.alerts().size(), 1u);
  EXPECT_EQ(e.ed.alerts()[0], "Title Duplicated, Do You Want? (L_B/Yes)");
  EXPECT_EQ(e.ed.statusMessage(), "Title Duplicated, Do You Want? (L_B/Yes)");
  e.ed.rightClick();
  EXPECT_EQ(e.shown(), (Titles{"Copy"}));
  EXPECT_EQ(e.ed.textAt(13, 12, 10), "\xBA Add \x18  \xBA") << "the box stays open";
  EXPECT_EQ(e.ed.statusMessage(), "Add New Option After this One");
  // The command box is still open, so Add After is clicked directly on row 13. The last click
  // answers yes to the question that the right click refused before.
  e.ed.clickAt(18, 13).type("Copy").key(keys::Enter).click();
  EXPECT_EQ(e.shown(), (Titles{"Copy", "Copy"}));
  // Case matters, and the menu's own title is no option title.
  e.command(1, kAddAfter).type("copy").key(keys::Enter);
  e.command(2, kAddAfter).type("Edit").key(keys::Enter);
  // Both alerts come from the two tries with "Copy"; "copy" and "Edit" raise none.
  EXPECT_EQ(e.ed.alerts().size(), 2u);
  EXPECT_EQ(e.shown(), (Titles{"Copy", "Copy", "copy", "Edit"}));
}

TEST(OptionCommandBox, RenamesTheOption) {
  EditingEdit e({"Copy", "Cut"});
  e.command(1, kRename).type("Paste").key(keys::Enter);
  EXPECT_EQ(e.shown(), (Titles{"Copy", "Paste"}));
  // An empty title and a refused duplicate leave it, with the box open.
  EditorBox box = e.box();
  int top = commandBoxTop(box.optionRow(1), true);
  e.command(1, kRename).key(keys::Enter);
  // The empty title left the command box open, so Rename is clicked directly instead of through
  // command(), which clicks the option's line first. The right click then refuses the duplicate.
  e.ed.clickAt(box.popupX() + 4, top + kRename).type("Copy").key(keys::Enter).rightClick();
  EXPECT_EQ(e.shown(), (Titles{"Copy", "Paste"}));
  EXPECT_EQ(e.ed.textAt(box.popupX(), top + kRename, 10), "\xBA Rename \xBA");
}

TEST(OptionCommandBox, ErasesAfterTheQuestion) {
  EditingEdit e({"Cut", "Copy", "Paste"});
  int bells = e.ed.bells();
  e.command(1, kErase);
  EXPECT_EQ(e.ed.statusMessage(), "Are You Sure ? (L_Btn/Yes)");
  EXPECT_EQ(e.ed.bells(), bells + 1);
  EXPECT_TRUE(e.ed.alerts().empty()) << "the bell without the pause";
  e.ed.rightClick();
  EXPECT_EQ(e.shown(), (Titles{"Cut", "Copy", "Paste"}));
  EXPECT_EQ(e.ed.statusMessage(), "Erase this Option Entry") << "the box stays open";
  // The pointer still rests on Erase: the first click asks again and the second answers yes.
  e.ed.click().click();
  EXPECT_EQ(e.shown(), (Titles{"Cut", "Paste"}));
  EditorBox box = e.box();
  EXPECT_EQ(e.ed.textAt(box.x, box.optionRow(1), 9), "\xBA Paste \xBA");
  EXPECT_EQ(e.ed.textAt(box.x, box.optionRow(2), 9), frame('\xC8', '\xCD', 7, '\xBC'));
  // The first option, then the last.
  e.command(0, kErase).click();
  EXPECT_EQ(e.shown(), (Titles{"Paste"}));
  e.command(0, kErase).click();
  EXPECT_EQ(e.shown(), Titles{});
  // Without options the box narrows from the 5 cells of "Paste" to the 4 of "Edit" and shows a
  // blank line.
  EXPECT_EQ(e.ed.textAt(7, 10, 8), "\xBA      \xBA");
  e.ed.rightClick();
  EXPECT_EQ(savedMenuRecords(e.ed), "\n\r T :Edit\t 7 0 30 12 ");
}

TEST(OptionCommandBox, ModifyOpensTheDataBoxAndThenCloses) {
  EditingEdit e({"Copy"});
  EditorBox box = e.box();
  // The pointer rests on the option's line before the snapshot because closing the boxes returns
  // it there; otherwise the line's highlight would count as a difference.
  e.ed.moveTo(box.x + 1, box.optionRow(0));
  Screen before = snapshot();
  int top = commandBoxTop(box.optionRow(0), true);
  e.command(0, kModify);
  int x = box.popupX();
  // The data box covers the cells from x + 6 on, so just four of the six inverted cells of
  // "Modify" stay in view.
  for (int column = x + 2; column < x + 6; ++column)
    EXPECT_EQ(e.ed.attrAt(column, top + kModify), kCommandBox ^ kInvert) << column;
  EXPECT_EQ(e.ed.attrAt(x + 6, top + kModify), kDialog) << "the data box starts here";
  EXPECT_EQ(e.ed.textAt(x + 6, top + kModify, 1), "\xC9");
  e.ed.rightClick();
  EXPECT_EQ(e.ed.pointerRow(), box.optionRow(0));
  EXPECT_TRUE(differences(before, snapshot()).empty()) << "the command box closed too";
}

}  // namespace
