#include "shell/shell.h"

#include <gtest/gtest.h>

#include "model/document.h"
#include "support/scenario.h"

namespace {

TEST(StartUp, PaintsTheTitleBar) {
  Scenario ed;
  EXPECT_EQ(ed.textAt(0, 0, 1), "\xDA");
  EXPECT_EQ(ed.textAt(55, 0, 1), "\xD2");
  EXPECT_EQ(ed.textAt(62, 0, 1), "\xD2");
  EXPECT_EQ(ed.textAt(79, 0, 1), "\xBF");
  EXPECT_EQ(ed.textAt(0, 1, 49), "\xB3       Tovik  Mouse  Menu  Editor  Version  1.30");
  EXPECT_EQ(ed.textAt(55, 1, 8), "\xBA File \xBA");
  EXPECT_EQ(ed.textAt(79, 1, 1), "\xB3");
  EXPECT_EQ(ed.textAt(55, 2, 1), "\xD0");
  EXPECT_EQ(ed.textAt(79, 2, 1), "\xD9");
  EXPECT_EQ(ed.attrAt(10, 1), 0x0B);
  EXPECT_EQ(ed.textAt(0, 24, 8), "Status :");
  EXPECT_TRUE(ed.pointerShown());
  EXPECT_FALSE(ed.cursorShown());
}

TEST(StartUp, MonochromeDisplayUsesTheMonochromePalette) {
  Scenario ed(ScenarioOptions{.monochrome = true});
  EXPECT_EQ(shell.monochrome, 1);
  EXPECT_EQ(ed.attrAt(10, 1), 0x07);
  EXPECT_EQ(ed.attrAt(0, 24), 0x78);
}

TEST(StartUp, WithoutAMouseDriverPrintsTheMessageAndEnds) {
  Scenario ed(ScenarioOptions{.mouseInstalled = false});
  EXPECT_TRUE(ed.ended());
  EXPECT_EQ(ed.output(), "\n\n\aCannot find Kmouse \n\a");
  EXPECT_TRUE(ed.cursorShown());
  EXPECT_EQ(ed.rowText(1), std::string(80, ' '));
}

TEST(MainLoop, FileBoxHighlightsTheWordFile) {
  Scenario ed;
  for (int column : {55, 58, 62}) {
    ed.moveTo(column, 1);
    EXPECT_EQ(ed.statusMessage(), "Disk I/O or End of Menu Editing") << column;
    EXPECT_EQ(ed.attrAt(57, 1), 0x0B ^ 0x77) << column;
    EXPECT_EQ(ed.attrAt(60, 1), 0x0B ^ 0x77);
    EXPECT_EQ(ed.attrAt(61, 1), 0x0B);
  }
  for (auto [column, row] : {std::pair{47, 8}, {0, 8}, {79, 8}, {20, 23}, {20, 24}, {54, 1}}) {
    ed.moveTo(57, 1).moveTo(column, row);
    EXPECT_EQ(ed.statusMessage(), "") << column << "," << row;
    EXPECT_EQ(ed.attrAt(57, 1), 0x0B) << column << "," << row;
  }
}

TEST(MainLoop, KeysAreLeftInTheTypeAhead) {
  Scenario ed;
  ed.type("abc").moveTo(20, 23);
  EXPECT_EQ(platform::machine.console.typeAhead.size(), 3u);
}

TEST(StartUp, BuildsTheDefaultDocument) {
  Scenario ed;
  ASSERT_EQ(menuData.macroCount, 4);
  EXPECT_EQ(menuData.menuCount, 0);
  EXPECT_EQ(menuData.menus, menuData.menuEnd);
  const char* titles[] = {"Up", "Down", "Left", "Right"};
  const KeyCode codes[] = {-72, -80, -75, -77};
  Macro* macro = menuData.macros;
  for (int i = 0; i < 4; ++i, macro = macro->next) {
    EXPECT_STREQ(macro->title, titles[i]);
    ASSERT_EQ(macro->keyCount, 1);
    EXPECT_EQ(macro->keyCapacity, 24);
    EXPECT_EQ(macro->keys[0], codes[i]);
    EXPECT_EQ(macro->number, i);
    EXPECT_EQ(menuData.mouseState.slots[kSlotUp + i], macro);
  }
  EXPECT_EQ(macro, menuData.macroEnd);
  EXPECT_EQ(macro->number, 4);
  EXPECT_EQ(menuData.mouseState.slots[kSlotLeft], nullptr);
  EXPECT_EQ(menuData.mouseState.xSensitivity, 5);
  EXPECT_EQ(menuData.mouseState.ySensitivity, 10);
}

}  // namespace
