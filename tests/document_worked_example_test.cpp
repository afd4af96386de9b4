// The worked example built through the editors as a user would, then saved:
// both files must be the known ones, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "document/document.h"
#include "editors/editor_state.h"
#include "support/known_files.h"
#include "support/scenario.h"

namespace {

void addSaveMacro(Scenario& ed) {
  ed.clickAt(20, 14).clickAt(26, 16).type("Save").key(keys::Enter);  // Add New Macro
  ed.clickAt(14, 18).clickAt(22, 18);                                // its Modify
  ed.key(-60).key(keys::CtrlPgUp).bothButtons().rightClick();
}

// The menu Edit in panel slot 0 with Copy and Quit; its option list editor stays open.
void addEditMenu(Scenario& ed) {
  ed.clickAt(20, 4).click().type("Edit").key(keys::Enter);
  ed.clickAt(2, 6);                                                 // the option list editor
  ed.clickAt(8, 10).click().type("Copy").key(keys::Enter);          // the blank line's Add
  ed.clickAt(8, 10).clickAt(17, 13).type("Quit").key(keys::Enter);  // Copy's Add after
}

void defineCopy(Scenario& ed) {
  ed.clickAt(8, 10).clickAt(17, 14);  // Modify: the data box at (19, 14)
  ed.clickAt(21, 15).key(keys::ctrl('C')).bothButtons();
  ed.rightClick();
}

void defineQuit(Scenario& ed) {
  ed.clickAt(8, 11).clickAt(17, 15);  // Modify: the data box at (19, 15)
  ed.clickAt(21, 16).key(-45).bothButtons();
  ed.clickAt(21, 17).clickAt(44, 19).clickAt(14, 18);  // follow action: MACRO, Save
  ed.clickAt(21, 18);                                  // its own mouse state
  ed.clickAt(63, 20).type("4").key(keys::Enter);
  ed.clickAt(73, 20).type("8").key(keys::Enter);
  ed.clickAt(60, 6).clickAt(70, 8).clickAt(3, 6);     // left button: MENU, Edit
  ed.clickAt(60, 8).clickAt(70, 12);                  // right button: EMPTY
  ed.clickAt(60, 12).clickAt(70, 14).clickAt(3, 16);  // move up: MACRO, Up
  ed.rightClickAt(60, 6);
  ed.rightClick();
}

void setGlobalActions(Scenario& ed) {
  ed.clickAt(60, 6).clickAt(70, 8).clickAt(3, 6);     // left button: MENU, Edit
  ed.clickAt(60, 10).clickAt(70, 13).clickAt(3, 18);  // middle button: MACRO, Down
}

TEST(WorkedExample, BuiltThroughTheEditorsSavesTheKnownFiles) {
  Scenario ed;
  addSaveMacro(ed);
  ASSERT_EQ(menuData.macroCount(), 5);
  addEditMenu(ed);
  ASSERT_EQ(menuData.menuCount(), 1);
  ASSERT_EQ(menuAt(menuData, 0)->optionCount(), 2);
  defineCopy(ed);
  defineQuit(ed);
  ed.rightClick().moveTo(47, 23);  // the option list editor closes
  setGlobalActions(ed);
  ed.moveTo(47, 23).clickAt(57, 1).clickAt(61, 4).type("example").key(keys::Enter).click();
  EXPECT_EQ(ed.fileBytes("EXAMPLE.KMT"), fromDump(kWorkedExampleText));
  EXPECT_EQ(ed.fileBytes("EXAMPLE.KMU"), fromDump(kWorkedExampleCompiled));

  // Abort, load it back and save it under another name: the same bytes.
  ed.clickAt(61, 5).click();
  ASSERT_EQ(menuData.menuCount(), 0);
  ed.clickAt(57, 1).clickAt(61, 3).moveTo(66, 5).click().click();
  ASSERT_EQ(menuData.menuCount(), 1);
  ed.clickAt(57, 1).clickAt(61, 4);
  for (int i = 0; i < 15; ++i) ed.key(keys::Backspace);
  ed.type("again").key(keys::Enter).click();
  EXPECT_EQ(ed.fileBytes("AGAIN.KMT"), fromDump(kWorkedExampleText));
  EXPECT_EQ(ed.fileBytes("AGAIN.KMU"), fromDump(kWorkedExampleCompiled));
}

}  // namespace
