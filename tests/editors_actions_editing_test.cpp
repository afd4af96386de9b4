// The action panel, the action selector and the option data box driven
// through the whole editor: picks in the list panels, titles that change
// under the slots, and the worked example built from nothing and saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/compiled_reader.h"
#include "document/document.h"
#include "editors/editor_state.h"
#include "editors/menus/menu_list_panel.h"
#include "support/known_files.h"
#include "support/menus_scenes.h"
#include "support/scenario.h"

namespace {

constexpr std::uint8_t kInverted = 0x77, kItemAttr = 0x1A;

std::string padded(const std::string& text) {
  return text + std::string(10 - text.size(), ' ');
}
std::string slotText(const Scenario& ed, int row) {
  return ed.textAt(67, row, 10);
}
std::string choiceLine(const std::string& text) {
  return "\xBA" + text + "\xBA";
}

void addMenu(Scenario& ed, const std::string& title) {
  ed.clickAt(20, 4).click().type(title).key(keys::Enter);
}

void addMacro(Scenario& ed, const std::string& title) {
  ed.clickAt(20, 14).clickAt(26, 16).type(title).key(keys::Enter);
}

// The command pop-up of the macro in list position `slot` (slots 0 to 11).
Scenario& macroCommand(Scenario& ed, int slot, int itemRow) {
  int column = 2 + 11 * (slot / 3), row = 16 + 2 * (slot % 3);
  return ed.clickAt(column + 1, row).clickAt(column + 9, itemRow);
}
constexpr int kMacroModifyRow = 18, kMacroRenameRow = 19, kMacroEraseRow = 20;

// Global slot rows and where their choice box puts MENU (when offered).
constexpr int kLeftRow = 6, kRightRow = 8, kMiddleRow = 10, kUpRow = 12, kDownRow = 14;

TEST(ActionSelectorPicks, LeftButtonToAPickedMenuThenResetRestoresEverything) {
  Scenario ed;
  addMenu(ed, "Edit");
  addMenu(ed, "File");
  macroCommand(ed, 0, kMacroRenameRow).type("North").key(keys::Enter);
  ASSERT_EQ(slotText(ed, kUpRow), padded("North"));

  PopupMenu* current = editor.currentMenu;
  ed.clickAt(60, kLeftRow);
  EXPECT_EQ(ed.textAt(67, 8, 13), choiceLine("   MENU    "));
  EXPECT_EQ(ed.textAt(67, 9, 13), choiceLine("   MACRO   "));
  EXPECT_EQ(ed.textAt(67, 10, 13), choiceLine("-  EMPTY  -"));
  EXPECT_EQ(ed.statusMessage(), "Select Menu Action");
  ed.click();  // MENU: the pick runs in the menu list panel on the main screen
  EXPECT_EQ(ed.pointerColumn(), 2);
  EXPECT_EQ(ed.pointerRow(), 6);
  EXPECT_TRUE(ed.pointerShown());
  EXPECT_EQ(ed.textAt(67, 8, 13), choiceLine("   MENU    ")) << "the box stays drawn";
  EXPECT_EQ(ed.attrAt(67, kLeftRow), kItemAttr ^ kInverted) << "so does the slot's light";
  ed.moveTo(20, 4);  // the Add zone is inert
  EXPECT_EQ(ed.statusMessage(), "");
  ed.moveTo(60, 20);
  EXPECT_EQ(ed.pointerColumn(), 45);
  EXPECT_EQ(ed.pointerRow(), 11);
  ed.clickAt(30, 6).clickAt(12, 8);  // an empty slot and a gap pick nothing
  ed.moveTo(5, 8);
  EXPECT_EQ(ed.statusMessage(), "Select Menu Entry ( L_Btn/Yes )");
  EXPECT_EQ(ed.statusDetail(), "File");
  ed.click();
  EXPECT_EQ(editor.currentMenu, current) << "the pick leaves the menu being edited";
  EXPECT_EQ(slotText(ed, kLeftRow), padded("File"));
  EXPECT_EQ(ed.textAt(67, 8, 10), "NO DEFINED") << "the box is gone";
  EXPECT_EQ(ed.pointerColumn(), 67);
  EXPECT_EQ(ed.pointerRow(), kLeftRow);
  EXPECT_EQ(ed.attrAt(5, 8), kItemAttr) << "no light is left in the menu panel";

  ed.clickAt(63, 20).type("8").key(keys::Enter);
  ASSERT_EQ(ed.textAt(63, 20, 5), "    8");
  ed.clickAt(56, 4).clickAt(61, 6);
  EXPECT_EQ(slotText(ed, kLeftRow), "NO DEFINED");
  EXPECT_EQ(slotText(ed, kUpRow), padded("North"));
  EXPECT_EQ(slotText(ed, kDownRow), padded("Down"));
  EXPECT_EQ(ed.textAt(63, 20, 15), "    5  Y-    10");
}

TEST(ActionSelectorPicks, MoveSlotOffersNoMenuEvenWithMenus) {
  Scenario ed;
  addMenu(ed, "Edit");
  ed.clickAt(60, kDownRow);
  EXPECT_EQ(ed.textAt(67, 15, 13), "\xC9" + std::string(11, '\xCD') + "\xBB");
  EXPECT_EQ(ed.textAt(67, 16, 13), choiceLine("   MACRO   "));
  EXPECT_EQ(ed.textAt(67, 17, 13), choiceLine("-  EMPTY  -"));
  EXPECT_EQ(ed.textAt(67, 18, 13), "\xC8" + std::string(11, '\xCD') + "\xBC");
  ed.click();  // MACRO
  EXPECT_EQ(ed.pointerColumn(), 2);
  EXPECT_EQ(ed.pointerRow(), 16);
  ed.clickAt(5, 20);  // "Left"
  EXPECT_EQ(slotText(ed, kDownRow), padded("Left"));
}

TEST(ActionSelectorPicks, CancelledPickAfterScrollingLeavesTheSlot) {
  Scenario ed;
  for (int i = 5; i <= 13; ++i) addMacro(ed, "M" + std::to_string(i));
  ASSERT_EQ(ed.textAt(2, 16, 10), padded("Right"));
  ed.clickAt(60, kRightRow).clickAt(70, 10);  // MACRO
  ed.clickAt(3, 14);                          // scroll the macro list
  EXPECT_EQ(ed.textAt(2, 16, 10), padded("M7"));
  ed.moveTo(5, 16);
  EXPECT_EQ(ed.statusDetail(), "M7");
  ed.rightClick();
  EXPECT_EQ(slotText(ed, kRightRow), "NO DEFINED");
  EXPECT_EQ(ed.textAt(67, 9, 12), std::string(12, ' ')) << "the box is gone";
  EXPECT_EQ(ed.pointerColumn(), 67);
  EXPECT_EQ(ed.pointerRow(), kRightRow);
}

TEST(ActionSelectorPicks, RetitledAndErasedTargetsRedrawTheGlobalSlots) {
  Scenario ed;
  addMacro(ed, "Fifth");
  addMenu(ed, "Edit");
  ed.clickAt(60, kRightRow).clickAt(70, 11).clickAt(15, 18);  // MACRO, "Fifth"
  ed.clickAt(60, kMiddleRow).clickAt(70, 12).clickAt(5, 6);   // MENU, "Edit"
  ASSERT_EQ(slotText(ed, kRightRow), padded("Fifth"));
  ASSERT_EQ(slotText(ed, kMiddleRow), padded("Edit"));

  macroCommand(ed, 4, kMacroRenameRow).type("Paste Twice Over").key(keys::Enter);
  EXPECT_EQ(slotText(ed, kRightRow), "Paste Twic");
  ed.moveTo(60, kRightRow);
  EXPECT_EQ(ed.statusDetail(), "Paste Twice Over");
  macroCommand(ed, 4, kMacroEraseRow).click();
  EXPECT_EQ(slotText(ed, kRightRow), "NO DEFINED");

  // The menu pop-up, from the title line of the menu's option list editor.
  ed.clickAt(5, 6).clickAt(9, 8).clickAt(16, 10).type("Edit More").key(keys::Enter);
  EXPECT_EQ(slotText(ed, kMiddleRow), padded("Edit More"));
  ed.clickAt(9, 8).clickAt(16, 11).click();
  EXPECT_EQ(menus_test::shownMenuTitles(ed), std::vector<std::string>{});
  EXPECT_EQ(slotText(ed, kMiddleRow), "NO DEFINED");
}

// ---- the option data box, from the Modify item of the option command box

// The menu "Edit" (panel slot 0) is open in its option list editor at (7, 7):
// option lines from row 10, the command box at column 4 + width + 9.
struct EditMenu {
  Scenario& ed;
  explicit EditMenu(Scenario& scenario) : ed(scenario) {
    addMenu(ed, "Edit");
    ed.clickAt(5, 6);
  }
  // Adds the first option, or one after the option on `afterRow`.
  void addOption(const std::string& title, int afterRow = 0) {
    if (afterRow == 0) {
      ed.clickAt(8, 10).clickAt(17, 12);
    } else {
      ed.clickAt(8, afterRow).clickAt(17, afterRow + 3);
    }
    ed.type(title).key(keys::Enter);
  }
  // Opens the data box of the option on `row`: it stands at (19, row + 4).
  void modify(int row) { ed.clickAt(8, row).clickAt(17, row + 4); }
};

TEST(OptionDataBoxFlow, KeysFollowActionAndOwnStateOfANewOption) {
  Scenario ed;
  EditMenu edit(ed);
  edit.addOption("Copy");
  ASSERT_EQ(ed.textAt(9, 10, 4), "Copy");
  std::string panelRow = ed.textAt(0, 6, 48);
  edit.modify(10);
  EXPECT_EQ(ed.textAt(19, 15, 29), choiceLine(" Modify  Macro:  ( No:NUL) "));
  EXPECT_EQ(ed.textAt(19, 16, 29), choiceLine(" Follow Action: NO-DEFINED "));
  EXPECT_EQ(ed.attrAt(15, 14), 0x0C ^ kInverted) << "Modify stays marked while the box is open";

  ed.clickAt(21, 15).key(keys::ctrl('C')).bothButtons();
  EXPECT_EQ(ed.textAt(19, 15, 29), choiceLine(" Modify  Macro:  ( No:  1) "));
  EXPECT_EQ(ed.pointerColumn(), 20);
  EXPECT_EQ(ed.pointerRow(), 15);

  // Follow action: a menu picked in the panel that the option editors cover.
  PopupMenu* opened = editor.currentMenu;
  ed.clickAt(21, 16);
  EXPECT_EQ(ed.textAt(41, 16, 13), "\xC9" + std::string(11, '\xCD') + "\xBB");
  EXPECT_EQ(ed.textAt(41, 17, 13), choiceLine("   MENU    "));
  EXPECT_EQ(ed.textAt(41, 18, 13), choiceLine("   MACRO   "));
  EXPECT_EQ(ed.textAt(41, 19, 13), choiceLine("-  EMPTY  -"));
  EXPECT_EQ(ed.textAt(41, 20, 13), "\xC8" + std::string(11, '\xCD') + "\xBC");
  std::string covered = ed.textAt(0, 8, 48);
  ed.clickAt(44, 17);
  EXPECT_EQ(ed.textAt(0, 6, 48), panelRow) << "the menu list panel is painted for the pick";
  ed.clickAt(5, 6);
  EXPECT_EQ(ed.textAt(19, 16, 29), choiceLine(" Follow Action: Edit       "));
  EXPECT_EQ(ed.textAt(0, 8, 48), covered) << "the option editors are back";
  EXPECT_EQ(editor.currentMenu, opened);

  // Its own mouse state in the action panel's option form.
  ed.clickAt(21, 17);
  EXPECT_EQ(ed.textAt(56, 4, 18), "Modify Mouse State");
  for (int row = 6; row <= 18; row += 2) EXPECT_EQ(slotText(ed, row), "NO CHANGE ") << row;
  EXPECT_EQ(ed.textAt(63, 20, 15), " NULL  Y-  NULL");
  ed.clickAt(63, 20).type("0").key(keys::Enter);
  EXPECT_TRUE(ed.alerts().empty());
  EXPECT_EQ(ed.textAt(63, 20, 5), " NULL");
  ed.rightClick();
  EXPECT_EQ(ed.textAt(56, 4, 18), "Pre-Defined Action");
  EXPECT_EQ(slotText(ed, kLeftRow), "NO DEFINED");

  // EMPTY leaves the option without follow action; the kind stays.
  ed.clickAt(21, 16).clickAt(44, 19);
  EXPECT_EQ(ed.textAt(19, 16, 29), choiceLine(" Follow Action: NO-DEFINED "));
  ed.rightClick();
  EXPECT_EQ(ed.textAt(19, 16, 29).substr(0, 5), std::string(5, ' '));
  EXPECT_EQ(editor.currentMenu, opened);
  // Saved: the one key, Ctrl+C, and no follow action.
  ed.rightClick();
  EXPECT_EQ(menus_test::savedMenuRecords(ed),
            "\n\r T :Edit\t 7 1 30 12 \n\r T :Copy\t 1 \n\r S\x03S\n\r U\n\r U");
}

// An option's own mouse state is saved in both files as soon as any part of it
// differs from the default, a single sensitivity as much as a slot; left
// alone, it is saved in neither.
TEST(OptionDataBoxFlow, AnOwnStateSetOnlyInOneSensitivityIsSavedInBothFiles) {
  struct Case {
    const char* what;
    int fieldColumn;  // the sensitivity typed into, or 0 for none
    const char* typed;
    int x, y;  // what both files store; -1 when they store no state
  };
  const Case cases[] = {
      {"left as it opened", 0, "", -1, -1},
      {"X sensitivity alone", 63, "4", 4, 0},
      {"Y sensitivity alone", 73, "8", 0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scenario ed;
    EditMenu edit(ed);
    edit.addOption("Copy");
    edit.modify(10);
    ed.clickAt(21, 17);  // own mouse state
    if (c.fieldColumn != 0) ed.clickAt(c.fieldColumn, 20).type(c.typed).key(keys::Enter);
    ed.rightClick().rightClick().rightClick();  // panel, data box, option list editor
    ed.clickAt(57, 1).clickAt(61, 4).type("OWN").key(keys::Enter).click();

    std::vector<std::uint8_t> text = ed.fileBytes("OWN.KMT");
    std::string saved(text.begin(), text.end());
    std::string stateLine = " R " + std::to_string(c.x) + " " + std::to_string(c.y) + " ";
    for (int slot = 0; slot < kSlotCount; ++slot) stateLine += " X01 ";
    if (c.x < 0)
      EXPECT_EQ(saved.find(" R "), std::string::npos) << saved;
    else
      EXPECT_NE(saved.find(stateLine), std::string::npos) << saved;

    std::vector<std::uint8_t> compiled = ed.fileBytes("OWN.KMU");
    CompiledImage image = readCompiledImage(compiled.data(), compiled.size());
    EXPECT_TRUE(image.problems.empty());
    std::vector<const CompiledBlock*> states;
    for (const CompiledBlock& block : image.blocks)
      if (block.kind == CompiledBlockKind::MouseState) states.push_back(&block);
    if (c.x < 0) {
      EXPECT_TRUE(states.empty());
    } else {
      ASSERT_EQ(states.size(), 1u);
      EXPECT_EQ(states[0]->words[kSlotCount].value, c.x);
      EXPECT_EQ(states[0]->words[kSlotCount + 1].value, c.y);
    }
  }
}

// The worked example of the menu data files, built with the editor alone.
TEST(OptionDataBoxFlow, WorkedExampleBuiltThroughTheEditorSavesTheKnownFiles) {
  Scenario ed;
  addMacro(ed, "Save");
  macroCommand(ed, 4, kMacroModifyRow).key(-60).key(keys::CtrlPgUp).bothButtons().rightClick();
  ASSERT_EQ(macroAt(menuData, 4)->keys.size(), 2u);

  EditMenu edit(ed);
  edit.addOption("Copy");
  edit.addOption("Quit", 10);
  edit.modify(10);  // Copy: Ctrl+C
  ed.clickAt(21, 15).key(keys::ctrl('C')).bothButtons().rightClick();
  edit.modify(11);  // Quit: data box at (19, 15)
  ed.clickAt(21, 16).key(-45).bothButtons();
  ed.clickAt(21, 17).clickAt(44, 19).clickAt(15, 18);  // follow: MACRO, "Save"
  ASSERT_EQ(ed.textAt(19, 17, 29), choiceLine(" Follow Action: Save       "));
  ed.clickAt(21, 18);  // own mouse state
  ed.clickAt(63, 20).type("4").key(keys::Enter);
  ed.clickAt(73, 20).type("8").key(keys::Enter);
  ed.clickAt(60, kLeftRow).clickAt(70, 8).clickAt(5, 6);  // MENU, "Edit"
  ed.clickAt(60, kRightRow).clickAt(70, 12);              // EMPTY
  ed.clickAt(60, kUpRow).clickAt(70, 14).clickAt(5, 16);  // MACRO, "Up"
  EXPECT_EQ(slotText(ed, kLeftRow), padded("Edit"));
  EXPECT_EQ(slotText(ed, kRightRow), "NO DEFINED");
  EXPECT_EQ(slotText(ed, kMiddleRow), "NO CHANGE ");
  EXPECT_EQ(slotText(ed, kUpRow), padded("Up"));
  ed.rightClick().rightClick().rightClick();  // panel, data box, option list editor

  ed.clickAt(60, kLeftRow).clickAt(70, 8).clickAt(5, 6);      // MENU, "Edit"
  ed.clickAt(60, kMiddleRow).clickAt(70, 13).clickAt(5, 18);  // MACRO, "Down"
  EXPECT_EQ(slotText(ed, kLeftRow), padded("Edit"));
  EXPECT_EQ(slotText(ed, kMiddleRow), padded("Down"));

  ed.clickAt(57, 1).clickAt(61, 4).type("EXAMPLE").key(keys::Enter).click();
  EXPECT_EQ(ed.fileBytes("EXAMPLE.KMT"), fromDump(kWorkedExampleText));
  EXPECT_EQ(ed.fileBytes("EXAMPLE.KMU"), fromDump(kWorkedExampleCompiled));
}

// A data box opened low and far right keeps to row 19 and column 50; its
// follow-action box then starts at row 19 and column 66.
TEST(OptionDataBoxFlow, LowRightDataBoxAndItsFollowActionBox) {
  Scenario ed;
  for (int i = 1; i <= 9; ++i) addMenu(ed, "M" + std::to_string(i));
  addMenu(ed, "Wide Menu");
  PopupMenu* wide = menuData.menus.back().get();
  menus_test::giveOptions(wide, {"A", "B", "C", "D", "E", "F"});
  // Slot 9 is at (35, 6): its editor at (40, 7), option F on row 15, the
  // command box at (51, 16) and its Modify item on row 19.
  ed.clickAt(36, 6).clickAt(41, 15).clickAt(55, 19);
  EXPECT_EQ(ed.textAt(50, 19, 29), "\xC9" + std::string(27, '\xCD') + "\xBB");
  EXPECT_EQ(ed.textAt(50, 23, 29), "\xC8" + std::string(27, '\xCD') + "\xBC");
  EXPECT_EQ(ed.textAt(50, 20, 2), "\xBA ");
  // The Modify item (columns 53 to 56 of row 19) lies under the data box,
  // which is drawn over it unlit.
  for (int column = 53; column <= 56; ++column) EXPECT_EQ(ed.attrAt(column, 19), 0x0D) << column;
  EXPECT_EQ(ed.textAt(52, 20, 14), "Modify  Macro:");

  ed.clickAt(52, 21);
  EXPECT_EQ(ed.attrAt(52, 21), 0x0D ^ kInverted);  // "Follow Action:" stays lit
  EXPECT_EQ(ed.attrAt(65, 21), 0x0D ^ kInverted);
  EXPECT_EQ(ed.textAt(66, 19, 13), "\xC9" + std::string(11, '\xCD') + "\xBB");
  EXPECT_EQ(ed.textAt(66, 20, 13), choiceLine("   MENU    "));
  EXPECT_EQ(ed.textAt(66, 21, 13), choiceLine("   MACRO   "));
  EXPECT_EQ(ed.textAt(66, 22, 13), choiceLine("-  EMPTY  -"));
  EXPECT_EQ(ed.textAt(66, 23, 13), "\xC8" + std::string(11, '\xCD') + "\xBC");
  EXPECT_EQ(ed.pointerColumn(), 67);
  EXPECT_EQ(ed.pointerRow(), 20);
  ed.moveTo(70, 24);
  EXPECT_EQ(ed.pointerRow(), 22);
  ed.rightClick();
  EXPECT_EQ(ed.textAt(66, 23, 13), "\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xCD\xBC");
  EXPECT_EQ(ed.attrAt(52, 21), 0x0D);
  EXPECT_EQ(ed.pointerColumn(), 51);
  EXPECT_EQ(ed.pointerRow(), 20);
}

}  // namespace
